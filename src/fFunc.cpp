#include "fFunc.h"

const TClass& TfrmFunc::StaticClass() {
  static const TClass info = TClassBuilder<TfrmFunc>("TfrmFunc")
                                 .Method("FormClose", &TfrmFunc::FormClose)
                                 .Method("FormPaint", &TfrmFunc::FormPaint)
                                 .Method("FormResize", &TfrmFunc::FormResize);
  return info;
}

TfrmFunc::TfrmFunc(TComponent* Owner) : TfrmFunc() { Construct(Owner); }

// Streams TFRMFUNC, sizes the window to 300 by 300 (each change raises a resize that reaches
// the kind's ClientResized), captions it with the kind's class name and shows it.
void TfrmFunc::Create(TComponent* Owner) {
  inherited::Create(Owner);
  SetWidth(300);
  SetHeight(300);
  SetCaption(ClassName());
  Show();
}

void TfrmFunc::FormClose(TObject* Sender, TCloseAction& Action) { Action = caFree; }

void TfrmFunc::FormPaint(TObject* Sender) { PaintFigure(); }

void TfrmFunc::FormResize(TObject* Sender) { ClientResized(); }

void TfrmFunc::PaintBackground() {
  TRect r = ClientRect();
  SetBrush(Color());
  Canvas()->FillRect(r);
}

void TfrmFunc::PaintFigure() {}

void TfrmFunc::ClientResized() { Invalidate(); }

void TfrmFunc::SetPen(TColor Value, int Width) {
  Canvas()->Pen()->SetColor(Value);
  Canvas()->Pen()->SetWidth(Width);
  Canvas()->Pen()->SetStyle(psSolid);
  Canvas()->Pen()->SetMode(pmCopy);
}

void TfrmFunc::SetBrush(TColor Value) {
  Canvas()->Brush()->SetColor(Value);
  Canvas()->Brush()->SetStyle(bsSolid);
}

// Stretches the bitmap file over the client area; a missing file draws nothing. The bitmap
// is released on every path, and a load or draw failure goes on to the caller.
void TfrmFunc::DrawBitmapFile(const AnsiString& FileName) {
  if (!FileExists(FileName.Str())) return;
  auto bitmap = std::make_unique<TBitmap>();
  TRect r = ClientRect();
  bitmap->LoadFromFile(FileName);
  Canvas()->StretchDraw(r, bitmap.get());
}
