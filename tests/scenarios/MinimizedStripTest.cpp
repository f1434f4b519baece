// Minimising where no window manager runs: the window becomes a caption strip along the
// bottom of the screen, drawn by the library, restored by its restore box or a double click
// and closed by its close box; the next window takes over. Under a window manager the
// manager iconifies it instead.
#include "forms/Look.h"
#include "graphics/FontEngine.h"
#include "graphics/Raster.h"
#include "support/PinnedPicture.h"
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"

namespace {

class MinimizedStripTest : public ProgramTest {
 protected:
  TForm* OpenA() { return Open(frmMain->btnNewFormA); }
  void Minimize(const TForm* Form) { Click(CaptionBoxOf(Form, Look::TCaptionBox::Minimize)); }
  // The strip's restore box stands where a frame has its maximise box.
  void Restore(const TForm* Form) { Click(CaptionBoxOf(Form, Look::TCaptionBox::Maximize)); }
  void Drag(TPoint From, TPoint To) {
    Press(From);
    Move(To);
    Release(To);
    Settle();
  }
  void DoubleClick(TPoint At) {
    Press(At, 1);
    Release(At);
    Press(At, 2);
    Release(At);
    Settle();
  }
};

TEST_F(MinimizedStripTest, AMinimisedWindowBecomesACaptionStripAtTheBottomLeft) {
  StartProgram();
  TForm* a = OpenA();
  ASSERT_TRUE(a->Active());
  Minimize(a);
  EXPECT_EQ(a->WindowState(), wsMinimized);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 768 - 27, 160, 27));
  const THeadlessPlatform::TWindow* native = Backend->Window(a->Handle());
  EXPECT_TRUE(native->Visible);
  EXPECT_FALSE(native->Minimized);
  EXPECT_EQ(native->Bounds, a->BoundsRect());
  // The launcher takes over; the strip is drawn inactive, its boxes neither hot nor pressed.
  EXPECT_TRUE(frmMain->Active());
  EXPECT_FALSE(a->Active());
  EXPECT_EQ(Application->Desktop().ActiveForm(), frmMain);
  const TSurface& strip = Presented(a);
  ASSERT_EQ(strip.Width(), 160);
  ASSERT_EQ(strip.Height(), 27);
  TPixel inactive = ColorToPixel(clInactiveCaption);
  EXPECT_EQ(strip.At(100, 12), inactive);  // where a frame has its minimise box: caption
  TRect restore = Look::CaptionBoxRect(160, Look::TCaptionBox::Maximize);
  EXPECT_EQ(strip.At(restore.Left + 1, restore.Top + 1), inactive);
  EXPECT_EQ(Application->Desktop().FormAt(TPoint{100, 100}), nullptr);
  EXPECT_EQ(Application->Desktop().FormAt(TPoint{80, 760}), a);
}

TEST_F(MinimizedStripTest, StripsLineUpInTheOrderOfMinimisingAndCloseTheirGaps) {
  StartProgram();
  TForm* a = OpenA();
  TForm* b = Open(frmMain->btnNewFormB);
  Minimize(b);
  // The launcher, next below B, takes over, in front on the screen as in the library's order.
  EXPECT_TRUE(frmMain->Active());
  EXPECT_EQ(Application->Desktop().ZOrder().back(), frmMain);
  EXPECT_EQ(Backend->ZOrder().back(), frmMain->Handle());
  Minimize(a);
  Minimize(frmMain);
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 741, 160, 27));
  EXPECT_EQ(a->BoundsRect(), Bounds(160, 741, 160, 27));
  EXPECT_EQ(frmMain->BoundsRect(), Bounds(320, 741, 160, 27));
  for (TForm* form : {a, b, static_cast<TForm*>(frmMain)}) EXPECT_FALSE(form->Active());

  Restore(a);
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
  EXPECT_EQ(PresentedClient(a).Width(), 292);  // all of it painted again
  EXPECT_TRUE(a->Active());
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 741, 160, 27));
  EXPECT_EQ(frmMain->BoundsRect(), Bounds(160, 741, 160, 27));

  Minimize(a);  // behind the others now
  EXPECT_EQ(a->BoundsRect(), Bounds(320, 741, 160, 27));
}

TEST_F(MinimizedStripTest, AFullRowOfStripsGoesOnInTheRowAbove) {
  StartProgram(400, 500);  // two strips to a row
  TForm* a = OpenA();
  TForm* b = Open(frmMain->btnNewFormB);
  TForm* c = Open(frmMain->btnNewFormC);
  for (TForm* form : {c, b, a}) Minimize(form);  // each on top of the next
  ASSERT_EQ(Screen->FormCount(), 4);
  EXPECT_EQ(c->BoundsRect(), Bounds(0, 473, 160, 27));
  EXPECT_EQ(b->BoundsRect(), Bounds(160, 473, 160, 27));
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 446, 160, 27));
}

TEST_F(MinimizedStripTest, RestoringGoesBackToTheStateAndBoundsBefore) {
  StartProgram();
  TForm* a = OpenA();
  Drag(TPoint{100, 20}, TPoint{150, 60});
  ASSERT_EQ(a->BoundsRect(), Bounds(60, 50, 300, 300));
  Minimize(a);
  DoubleClick(TPoint{60, 750});
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(60, 50, 300, 300));

  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));
  ASSERT_EQ(a->WindowState(), wsMaximized);
  Minimize(a);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 741, 160, 27));
  Restore(a);
  EXPECT_EQ(a->WindowState(), wsMaximized);
  EXPECT_EQ(a->BoundsRect(), Rect(-4, -4, 1028, 772));
  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));
  EXPECT_EQ(a->BoundsRect(), Bounds(60, 50, 300, 300));
}

TEST_F(MinimizedStripTest, TheStripsCloseBoxClosesTheWindow) {
  StartProgram();
  TForm* a = OpenA();
  TForm* b = Open(frmMain->btnNewFormB);
  Minimize(a);
  Minimize(b);
  ClickCloseBox(a);
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(1), b);
  EXPECT_EQ(b->BoundsRect(), Bounds(0, 741, 160, 27));
  Minimize(frmMain);
  ClickCloseBox(frmMain);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(MinimizedStripTest, AStripTakesNoKeysButAltF4) {
  StartProgram();
  Minimize(frmMain);
  Click(TPoint{60, 750});  // the strip's caption: active, but no restore
  ASSERT_TRUE(frmMain->Active());
  ASSERT_EQ(frmMain->WindowState(), wsMinimized);
  Key(VK_SPACE);  // would press the launcher's focused button
  Key(VK_RETURN);
  EXPECT_EQ(Screen->FormCount(), 1);
  Key(VK_F4, ssAlt);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(MinimizedStripTest, UnderAWindowManagerMinimisingIsItsIconify) {
  StartProgram();
  Backend->SetWindowManager(true);
  TForm* a = OpenA();
  Minimize(a);
  EXPECT_EQ(a->WindowState(), wsMinimized);
  EXPECT_TRUE(Backend->Window(a->Handle())->Minimized);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
  EXPECT_EQ(Application->Desktop().FormAt(TPoint{100, 100}), nullptr);
  EXPECT_TRUE(frmMain->Active());
  TPlatformEvent restored;
  restored.Kind = TEventKind::Restored;
  restored.Window = a->Handle();
  Backend->QueueEvent(restored);
  Settle();
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
}

// Strips lie beneath the other windows: at 144 pixels per inch and above, the bottom row of
// strips reaches into the launcher, which the program puts 40 pixels above the screen's bottom,
// and the launcher's client area shows whole over them.
TEST_F(MinimizedStripTest, StripsCoverNoWindowsClientAreaAtAnyDensity) {
  for (int ppi : {96, 144, 288}) {
    StartProgram(1920, 1440, ppi);
    TForm* a = OpenA();
    TForm* b = Open(frmMain->btnNewFormB);
    Minimize(a);
    Minimize(b);
    const TRect client = Look::ClientRectInWindow(frmMain->Width(), frmMain->Height());
    TSurface expected = PresentedClient(frmMain);
    TSurface shown(client.Width(), client.Height());
    TRect onScreen = client;
    OffsetRect(&onScreen, frmMain->Left(), frmMain->Top());
    Raster::StretchCopy(shown, shown.BoundsRect(), shown.BoundsRect(), Backend->ComposeScreen(),
                        onScreen);
    EXPECT_TRUE(SurfacesEqual(expected, shown, "strips-over-launcher")) << ppi << " ppi";
    EXPECT_EQ(frmMain->Top(), 1440 - frmMain->Height() - 40) << ppi << " ppi";
    // A strip clicked is still beneath the launcher.
    Click(TPoint{a->Left() + a->Width() / 2, a->Top() + a->Height() - 2});
    EXPECT_EQ(Application->Desktop().ZOrder().back(), frmMain) << ppi << " ppi";
    Session.reset();
    frmMain = nullptr;
  }
}

TEST_F(MinimizedStripTest, TheStripScalesWithThePixelsPerInch) {
  StartProgram(1536, 1152, 144);
  TForm* a = OpenA();
  Minimize(a);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 1152 - 41, 240, 41));
  EXPECT_EQ(Presented(a).Width(), 240);
}

// On the built-in face: A's strip, inactive, beside the launcher's, active, whose restore
// box the pointer is over.
TEST_F(MinimizedStripTest, StripsLookAsPinned) {
  TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);
  StartProgram();
  TForm* a = OpenA();
  Minimize(a);
  Minimize(frmMain);
  Click(TPoint{200, 750});
  Move(CaptionBoxOf(frmMain, Look::TCaptionBox::Maximize));
  Press(CaptionBoxOf(frmMain, Look::TCaptionBox::Maximize));
  Settle();
  TSurface both(320, 27);
  Raster::StretchCopy(both, both.BoundsRect(), Bounds(0, 0, 160, 27), Presented(a));
  Raster::StretchCopy(both, both.BoundsRect(), Bounds(160, 0, 160, 27), Presented(frmMain));
  EXPECT_TRUE(SurfacesEqual(PinnedPicture("minimized-strips-96.png"), both, "minimized-strips-96"));
  Release(CaptionBoxOf(frmMain, Look::TCaptionBox::Maximize));
  Settle();
  EXPECT_EQ(frmMain->WindowState(), wsNormal);
}

}  // namespace
