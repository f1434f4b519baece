#include "fFunc2.h"

TESSERA_PLAIN_CLASS(TfrmFuncA)
TESSERA_PLAIN_CLASS(TfrmFuncB)
TESSERA_PLAIN_CLASS(TfrmFuncC)
TESSERA_PLAIN_CLASS(TfrmFuncD)

TfrmFuncA::TfrmFuncA(TComponent* Owner) : TfrmFuncA() { Construct(Owner); }

void TfrmFuncA::Create(TComponent* Owner) {
  inherited::Create(Owner);
  TRect r = Rect(0, 0, Width(), Height());
  OffsetRect(&r, 10, 10);
  SetBoundsRect(r);
}

void TfrmFuncA::PaintFigure() {
  PaintBackground();
  SetPen(clRed, 1);
  SetBrush(Color());
  TRect r = ClientRect();
  do {
    Canvas()->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    InflateRect(&r, -5, -5);
  } while (r.Right - r.Left > 0 && r.Bottom - r.Top > 0);
}

TfrmFuncB::TfrmFuncB(TComponent* Owner) : TfrmFuncB() { Construct(Owner); }

void TfrmFuncB::Create(TComponent* Owner) {
  inherited::Create(Owner);
  TRect r = Rect(0, 0, Width(), Height());
  OffsetRect(&r, Width() + 10, 10);
  SetBoundsRect(r);
}

void TfrmFuncB::PaintFigure() {
  PaintBackground();
  SetPen(clBlue, 2);
  SetBrush(Color());
  TRect r = ClientRect();
  do {
    Canvas()->Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    InflateRect(&r, -6, -6);
  } while (r.Right - r.Left > 2 && r.Bottom - r.Top > 2);
}

TfrmFuncC::TfrmFuncC(TComponent* Owner) : TfrmFuncC() { Construct(Owner); }

void TfrmFuncC::Create(TComponent* Owner) {
  inherited::Create(Owner);
  FFileName = AnsiString();
  TRect r = Rect(0, 0, Width(), Height());
  OffsetRect(&r, 10, Height() + 10);
  SetBoundsRect(r);
}

void TfrmFuncC::SetFileName(const AnsiString& Value) {
  if (Value == FFileName) return;
  FFileName = Value;
  Invalidate();
}

// A file that cannot be read leaves this paint before any frame is drawn, so the window
// shows its background alone while the error is reported.
void TfrmFuncC::PaintFigure() {
  PaintBackground();
  if (FileExists(FFileName.Str())) DrawBitmapFile(FFileName);
  SetPen(clBlack, 1);
  SetBrush(clBlack);
  TRect r = ClientRect();
  do {
    Canvas()->FrameRect(r);
    InflateRect(&r, -5, -5);
  } while (r.Right - r.Left > 0 && r.Bottom - r.Top > 0);
}

TfrmFuncD::TfrmFuncD(TComponent* Owner) : TfrmFuncD() { Construct(Owner); }

// The base's resizes reach ClientResized before the image exists; it is made once the window
// has moved, and fitted to the client area from then on.
void TfrmFuncD::Create(TComponent* Owner) {
  inherited::Create(Owner);
  FFileName = AnsiString();
  TRect r = Rect(0, 0, Width(), Height());
  OffsetRect(&r, Width() + 10, Height() + 10);
  SetBoundsRect(r);
  FImage = new TImage(this);
  FImage->SetParent(this);
  FImage->SetStretch(true);
  FImage->SetBoundsRect(ClientRect());
}

void TfrmFuncD::SetFileName(const AnsiString& Value) {
  if (Value == FFileName) return;
  FFileName = Value;
  if (FileExists(FFileName.Str())) FImage->Picture()->LoadFromFile(FFileName);
}

void TfrmFuncD::PaintFigure() {}

void TfrmFuncD::ClientResized() {
  if (FImage) FImage->SetBoundsRect(ClientRect());
}
