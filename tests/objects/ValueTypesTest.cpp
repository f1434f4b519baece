// Strings, rectangles and colours as the program uses them.
#include <gtest/gtest.h>

#include "graphics/Canvas.h"
#include "graphics/Color.h"
#include "objects/AnsiString.h"
#include "objects/Rect.h"

namespace {

TEST(AnsiStringTest, CopiesShareTextAndEqualityIsByteExact) {
  AnsiString name("BACK1.BMP");
  AnsiString copy = name;
  // Equality alone would not show sharing, since two separate strings with the same bytes are
  // equal too.
  EXPECT_TRUE(copy.SharesWith(name));
  EXPECT_TRUE(copy == name);
  EXPECT_FALSE(AnsiString("back1.bmp") == name);
  EXPECT_TRUE(AnsiString() == AnsiString(""));
  EXPECT_EQ((AnsiString("New ") + "FormA").Str(), "New FormA");
}

TEST(RectTest, OffsetAndInflateChangeInPlaceWithoutClamping) {
  // Offsetting adds the deltas to both edges of an axis. Inflating subtracts them from Left and
  // Top and adds them to Right and Bottom, so -5 shrinks {0, 0, 292, 273} to {5, 5, 287, 268}.
  struct {
    TRect Start;
    int Dx, Dy;
    bool Inflate;
    TRect Expected;
  } rows[] = {{{0, 0, 300, 300}, 10, 10, false, {10, 10, 310, 310}},
              {{0, 0, 386, 91}, 10, 637, false, {10, 637, 396, 728}},
              {{0, 0, 386, 91}, 10, -11, false, {10, -11, 396, 80}},
              {{0, 0, 292, 273}, -5, -5, true, {5, 5, 287, 268}},
              {{5, 5, 6, 6}, -5, -5, true, {10, 10, 1, 1}},  // inverted, kept as is
              {{0, 0, 10, 10}, 2, 3, true, {-2, -3, 12, 13}}};
  for (const auto& row : rows) {
    TRect r = row.Start;
    EXPECT_TRUE(row.Inflate ? InflateRect(&r, row.Dx, row.Dy) : OffsetRect(&r, row.Dx, row.Dy));
    EXPECT_EQ(r, row.Expected);
  }
  // A null rectangle is reported through the result.
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
  // A rectangle whose right edge lies left of its left edge counts as empty.
  EXPECT_TRUE(Rect(10, 10, 1, 1).IsEmpty());
  EXPECT_EQ(Rect(3, 4, 10, 20).Width(), 7);
}

TEST(ColorTest, SystemColoursResolveWhenThePenOrBrushIsMade) {
  // The system colours are shared by the whole process, so the test starts from the defaults and
  // restores them at the end; otherwise the changed button colour would reach later tests.
  ResetSysColors();
  EXPECT_EQ(ColorToPixel(clRed), PixelRGB(255, 0, 0));
  EXPECT_EQ(ColorToPixel(clBlue), PixelRGB(0, 0, 255));
  EXPECT_EQ(ColorToPixel(clBtnFace), PixelRGB(240, 240, 240));
  EXPECT_EQ(ColorToPixel(clWindowText), PixelRGB(0, 0, 0));

  TBrush brush;
  brush.SetColor(clBtnFace);
  EXPECT_EQ(brush.Pixel(), PixelRGB(240, 240, 240));
  // The brush holds the pixel computed in SetColor, so this change shows only after SetColor is
  // called again.
  SetSysColor(COLOR_BTNFACE, 0x00C0C0C0);
  EXPECT_EQ(brush.Pixel(), PixelRGB(240, 240, 240));  // already made
  brush.SetColor(clBtnFace);
  EXPECT_EQ(brush.Pixel(), PixelRGB(192, 192, 192));  // made anew
  ResetSysColors();
}

}  // namespace
