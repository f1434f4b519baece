// The program at 144 pixels per inch: the frame scales by 1.5 (6-pixel borders, a 29-pixel
// caption, 41-pixel caption boxes), the drawing windows keep their outer size with figures
// that follow the smaller client area, and the library's window manager uses the same frame.
#include "support/ProgramFixture.h"

namespace {

const TPixel Face = ColorToPixel(clBtnFace);
const TPixel Red = ColorToPixel(clRed);
const TPixel Blue = ColorToPixel(clBlue);

class DensityTest : public ProgramTest {};

TEST_F(DensityTest, DrawingWindowsKeepTheirOuterSizeAndTheFiguresFollowTheClientArea) {
  StartProgram(1024, 768, 144);
  TForm* a = Open(frmMain->btnNewFormA);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
  EXPECT_EQ(a->ClientOrigin(), (TPoint{16, 45}));
  TSurface s = PresentedClient(a);
  ASSERT_EQ(s.Width(), 288);
  ASSERT_EQ(s.Height(), 259);
  for (TPoint corner : {TPoint{0, 0}, TPoint{287, 0}, TPoint{0, 258}, TPoint{287, 258}})
    EXPECT_EQ(s.At(corner.X, corner.Y), Red) << corner.X << "," << corner.Y;
  EXPECT_EQ(s.At(1, 1), Face);

  TForm* b = Open(frmMain->btnNewFormB);
  EXPECT_EQ(b->BoundsRect(), Bounds(310, 10, 300, 300));
  s = PresentedClient(b);
  ASSERT_EQ(s.Width(), 288);
  EXPECT_EQ(s.At(0, s.Height() / 2), Blue);
  EXPECT_EQ(s.At(s.Width() - 1, s.Height() / 2), Blue);
}

TEST_F(DensityTest, TheWindowManagerHitTestsTheScaledFrame) {
  StartProgram(1024, 768, 144);
  TForm* a = Open(frmMain->btnNewFormA);
  // The scaled close box spans x 253 to 293 and y 6 to 34 of the window; at x 255 the unscaled
  // frame, whose close box starts at 269, has its maximise box.
  Click(TPoint{a->Left() + 255, a->Top() + 20});
  EXPECT_EQ(Screen->FormCount(), 1);
}

TEST_F(DensityTest, AMaximisedWindowsBordersLieOutsideTheScreen) {
  StartProgram(1024, 768, 144);
  TForm* a = Open(frmMain->btnNewFormA);
  a->SetWindowState(wsMaximized);
  Settle();
  EXPECT_EQ(a->BoundsRect(), Rect(-6, -6, 1030, 774));
  EXPECT_EQ(a->ClientOrigin(), (TPoint{0, 29}));
  EXPECT_EQ(a->ClientRect(), Rect(0, 0, 1024, 739));
  a->SetWindowState(wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
}

}  // namespace
