/*
 * Places the launcher window and opens one more drawing window at each button click. The names
 * registered in StaticClass tie the buttons and click handlers of the streamed definition to the
 * members here. Every drawing window gets this form as its owner.
 */
#include "fMain.h"

#include "fFunc2.h"

TfrmMain* frmMain = nullptr;

const TClass& TfrmMain::StaticClass() {
  static const TClass info = TClassBuilder<TfrmMain>("TfrmMain")
                                 .Field("btnNewFormA", &TfrmMain::btnNewFormA)
                                 .Field("btnNewFormB", &TfrmMain::btnNewFormB)
                                 .Field("btnNewFormC", &TfrmMain::btnNewFormC)
                                 .Field("btnNewFormD", &TfrmMain::btnNewFormD)
                                 .Method("btnNewFormAClick", &TfrmMain::btnNewFormAClick)
                                 .Method("btnNewFormBClick", &TfrmMain::btnNewFormBClick)
                                 .Method("btnNewFormCClick", &TfrmMain::btnNewFormCClick)
                                 .Method("btnNewFormDClick", &TfrmMain::btnNewFormDClick);
  return info;
}

TfrmMain::TfrmMain(TComponent* Owner) : TfrmMain() { Construct(Owner); }

// Streams TFRMMAIN, then moves the window to the lower left of the screen, its bottom edge
// 40 pixels above the screen's.
void TfrmMain::Create(TComponent* Owner) {
  inherited::Create(Owner);
  TRect r = Rect(0, 0, Width(), Height());
  // r starts at the origin, so the offset is the final position: a window 91 high on a 768-pixel
  // screen gets its top at 637 and its bottom at 728.
  OffsetRect(&r, 10, Screen->Height() - Height() - 40);
  SetBoundsRect(r);
}

TfrmMain::~TfrmMain() {}

void TfrmMain::btnNewFormAClick(TObject* Sender) { new TfrmFuncA(this); }

void TfrmMain::btnNewFormBClick(TObject* Sender) { new TfrmFuncB(this); }

void TfrmMain::btnNewFormCClick(TObject* Sender) {
  // The name is set after construction, because Create clears it.
  TfrmFuncC* form = new TfrmFuncC(this);
  form->SetFileName("BACK1.BMP");
}

void TfrmMain::btnNewFormDClick(TObject* Sender) {
  // Construction must come first: it makes the image that SetFileName loads into.
  TfrmFuncD* form = new TfrmFuncD(this);
  form->SetFileName("BACK1.BMP");
}
