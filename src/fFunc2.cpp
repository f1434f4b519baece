#include "fFunc2.h"

TESSERA_PLAIN_CLASS(TfrmFuncA)
TESSERA_PLAIN_CLASS(TfrmFuncB)

TfrmFuncA::TfrmFuncA(TComponent* Owner) { Construct(Owner); }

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

TfrmFuncB::TfrmFuncB(TComponent* Owner) { Construct(Owner); }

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
