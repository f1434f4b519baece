// The message loop's promises: input before paints, lowest window first, each paint seeing
// every input that came before it, and an uncovered window shown from its retained picture
// without asking the program to paint.
#include <string>
#include <vector>

#include "fFunc2.h"
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"

namespace {

std::vector<std::string>* PaintLog = nullptr;

// A kind that notes every paint with its client width.
class TfrmFuncLogged : public TfrmFuncA {
  TESSERA_CLASS(TfrmFuncLogged, TfrmFuncA)
 public:
  explicit TfrmFuncLogged(TComponent* Owner) : TfrmFuncLogged() { Construct(Owner); }
  TfrmFuncLogged() = default;

 protected:
  void PaintFigure() override {
    if (PaintLog) PaintLog->push_back(Name().Str() + " " + std::to_string(ClientWidth()));
    TfrmFuncA::PaintFigure();
  }
};
TESSERA_PLAIN_CLASS(TfrmFuncLogged)

// A kind whose first paint lets the loop run (as ProcessMessages or a message box shown from
// a paint do) while the window system sizes the window smaller and lends it new pixels.
class TfrmFuncYielding : public TfrmFuncLogged {
  TESSERA_CLASS(TfrmFuncYielding, TfrmFuncLogged)
 public:
  explicit TfrmFuncYielding(TComponent* Owner) : TfrmFuncYielding() { Construct(Owner); }
  TfrmFuncYielding() = default;
  std::function<void()> WhilePainting;
  int Depth = 0, DeepestPaint = 0;

 protected:
  void PaintFigure() override {
    ++Depth;
    DeepestPaint = std::max(DeepestPaint, Depth);
    if (auto inside = std::exchange(WhilePainting, nullptr)) inside();
    TfrmFuncLogged::PaintFigure();
    --Depth;
  }
};
TESSERA_PLAIN_CLASS(TfrmFuncYielding)

class MessageLoopTest : public ProgramTest {
 protected:
  void SetUp() override { PaintLog = &Paints; }
  void TearDown() override {
    PaintLog = nullptr;
    ProgramTest::TearDown();
  }
  TForm* OpenLogged(int Left) {
    auto* form = new TfrmFuncLogged(frmMain);
    form->SetBounds(Left, 10, 300, 300);
    return form;
  }
  std::vector<std::string> Paints;
};

TEST_F(MessageLoopTest, PromisesOfTheLoop) {
  struct {
    const char* Case;
    std::function<void(TForm* Lower, TForm* Upper)> Script;
    std::vector<std::string> Painted;
  } rows[] = {
      {"every queued input is handled before any paint, so one paint sees the last size",
       [this](TForm* Lower, TForm*) {
         QueueResize(Lower, 200, 300);
         QueueResize(Lower, 250, 300);
         QueueResize(Lower, 260, 300);
       },
       {"frmFunc 252"}},
      {"invalid windows paint lowest first, whatever order they were invalidated in",
       [](TForm* Lower, TForm* Upper) {
         Upper->Invalidate();
         Lower->Invalidate();
       },
       {"frmFunc 292", "frmFunc_1 292"}},
      {"a window sized between two paints of others is painted once, at its new size",
       [this](TForm* Lower, TForm* Upper) {
         Upper->Invalidate();
         QueueResize(Lower, 220, 300);
         QueueResize(Upper, 240, 300);
       },
       {"frmFunc 212", "frmFunc_1 232"}},
      {"a window uncovered by a move of the one above is not painted",
       [](TForm* Lower, TForm* Upper) {
         Upper->SetBounds(Lower->Left() + 20, 40, 300, 300);
         Upper->SetBounds(700, 40, 300, 300);
       },
       {}},
  };
  for (const auto& row : rows) {
    StartProgram();
    TForm* lower = OpenLogged(10);
    TForm* upper = OpenLogged(320);
    Settle();
    Paints.clear();
    int lowerPresents = PresentCount(lower);
    TSurface lowerPicture = Presented(lower).Clone();
    row.Script(lower, upper);
    Settle();
    EXPECT_EQ(Paints, row.Painted) << row.Case;
    if (row.Painted.empty()) {
      // Shown again as it was: the backend holds the same pixels, presented at most anew.
      EXPECT_GE(PresentCount(lower), lowerPresents) << row.Case;
      EXPECT_TRUE(SurfacesEqual(lowerPicture, Presented(lower), "loop-retained")) << row.Case;
    }
    Session.reset();
    frmMain = nullptr;
  }
}

// The paint under way is not entered again: the size that came meanwhile is painted once it
// returns, and nothing of the first paint lands in the pixels lent since.
TEST_F(MessageLoopTest, APaintThatRunsTheLoopIsNotEnteredAgainNorWritesIntoNewPixels) {
  StartProgram();
  auto* yielding = new TfrmFuncYielding(frmMain);
  yielding->SetBounds(10, 10, 300, 300);
  TForm* plain = OpenLogged(320);
  yielding->WhilePainting = [&] {
    QueueResize(yielding, 200, 150);
    Application->ProcessMessages();
    Backend->WindowPixels(yielding->Handle());
  };
  ResizeTo(plain, 200, 150);
  EXPECT_EQ(yielding->DeepestPaint, 1);
  // The plain window is painted inside the loop the first paint ran; that paint then ends (it
  // notes the size it has by then), and the yielding window is painted once more, whole.
  EXPECT_EQ(Paints, (std::vector<std::string>{"frmFunc_1 192", "frmFunc 192", "frmFunc 192"}));
  EXPECT_FALSE(yielding->NeedsPaint());
  EXPECT_TRUE(SurfacesEqual(PresentedClient(plain), PresentedClient(yielding), "loop-reentered"));
}

// A window closed while its own paint runs the loop is freed once that paint has returned,
// not beneath it.
TEST_F(MessageLoopTest, AWindowClosedFromItsOwnPaintIsFreedAfterIt) {
  StartProgram();
  auto* yielding = new TfrmFuncYielding(frmMain);
  yielding->SetBounds(10, 10, 300, 300);
  int formsDuringPaint = 0;
  yielding->WhilePainting = [&] {
    ClickCloseBox(yielding);
    formsDuringPaint = Screen->FormCount();
  };
  Settle();
  EXPECT_EQ(formsDuringPaint, 2);
  EXPECT_EQ(Screen->FormCount(), 1);
}

}  // namespace
