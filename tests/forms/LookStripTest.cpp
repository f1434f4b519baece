// A minimised window's caption strip: where its parts lie, and how it differs from a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "forms/Look.h"
#include "graphics/Color.h"
#include "support/SurfaceBounds.h"

namespace {

// State is a copy, so setting Minimized leaves the caller's state as it was. The size comes from
// the state's own metrics; a size taken at another scale would not fit what PaintFrame draws.
TSurface Strip(const std::string& Caption, Look::TFrameState State) {
  State.Minimized = true;
  TPoint size = Look::MinimizedSize(State.Metrics);
  TSurface surface(size.X, size.Y, PixelRGB(1, 2, 3));
  Look::PaintFrame(surface, Caption, State);
  return surface;
}

// R must lie inside both surfaces and is read in the same coordinates in each. An empty R counts
// as the same.
bool SameIn(const TSurface& A, const TSurface& B, const TRect& R) {
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (A.At(x, y) != B.At(x, y)) return false;
  return true;
}

bool Plain(const TSurface& Surface, const TRect& R, TPixel Color) {
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      if (Surface.At(x, y) != Color) return false;
  return true;
}

}  // namespace

// The height is the caption plus a border above and below: 4 + 19 + 4 = 27, then 6 + 29 + 6 = 41
// and 8 + 38 + 8 = 54.
TEST(LookStrip, IsACaptionBarWithItsBorderScaledWithThePixelsPerInch) {
  EXPECT_EQ(Look::MinimizedSize(), (TPoint{160, 27}));
  EXPECT_EQ(Look::MinimizedSize(Look::MetricsFor(144)), (TPoint{240, 41}));
  EXPECT_EQ(Look::MinimizedSize(Look::MetricsFor(192)), (TPoint{320, 54}));
}

// The corners and borders answer Caption where a frame would answer a sizing part. So does 75, 12,
// where a frame of this width would have its minimise box, and the restore box answers as
// MaximizeBox.
TEST(LookStrip, HitTestFindsIconRestoreAndCloseAndNothingThatSizes) {
  using H = THitArea;
  struct TCase {
    TPoint P;
    H Expected;
  };
  // A 160 by 27 strip: restore box at x 102-128, close box at 129-155.
  const TCase cases[] = {
      {{0, 0}, H::Caption},       {{159, 26}, H::Caption},     {{80, 0}, H::Caption},
      {{2, 13}, H::Caption},      {{4, 4}, H::Icon},           {{23, 22}, H::Icon},
      {{24, 10}, H::Caption},     {{101, 10}, H::Caption},     {{75, 12}, H::Caption},
      {{102, 4}, H::MaximizeBox}, {{128, 22}, H::MaximizeBox}, {{129, 10}, H::CloseBox},
      {{155, 22}, H::CloseBox},   {{156, 10}, H::Caption},     {{160, 10}, H::Nowhere},
      {{80, 27}, H::Nowhere},     {{-1, 10}, H::Nowhere},      {{INT_MIN, INT_MIN}, H::Nowhere}};
  for (const TCase& c : cases)
    EXPECT_EQ(Look::HitTestMinimized(160, 27, c.P), c.Expected) << c.P.X << "," << c.P.Y;
  // 240 by 41 at 144 pixels per inch: close at 193-233, restore at 152-192.
  const Look::TMetrics m = Look::MetricsFor(144);
  // The border takes 6 pixels, so the close box ends before 234 and starts at 234 - 41 = 193. Each
  // pair of points here sits on either side of a boundary.
  EXPECT_EQ(Look::HitTestMinimized(240, 41, {193, 6}, m), H::CloseBox);
  EXPECT_EQ(Look::HitTestMinimized(240, 41, {192, 34}, m), H::MaximizeBox);
  EXPECT_EQ(Look::HitTestMinimized(240, 41, {151, 20}, m), H::Caption);
  EXPECT_EQ(Look::HitTestMinimized(240, 41, {35, 20}, m), H::Icon);
}

TEST(LookStrip, DiffersFromAFrameOnlyInItsBoxes) {
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    Look::TFrameState state;
    state.Metrics = Look::MetricsFor(ppi);
    TSurface strip = Strip("", state);
    // A frame this small has no client area, since borders and caption use up its whole height, so
    // the two pictures can be compared all over.
    TSurface frame(strip.Width(), strip.Height(), PixelRGB(1, 2, 3));
    Look::PaintFrame(frame, "", state);
    TRect minimize =
        Look::CaptionBoxRect(strip.Width(), Look::TCaptionBox::Minimize, state.Metrics);
    TRect maximize =
        Look::CaptionBoxRect(strip.Width(), Look::TCaptionBox::Maximize, state.Metrics);
    TRect changed = DifferenceBounds(strip, frame);
    EXPECT_FALSE(changed.IsEmpty());
    // The span covers the minimise and maximise boxes only, so the close box, the border and the
    // rest of the caption must match.
    EXPECT_TRUE(
        ContainsRect(Rect(minimize.Left, minimize.Top, maximize.Right, maximize.Bottom), changed));
    // No minimise box: plain caption where it was.
    EXPECT_TRUE(Plain(strip, minimize, ColorToPixel(clActiveCaption)));
    // The restore box is a maximised frame's maximise box.
    Look::TFrameState maximized = state;
    maximized.Maximized = true;
    // Painting over the earlier picture is fine: the frame covers every pixel at this size, and
    // the first comparison is already done.
    Look::PaintFrame(frame, "", maximized);
    EXPECT_TRUE(SameIn(strip, frame, maximize));
  }
}

TEST(LookStrip, TheCaptionIsCutBeforeTheRestoreBoxAndBoxesLightUp) {
  Look::TFrameState state;
  state.Active = false;
  TSurface empty = Strip("", state);
  TSurface cut = Strip("A caption far too long for a strip", state);
  TRect maximize = Look::CaptionBoxRect(160, Look::TCaptionBox::Maximize);
  // Both strips differ in their caption alone, so the bounds of the difference are the bounds of
  // the visible text.
  TRect text = DifferenceBounds(cut, empty);
  ASSERT_FALSE(text.IsEmpty());
  // The restore box starts at 102, so with a border of 4 the text must end by 98; it may not start
  // before 4 + 20 = 24.
  EXPECT_LE(text.Right, maximize.Left - Look::BorderWidth);
  EXPECT_GE(text.Left, Look::BorderWidth + Look::CaptionTextIndent);
  // The number serves both as the pressed box and as a TCaptionBox, so the two numberings must
  // agree.
  for (int box : {1, 2}) {
    Look::TFrameState pressed = state;
    pressed.PressedBox = box;
    TRect rect = Look::CaptionBoxRect(160, Look::TCaptionBox(box));
    EXPECT_EQ(DifferenceBounds(Strip("", pressed), empty), rect) << box;
  }
}
