#pragma once
#include "forms/Forms.h"

// The drawing window base: a paint leads to PaintFigure, a resize to ClientResized (which
// repaints everything unless a kind says otherwise), and a close frees the window.
class TfrmFunc : public TForm {
  TESSERA_CLASS(TfrmFunc, TForm)
 public:
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);

  explicit TfrmFunc(TComponent* Owner);

 protected:
  TfrmFunc() = default;
  void Create(TComponent* Owner) override;

  virtual void PaintBackground();
  virtual void PaintFigure();
  virtual void ClientResized();

  void SetPen(TColor Value, int Width);
  void SetBrush(TColor Value);
  void DrawBitmapFile(const AnsiString& FileName);
};
