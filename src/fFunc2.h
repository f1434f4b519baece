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
