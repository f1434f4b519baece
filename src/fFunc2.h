#pragma once
#include "fFunc.h"

// Nested red rectangles, 5 pixels apart, in the upper left cell of the grid.
class TfrmFuncA : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncA, TfrmFunc)
 public:
  explicit TfrmFuncA(TComponent* Owner);

 protected:
  TfrmFuncA() = default;
  void Create(TComponent* Owner) override;
  void PaintFigure() override;
};

// Nested blue ellipses, two pixels wide and 6 pixels apart, in the upper right cell.
class TfrmFuncB : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncB, TfrmFunc)
 public:
  explicit TfrmFuncB(TComponent* Owner);

 protected:
  TfrmFuncB() = default;
  void Create(TComponent* Owner) override;
  void PaintFigure() override;
};

// The bitmap file FileName stretched over the client area, read afresh at every paint, under
// nested black one-pixel frames 5 pixels apart, in the lower left cell.
class TfrmFuncC : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncC, TfrmFunc)
 public:
  explicit TfrmFuncC(TComponent* Owner);

  const AnsiString& FileName() const { return FFileName; }
  // Repaints only when the name really changes; the file itself is not looked at here.
  void SetFileName(const AnsiString& Value);

 protected:
  TfrmFuncC() = default;
  void Create(TComponent* Owner) override;
  void PaintFigure() override;

 private:
  AnsiString FFileName;
};

// The picture file FileName shown through an image control stretched over the client area,
// loaded once whenever the name changes, in the lower right cell.
class TfrmFuncD : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncD, TfrmFunc)
 public:
  explicit TfrmFuncD(TComponent* Owner);

  const AnsiString& FileName() const { return FFileName; }
  // Loads the file into the image when the name really changes and the file exists; the
  // image repaints itself, and a failing load goes on to the caller with the name kept.
  void SetFileName(const AnsiString& Value);

 protected:
  TfrmFuncD() = default;
  void Create(TComponent* Owner) override;
  void PaintFigure() override;
  void ClientResized() override;

 private:
  AnsiString FFileName;
  TImage* FImage = nullptr;
};
