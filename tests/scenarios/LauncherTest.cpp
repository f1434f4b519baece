// The launcher: placement on screens of several heights, and its buttons under the mouse
// and the keyboard.
#include "forms/Look.h"
#include "forms/Resources.h"
#include "graphics/Raster.h"
#include "imaging/IcoReader.h"
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"
#include "support/SurfaceBounds.h"

namespace {

// Runs the program against a simulated screen and mouse, then checks where the launcher stands,
// what its buttons do and how it is drawn. Press, Move and Release only queue input, so Settle has
// to follow before a result is read, while results are read straight after Click and Key. Shown
// cuts a button out of the presented client area and ButtonAlone paints the same button by itself,
// so the two can be compared pixel by pixel. Tests that start the program several times reset
// Session between runs.
class LauncherTest : public ProgramTest {};

TEST_F(LauncherTest, SitsAtTheLowerLeftFortyPixelsAboveTheBottomWithoutClamping) {
  struct {
    int ScreenHeight, Top;
  } rows[] = {{768, 637}, {1080, 949}, {120, -11}, {50, -81}};
  // Top is the screen height less the launcher's 91 and the gap of 40: 768 - 91 - 40 = 637. At a
  // height of 120 that gives -11, and the launcher stays partly above the screen instead of being
  // moved to 0.
  for (const auto& row : rows) {
    StartProgram(1024, row.ScreenHeight);
    EXPECT_EQ(frmMain->BoundsRect(), Bounds(10, row.Top, 386, 91)) << row.ScreenHeight;
    EXPECT_TRUE(frmMain->Visible());
    Session.reset();
  }
}

TEST_F(LauncherTest, ClientAreaIsTheOuterSizeLessTheFrame) {
  StartProgram();
  // The frame takes 4 pixels at each side (386 - 8 = 378) and 27 in height (91 - 27 = 64). Of
  // those 27, 23 lie above the client area, so its origin is (10 + 4, 637 + 23).
  EXPECT_EQ(frmMain->ClientRect(), Rect(0, 0, 378, 64));
  EXPECT_EQ(frmMain->ClientOrigin(), (TPoint{14, 660}));
}

TEST_F(LauncherTest, ReleaseOutsideTheButtonIsNoClick) {
  StartProgram();
  TRect r = frmMain->btnNewFormA->ScreenBounds();
  Press(TPoint{r.Left + 5, r.Top + 5});
  Settle();
  EXPECT_TRUE(frmMain->btnNewFormA->Pressed());
  Move(TPoint{r.Right + 20, r.Top + 5});
  Settle();
  EXPECT_FALSE(frmMain->btnNewFormA->Pressed());
  Release(TPoint{r.Right + 20, r.Top + 5});
  Settle();
  // The launcher itself is the one form, so no window was opened.
  EXPECT_EQ(Screen->FormCount(), 1);

  // Leaving the button does not cancel the press: what counts is where the pointer is at the
  // release. All four events are handled in a single Settle here.
  Press(TPoint{r.Left + 5, r.Top + 5});
  Move(TPoint{r.Right + 20, r.Top + 5});
  Move(TPoint{r.Left + 6, r.Top + 6});
  Release(TPoint{r.Left + 6, r.Top + 6});
  Settle();
  EXPECT_EQ(Screen->FormCount(), 2);
}

TEST_F(LauncherTest, TabMovesFocusInTabOrderAndSpaceOrEnterClicks) {
  StartProgram();
  EXPECT_TRUE(frmMain->btnNewFormA->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(frmMain->btnNewFormB->Focused());
  // Two steps back from B pass A and wrap round to D; the Tab after them wraps forward to A again.
  Key(VK_TAB, ssShift);
  Key(VK_TAB, ssShift);
  EXPECT_TRUE(frmMain->btnNewFormD->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(frmMain->btnNewFormA->Focused());

  Key(VK_SPACE);
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(1)->ClassName().Str(), "TfrmFuncA");
  // The new window took the focus; give it back to the launcher as a click would.
  Click(TPoint{frmMain->Left() + 200, frmMain->Top() + 80});
  // The click above landed beside the buttons and left the focus on A, so one Tab reaches B. Had
  // it pressed a button, the count below would be 4.
  Key(VK_TAB);
  Key(VK_RETURN);
  ASSERT_EQ(Screen->FormCount(), 3);
  EXPECT_EQ(Screen->Forms(2)->ClassName().Str(), "TfrmFuncB");
}

// The button's part of the launcher as last shown.
TSurface Shown(const TSurface& Client, const TButton* Button) {
  TSurface part(Button->Width(), Button->Height());
  // Source and target have the same size, so the pixels are copied unscaled. The source rectangle
  // is in client coordinates, hence Client must be a picture of the client area and not of the
  // whole window.
  Raster::StretchCopy(part, part.BoundsRect(), part.BoundsRect(), Client, Button->BoundsRect());
  return part;
}

TEST_F(LauncherTest, TheFocusedButtonLooksDifferent) {
  StartProgram();
  TSurface before = PresentedClient(frmMain);
  Key(VK_TAB);
  TSurface after = PresentedClient(frmMain);
  const TButton* a = frmMain->btnNewFormA;
  const TButton* b = frmMain->btnNewFormB;
  const TButton* c = frmMain->btnNewFormC;
  EXPECT_FALSE(DifferenceBounds(Shown(before, a), Shown(after, a)).IsEmpty());
  EXPECT_FALSE(DifferenceBounds(Shown(before, b), Shown(after, b)).IsEmpty());
  // C is the control: the focus went from A to B, and a button it did not touch must keep every
  // pixel.
  EXPECT_TRUE(SurfacesEqual(Shown(before, c), Shown(after, c), "unfocused-C"));
}

// The launcher's button as the look paints it alone, in the launcher's font and colours.
TSurface ButtonAlone(const TButton* Button, const Look::TButtonState& State) {
  // Filled with the button face colour first, so that pixels PaintButton might leave alone match
  // the launcher's background.
  TSurface surface(Button->Width(), Button->Height(), ColorToPixel(clBtnFace));
  Look::PaintButton(surface, surface.BoundsRect(), surface.BoundsRect(), Button->Caption().Str(),
                    Button->Font()->Face(), ColorToPixel(Button->Font()->Color()), State);
  return surface;
}

TEST_F(LauncherTest, AnInactiveLauncherShowsNeitherItsFocusNorItsDefaultButton) {
  std::optional<std::string_view> original = FindResource("TFRMMAIN");
  ASSERT_TRUE(original);
  std::string text(*original);
  // The new line goes in before B's TabOrder, among the same button's properties. The resource
  // must be replaced before StartProgram, which builds the launcher from it.
  size_t at = text.find("    TabOrder = 1\n");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "    Default = true\n");  // New FormB
  TScopedResource withDefault("TFRMMAIN", text);
  StartProgram();
  const TButton* a = frmMain->btnNewFormA;  // has the focus
  const TButton* b = frmMain->btnNewFormB;
  ASSERT_TRUE(a->Focused());
  ASSERT_TRUE(b->Default());
  Look::TButtonState focused, marked, plain;
  focused.Focused = true;
  marked.Default = true;
  EXPECT_TRUE(
      SurfacesEqual(ButtonAlone(a, focused), Shown(PresentedClient(frmMain), a), "Active.A"));
  EXPECT_TRUE(
      SurfacesEqual(ButtonAlone(b, marked), Shown(PresentedClient(frmMain), b), "Active.B"));

  Click(frmMain->btnNewFormA);  // window A opens and takes over
  ASSERT_FALSE(frmMain->Active());
  // A keeps the focus within the launcher while another window is active; only its look turns
  // plain.
  ASSERT_TRUE(a->Focused());
  EXPECT_TRUE(
      SurfacesEqual(ButtonAlone(a, plain), Shown(PresentedClient(frmMain), a), "Inactive.A"));
  EXPECT_TRUE(
      SurfacesEqual(ButtonAlone(b, plain), Shown(PresentedClient(frmMain), b), "Inactive.B"));

  Click(TPoint{frmMain->Left() + 200, frmMain->Top() + 80});  // and back
  ASSERT_TRUE(frmMain->Active());
  EXPECT_TRUE(
      SurfacesEqual(ButtonAlone(a, focused), Shown(PresentedClient(frmMain), a), "Again.A"));
  EXPECT_TRUE(SurfacesEqual(ButtonAlone(b, marked), Shown(PresentedClient(frmMain), b), "Again.B"));
}

TEST_F(LauncherTest, TheCaptionShowsTheIconsOwnSmallImage) {
  std::optional<std::string_view> icon = FindResource("MAINICON");
  ASSERT_TRUE(icon);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(icon->data()), icon->size());
  // 16 by 16 at (6, 5) in the window at 96 pixels per inch, 24 by 24 at (9, 8) at 144, and
  // the images drawn for 288 and 384.
  struct {
    // The vertical offset is not simply 5 scaled up: at 288 it is 16 rather than 15, and at 384 it
    // is 22 rather than 20.
    int PixelsPerInch, Size;
    TPoint At;
  } rows[] = {{96, 16, {6, 5}}, {144, 24, {9, 8}}, {288, 48, {18, 16}}, {384, 64, {24, 22}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.PixelsPerInch);
    const int size = row.Size;
    StartProgram(2048, 1536, row.PixelsPerInch);
    TSurface expected = DecodeIcon(bytes, size);
    ASSERT_EQ(expected.Width(), size);  // drawn at that size, not a scaled 32 by 32
    TSurface shown(size, size);
    Raster::StretchCopy(shown, shown.BoundsRect(), shown.BoundsRect(), Presented(frmMain),
                        Bounds(row.At.X, row.At.Y, size, size));
    EXPECT_TRUE(SurfacesEqual(expected, shown, "CaptionIcon" + std::to_string(size)));
    Session.reset();
  }
}

TEST_F(LauncherTest, ClosingTheLauncherEndsTheLoop) {
  StartProgram();
  // With window A open the count is 2 before the close, so an unchanged 2 afterwards shows that
  // neither form is gone.
  Click(frmMain->btnNewFormA);
  EXPECT_FALSE(Application->Terminated());
  ClickCloseBox(frmMain);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Screen->FormCount(), 2);  // nothing was asked to close or freed yet
}

TEST_F(LauncherTest, WinMainRunsTheLoopUntilTheLauncherClosesAndReturnsZero) {
  // Only the session is started, because WinMain runs the program itself. The actions therefore
  // look up frmMain when they run, not when they are queued.
  StartSession();
  // Scripted actions run when the loop waits; they only queue input.
  Backend->QueueAction([this] {
    Press(CentreOf(frmMain->btnNewFormB));
    Release(CentreOf(frmMain->btnNewFormB));
  });
  // Runs at a later wait, when the click queued by the first action has been handled and window B
  // exists. The close it queues is what lets WinMain return.
  Backend->QueueAction([this] {
    EXPECT_EQ(Screen->FormCount(), 2);
    Press(CloseBoxOf(frmMain));
    Release(CloseBoxOf(frmMain));
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(Boxes.empty());
}

}  // namespace
