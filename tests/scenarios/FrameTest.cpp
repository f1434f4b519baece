// What a person does with a window's frame, on the library's own window manager: moving by
// the caption, sizing by borders and corners, the caption boxes, double-click and Alt+F4.
#include "forms/Look.h"
#include "support/ProgramFixture.h"

namespace {

class FrameTest : public ProgramTest {
 protected:
  TForm* OpenA() { return Open(frmMain->btnNewFormA); }
  void Drag(TPoint From, TPoint To) {
    Press(From);
    Move(TPoint{(From.X + To.X) / 2, (From.Y + To.Y) / 2});
    Move(To);
    Release(To);
    Settle();
  }
};

TEST_F(FrameTest, CaptionDragMovesWithoutResizing) {
  StartProgram();
  TForm* a = OpenA();
  int presents = PresentCount(a);
  Drag(TPoint{60, 20}, TPoint{160, 70});
  EXPECT_EQ(a->BoundsRect(), Bounds(110, 60, 300, 300));
  EXPECT_EQ(Backend->Window(a->Handle())->Bounds, a->BoundsRect());
  EXPECT_EQ(PresentCount(a), presents);  // a move is no repaint
  EXPECT_FALSE(Backend->MouseCaptured());
}

TEST_F(FrameTest, BordersAndCornersSizeTheWindowAndItRepaints) {
  StartProgram();
  struct {
    TPoint From;
    TPoint By;
    TRect Expected;
  } rows[] = {{{309, 150}, {50, 0}, Bounds(10, 10, 350, 300)},      // right border
              {{150, 309}, {0, -100}, Bounds(10, 10, 300, 200)},    // bottom border
              {{10, 150}, {40, 0}, Bounds(50, 10, 260, 300)},       // left border
              {{309, 309}, {-100, -50}, Bounds(10, 10, 200, 250)},  // bottom right corner
              {{10, 10}, {-5, -5}, Bounds(5, 5, 305, 305)},         // top left corner
              {{309, 150}, {-1000, 0}, Bounds(10, 10, 112, 300)}};  // no smaller than the minimum
  for (const auto& row : rows) {
    TForm* a = OpenA();
    int presents = PresentCount(a);
    Drag(row.From, TPoint{row.From.X + row.By.X, row.From.Y + row.By.Y});
    EXPECT_EQ(a->BoundsRect(), row.Expected) << row.From.X << "," << row.From.Y;
    EXPECT_GT(PresentCount(a), presents);
    EXPECT_EQ(PresentedClient(a).Width(), row.Expected.Width() - 8);
    ClickCloseBox(a);
  }
}

TEST_F(FrameTest, MaximiseRestoreAndMinimiseBoxes) {
  StartProgram();
  TForm* a = OpenA();
  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));
  EXPECT_EQ(a->WindowState(), wsMaximized);
  // The borders lie just outside the screen; the caption and the client area fill it.
  EXPECT_EQ(a->BoundsRect(), Rect(-4, -4, 1028, 772));
  EXPECT_EQ(a->ClientOrigin(), (TPoint{0, 19}));
  EXPECT_EQ(a->ClientRect(), Rect(0, 0, 1024, 749));
  EXPECT_EQ(PresentedClient(a).Width(), 1024);
  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));

  Press(TPoint{100, 20}, 1);
  Release(TPoint{100, 20});
  Press(TPoint{100, 20}, 2);
  Release(TPoint{100, 20});
  Settle();
  EXPECT_EQ(a->WindowState(), wsMaximized);
  Press(TPoint{100, 10}, 2);
  Release(TPoint{100, 10});
  Settle();
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));

  Click(CaptionBoxOf(a, Look::TCaptionBox::Minimize));
  EXPECT_EQ(a->WindowState(), wsMinimized);
  EXPECT_TRUE(a->MinimizedToStrip());  // no window manager: the library's own strip
  EXPECT_NE(Application->Desktop().ActiveForm(), a);
  // A click where it was reaches what lies below now.
  EXPECT_EQ(Application->Desktop().FormAt(TPoint{100, 100}), nullptr);
}

TEST_F(FrameTest, PressOnABoxThenReleaseElsewhereDoesNothing) {
  StartProgram();
  TForm* a = OpenA();
  Press(CloseBoxOf(a));
  Move(TPoint{100, 100});
  Release(TPoint{100, 100});
  Settle();
  EXPECT_EQ(Screen->FormCount(), 2);
  EXPECT_TRUE(a->Visible());
}

TEST_F(FrameTest, AltF4ClosesTheActiveWindowAndCloseRequestsToo) {
  StartProgram();
  TForm* a = OpenA();
  Key(VK_F4, ssAlt);
  EXPECT_EQ(Screen->FormCount(), 1);
  a = OpenA();
  TPlatformEvent close;
  close.Kind = TEventKind::CloseRequest;
  close.Window = a->Handle();
  Backend->QueueEvent(close);
  Settle();
  EXPECT_EQ(Screen->FormCount(), 1);
  EXPECT_FALSE(Application->Terminated());
  Key(VK_F4, ssAlt);  // the launcher is active again: the run ends
  EXPECT_TRUE(Application->Terminated());
}

// A release that never arrives (another client took the pointer from under the window
// system) must not leave the press going: the next press of that button ends it without its
// action, and is a press of its own.
TEST_F(FrameTest, APressWhoseReleaseWasLostEndsAtTheNextPress) {
  StartProgram();
  TRect box = Look::CaptionBoxRect(300, Look::TCaptionBox::Close);  // A's, at 10,10
  TPoint closeA{10 + box.Left + box.Width() / 2, 10 + box.Top + box.Height() / 2};
  TPoint buttonA = CentreOf(frmMain->btnNewFormA);
  struct {
    const char* What;
    TPoint From;
    TPoint To;
    TRect A;
  } rows[] = {{"left border to the minimum", {10, 150}, {900, 150}, Bounds(198, 10, 112, 300)},
              {"caption", {100, 20}, {150, 40}, Bounds(60, 30, 300, 300)},
              {"close box", closeA, {500, 500}, Bounds(10, 10, 300, 300)},
              {"button New FormA", buttonA, {500, 500}, Bounds(10, 10, 300, 300)}};
  for (const auto& row : rows) {
    TForm* a = OpenA();
    Press(row.From);
    Move(row.To);
    Settle();
    Click(frmMain->btnNewFormB);
    ASSERT_EQ(Screen->FormCount(), 3) << row.What;
    TForm* b = Screen->Forms(2);
    EXPECT_EQ(b->ClassName().Str(), "TfrmFuncB") << row.What;
    EXPECT_EQ(a->BoundsRect(), row.A) << row.What;
    EXPECT_TRUE(a->Visible()) << row.What;
    EXPECT_FALSE(Backend->MouseCaptured()) << row.What;
    ClickCloseBox(b);
    ClickCloseBox(a);
    ASSERT_EQ(Screen->FormCount(), 1) << row.What;
  }
}

TEST_F(FrameTest, EveryWindowGetsTheLibrarysMinimumSize) {
  StartProgram();
  TForm* a = OpenA();
  for (const TForm* form : {static_cast<const TForm*>(frmMain), static_cast<const TForm*>(a)}) {
    const THeadlessPlatform::TWindow* native = Backend->Window(form->Handle());
    EXPECT_EQ(native->MinimumWidth, TDesktop::MinimumWidth()) << form->Name().Str();
    EXPECT_EQ(native->MinimumHeight, TDesktop::MinimumHeight()) << form->Name().Str();
  }
  Drag(TPoint{309, 309}, TPoint{0, 0});  // the library's own sizing keeps to it as well
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, TDesktop::MinimumWidth(), TDesktop::MinimumHeight()));
}

// A window manager moves what the hit test calls a caption; a maximised window stays put,
// and its caption still restores it on a double-click, which the library answers.
TEST_F(FrameTest, AMaximisedWindowsCaptionIsNotHandedToTheWindowSystem) {
  StartProgram();
  TForm* a = OpenA();
  TDesktop& desktop = Application->Desktop();
  EXPECT_EQ(desktop.HitTest(a->Handle(), TPoint{100, 20}), THitArea::Caption);
  a->SetWindowState(wsMaximized);
  EXPECT_EQ(desktop.HitTest(a->Handle(), TPoint{100, 10}), THitArea::Client);
  EXPECT_EQ(desktop.HitTest(a->Handle(), CaptionBoxOf(a, Look::TCaptionBox::Maximize)),
            THitArea::MaximizeBox);
  Press(TPoint{100, 10}, 1);
  Release(TPoint{100, 10});
  Press(TPoint{100, 10}, 2);
  Release(TPoint{100, 10});
  Settle();
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
}

TEST_F(FrameTest, ClickingAWindowBringsItToTheFrontAndActivatesIt) {
  StartProgram();
  TForm* a = OpenA();
  EXPECT_EQ(Application->Desktop().ZOrder().back(), a);
  Click(TPoint{frmMain->Left() + 200, frmMain->Top() + 80});
  EXPECT_EQ(Application->Desktop().ZOrder().back(), frmMain);
  EXPECT_TRUE(frmMain->Active());
  EXPECT_FALSE(a->Active());
  EXPECT_EQ(Backend->ZOrder().back(), frmMain->Handle());
}

}  // namespace
