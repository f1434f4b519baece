/*
 * Checks the geometry and the drawing of window frames, push buttons and the stop icon. The
 * geometry tests compare rectangles and hit areas with literal numbers, mostly for 96 and 144
 * pixels per inch. The drawing tests paint into memory surfaces prefilled with a marker colour,
 * then compare two such surfaces, count or sample pixels, or match a pinned picture. System
 * colours and the choice of font sources are shared settings that outlive a test, so tests that
 * paint run in a fixture that puts both back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "forms/Look.h"
#include "graphics/Color.h"
#include "graphics/FontEngine.h"
#include "graphics/Raster.h"
#include "support/PinnedPicture.h"
#include "support/PixelCompare.h"
#include "support/SurfaceBounds.h"

namespace {

// A colour the look never paints, so any pixel still holding it was left alone.
constexpr TPixel Untouched = PixelRGB(1, 2, 3);
// Handed to PaintButton as the caption's colour; the dots of the focus rectangle are expected in
// it too.
constexpr TPixel TextColor = PixelRGB(0, 0, 0);

TSurface Frame(int Width, int Height, const std::string& Caption, const Look::TFrameState& State) {
  TSurface surface(Width, Height, Untouched);
  Look::PaintFrame(surface, Caption, State);
  return surface;
}

// The caption bar, Bar in the frame's coordinates, of a Width by 60 frame showing Caption,
// drawn on the built-in face so that the picture is the same on every machine.
TSurface BuiltinCaptionBar(int PixelsPerInch, int Width, const std::string& Caption,
                           const TRect& Bar) {
  // The setting decides which faces the painting below finds, so it has to be in force before
  // Frame runs and is put back straight after.
  TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);
  Look::TFrameState state;
  state.Metrics = Look::MetricsFor(PixelsPerInch);
  TSurface frame = Frame(Width, 60, Caption, state);
  TFontFace::UseSources(TFontFace::TSources::System);
  TSurface bar(Bar.Width(), Bar.Height());
  // Source and destination have the same size, so this cuts the bar out pixel for pixel without
  // scaling.
  Raster::StretchCopy(bar, bar.BoundsRect(), bar.BoundsRect(), frame, Bar);
  return bar;
}

class LookTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so changed colours or font sources can't leak into
  // the next test.
  void TearDown() override {
    ResetSysColors();
    TFontFace::UseSources(TFontFace::TSources::System);
  }
};

}  // namespace

TEST(LookMetrics, FollowThePixelsPerInchWithinBounds) {
  // Sizes scale by the pixels per inch over 96, with halves rounded up: at 144 the caption is 19 *
  // 1.5 = 28.5, so 29, and a box 27 * 1.5 = 40.5, so 41. The glyph stroke differs: 1.5 stays 1 at
  // 144, and 0.5 still gives 1 at 48. Requests below 48, negative ones included, are raised to 48,
  // and 100000 is cut to 960.
  struct TCase {
    int PixelsPerInch;
    Look::TMetrics Expected;
  };
  // Pixels per inch, border, caption, box width, corner, text indent, small icon, glyph, glyph
  // stroke, caption font em.
  const TCase cases[] = {{96, {96, 4, 19, 27, 16, 20, 16, 9, 1, 12}},
                         {120, {120, 5, 24, 34, 20, 25, 20, 11, 1, 15}},
                         {144, {144, 6, 29, 41, 24, 30, 24, 14, 1, 18}},
                         {192, {192, 8, 38, 54, 32, 40, 32, 18, 2, 24}},
                         {10, {48, 2, 10, 14, 8, 10, 8, 5, 1, 6}},
                         {-5, {48, 2, 10, 14, 8, 10, 8, 5, 1, 6}},
                         {100000, {960, 40, 190, 270, 160, 200, 160, 90, 10, 120}}};
  for (const TCase& c : cases)
    EXPECT_EQ(Look::MetricsFor(c.PixelsPerInch), c.Expected) << c.PixelsPerInch;
  // Default-constructed metrics are those of 96 pixels per inch, which the geometry calls below
  // rely on when they pass none.
  EXPECT_EQ(Look::MetricsFor(96), Look::TMetrics{});
  EXPECT_EQ(Look::ScreenMetrics(), Look::TMetrics{});  // no backend: 96 pixels per inch
  // Two 6-pixel borders make 12 across; the same two plus the 29-pixel caption make 41 down.
  EXPECT_EQ(Look::FrameSize(Look::MetricsFor(144)), (TPoint{12, 41}));
}

TEST(LookGeometry, ClientRectIsTheOuterSizeLessBordersAndCaption) {
  struct TCase {
    int Width, Height;
    TRect Expected;
  };
  // The client area starts at (4, 23), a border in and a border plus caption down, and ends a
  // border short of the far edges. Where a window is too small for that, the far edge is held at
  // the near one: 5 by 5 would end at 1 but gives an empty rectangle at (4, 23). Each axis is held
  // separately, so 100 by 20 keeps its width of 92 and loses only its height.
  for (const TCase& c : {TCase{300, 200, {4, 23, 296, 196}}, TCase{108, 127, {4, 23, 104, 123}},
                         TCase{8, 27, {4, 23, 4, 23}}, TCase{5, 5, {4, 23, 4, 23}},
                         TCase{100, 20, {4, 23, 96, 23}}, TCase{0, 0, {4, 23, 4, 23}}}) {
    TRect client = Look::ClientRectInWindow(c.Width, c.Height);
    EXPECT_EQ(client, c.Expected) << c.Width << "x" << c.Height;
    EXPECT_GE(client.Width(), 0);
    EXPECT_GE(client.Height(), 0);
  }
  const Look::TMetrics m144 = Look::MetricsFor(144);
  // The top is the 6-pixel border plus the 29-pixel caption, 35, which is also where the caption
  // bar below ends.
  EXPECT_EQ(Look::ClientRectInWindow(300, 300, m144), (TRect{6, 35, 294, 294}));
  EXPECT_EQ(Look::CaptionBarRect(300, m144), (TRect{6, 6, 294, 35}));
}

TEST(LookGeometry, CaptionBoxesSitSideBySideAtTheRightOfTheCaptionBar) {
  for (int width : {300, 120, 1920}) {
    TRect bar = Look::CaptionBarRect(width);
    TRect minimize = Look::CaptionBoxRect(width, Look::TCaptionBox::Minimize);
    TRect maximize = Look::CaptionBoxRect(width, Look::TCaptionBox::Maximize);
    TRect close = Look::CaptionBoxRect(width, Look::TCaptionBox::Close);
    // Right edges are exclusive, so equal edges mean that neighbours touch without a gap or a
    // shared column. At width 300 the bar ends at 296, which puts the boxes at 269, 242 and 215.
    EXPECT_EQ(close.Right, bar.Right);
    EXPECT_EQ(maximize.Right, close.Left);
    EXPECT_EQ(minimize.Right, maximize.Left);
    for (const TRect& box : {minimize, maximize, close}) {
      EXPECT_EQ(box.Top, Look::BorderWidth);
      EXPECT_EQ(box.Bottom, Look::BorderWidth + Look::CaptionHeight);
      EXPECT_EQ(box.Width(), Look::CaptionBoxWidth);
    }
  }
}

TEST(LookGeometry, HitTestFindsEveryPartOfTheFrame) {
  using H = THitArea;
  // The points come in pairs on either side of a boundary. Corners reach 16 pixels along the
  // border, so (15, 0) is a corner and (16, 0) plain top; from the right, 300 - 16 makes 284 the
  // first corner column. A corner counts only on the border itself: (4, 4) is already the icon.
  // The icon's room is the 20-pixel text indent, columns 4 to 23. The window's far edges are
  // exclusive, so x 300 and y 200 are outside.
  struct TCase {
    TPoint P;
    H Expected;
  };
  // A 300 by 200 window: boxes at x 215-241 (minimise), 242-268 (maximise), 269-295 (close).
  const std::vector<TCase> cases = {{{0, 100}, H::Left},
                                    {{3, 100}, H::Left},
                                    {{296, 100}, H::Right},
                                    {{299, 100}, H::Right},
                                    {{150, 0}, H::Top},
                                    {{150, 3}, H::Top},
                                    {{150, 196}, H::Bottom},
                                    {{150, 199}, H::Bottom},
                                    {{0, 0}, H::TopLeft},
                                    {{15, 0}, H::TopLeft},
                                    {{16, 0}, H::Top},
                                    {{0, 15}, H::TopLeft},
                                    {{3, 16}, H::Left},
                                    {{299, 0}, H::TopRight},
                                    {{284, 3}, H::TopRight},
                                    {{283, 0}, H::Top},
                                    {{299, 15}, H::TopRight},
                                    {{296, 16}, H::Right},
                                    {{0, 199}, H::BottomLeft},
                                    {{3, 184}, H::BottomLeft},
                                    {{0, 183}, H::Left},
                                    {{15, 196}, H::BottomLeft},
                                    {{16, 199}, H::Bottom},
                                    {{299, 199}, H::BottomRight},
                                    {{284, 196}, H::BottomRight},
                                    {{299, 184}, H::BottomRight},
                                    {{296, 183}, H::Right},
                                    {{4, 4}, H::Icon},
                                    {{23, 22}, H::Icon},
                                    {{24, 4}, H::Caption},
                                    {{150, 22}, H::Caption},
                                    {{214, 10}, H::Caption},
                                    {{215, 4}, H::MinimizeBox},
                                    {{241, 22}, H::MinimizeBox},
                                    {{242, 10}, H::MaximizeBox},
                                    {{268, 10}, H::MaximizeBox},
                                    {{269, 10}, H::CloseBox},
                                    {{295, 22}, H::CloseBox},
                                    {{4, 23}, H::Client},
                                    {{150, 100}, H::Client},
                                    {{295, 195}, H::Client},
                                    {{-1, 0}, H::Nowhere},
                                    {{300, 100}, H::Nowhere},
                                    {{100, 200}, H::Nowhere},
                                    {{100, -1}, H::Nowhere},
                                    {{INT_MIN, INT_MIN}, H::Nowhere}};
  for (const TCase& c : cases)
    EXPECT_EQ(Look::HitTestFrame(300, 200, c.P), c.Expected) << c.P.X << "," << c.P.Y;

  // At 144 pixels per inch: 6-pixel borders, corners reaching 24, a 29-pixel caption and boxes
  // 41 wide (close at x 253-293, maximise 212-252, minimise 171-211).
  const std::vector<TCase> scaled = {
      {{5, 100}, H::Left},         {{6, 100}, H::Client},       {{294, 100}, H::Right},
      {{23, 0}, H::TopLeft},       {{24, 0}, H::Top},           {{150, 5}, H::Top},
      {{150, 6}, H::Caption},      {{150, 34}, H::Caption},     {{150, 35}, H::Client},
      {{253, 10}, H::CloseBox},    {{293, 34}, H::CloseBox},    {{252, 10}, H::MaximizeBox},
      {{212, 10}, H::MaximizeBox}, {{211, 10}, H::MinimizeBox}, {{171, 10}, H::MinimizeBox},
      {{170, 10}, H::Caption},     {{150, 194}, H::Bottom},     {{299, 199}, H::BottomRight},
      {{6, 6}, H::Icon},           {{35, 34}, H::Icon},         {{36, 10}, H::Caption}};
  // The same 300 by 200 window in scaled metrics. The icon's room is now 30 pixels from the
  // 6-pixel border, so column 35 is still the icon and 36 the caption.
  for (const TCase& c : scaled)
    EXPECT_EQ(Look::HitTestFrame(300, 200, c.P, false, Look::MetricsFor(144)), c.Expected)
        << "144 ppi at " << c.P.X << "," << c.P.Y;
}

TEST(LookGeometry, HitTestOfATinyWindowIsAlwaysAFramePart) {
  for (int width : {0, 1, 7, 20}) {
    // Borders and caption take 27 rows, so even a height of 26 leaves no client area and each
    // pixel must fall to some frame part. A size of 0 has no pixels to ask about.
    for (int height : {0, 1, 10, 26}) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          THitArea area = Look::HitTestFrame(width, height, {x, y});
          EXPECT_NE(area, THitArea::Nowhere) << width << "x" << height << " at " << x << "," << y;
          EXPECT_NE(area, THitArea::Client);
        }
    }
  }
}

TEST_F(LookTest, FramePaintsEveryNonClientPixelAndNoClientPixel) {
  std::vector<Look::TFrameState> states(6);
  states[1].Active = false;
  // The braces give active, maximized, the hot box and the pressed box; the boxes are numbered
  // from 0, with close as 2.
  states[2] = {true, true, 2, 0};
  states[3] = {false, false, 1, 2};
  states[4].Dialog = true;
  states[5].Minimized = true;
  // Far wider than any of the frames below, so text that isn't cut would run over the boxes and
  // the border.
  const std::string longCaption(500, 'W');
  for (int ppi : {96, 144, 192}) {
    for (Look::TFrameState state : states) {
      state.Metrics = Look::MetricsFor(ppi);
      // The sizes sit around the frame's own minimum. At 96 pixels per inch 8 by 27 is all frame
      // and 9 by 28 leaves a client area of one pixel; 12 by 41 is all frame at 144. The smaller
      // ones can't hold the borders and caption, and two have no pixels at all.
      for (TPoint size :
           {TPoint{300, 200}, TPoint{120, 60}, TPoint{30, 30}, TPoint{8, 27}, TPoint{9, 28},
            TPoint{12, 41}, TPoint{5, 5}, TPoint{1, 1}, TPoint{0, 0}, TPoint{50, 0}}) {
        for (const std::string& caption : {std::string(), std::string("Form1"), longCaption}) {
          TSurface surface = Frame(size.X, size.Y, caption, state);
          TRect client = Look::ClientRectInWindow(size.X, size.Y, state.Metrics);
          // The comparison works in both directions: a frame pixel left in the marker colour
          // fails, and so does a client pixel that was painted. ASSERT stops at the first bad
          // pixel instead of reporting thousands.
          for (int y = 0; y < size.Y; ++y)
            for (int x = 0; x < size.X; ++x)
              ASSERT_EQ(surface.At(x, y) == Untouched, client.Contains({x, y}))
                  << ppi << " ppi, " << size.X << "x" << size.Y << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(LookTest, ActiveAndInactiveFramesUseTheirCaptionColours) {
  TSurface active = Frame(200, 100, "Form1", {true});
  TSurface inactive = Frame(200, 100, "Form1", {false});
  // (10, 10) lies in the room for the icon, left of the text at 24. These frames have no icon, so
  // it shows the bare bar.
  EXPECT_EQ(active.At(10, 10), ColorToPixel(clActiveCaption));
  EXPECT_EQ(inactive.At(10, 10), ColorToPixel(clInactiveCaption));
  EXPECT_NE(active.At(10, 10), inactive.At(10, 10));
  EXPECT_NE(active.At(1, 100 / 2), inactive.At(1, 100 / 2));  // the border follows too
}

TEST_F(LookTest, ChangedSystemColoursShowOnTheNextPaint) {
  TSurface before = Frame(200, 100, "Form1", {true});
  // Nothing is told of the change, so the second frame can show it only if colours are looked up
  // while painting.
  SetSysColor(COLOR_ACTIVECAPTION, clNavy);
  SetSysColor(COLOR_CAPTIONTEXT, clLime);
  TSurface after = Frame(200, 100, "Form1", {true});
  EXPECT_EQ(after.At(10, 10), ColorToPixel(clNavy));
  // On the left border, which takes the caption's colour as well.
  EXPECT_EQ(after.At(2, 50), ColorToPixel(clNavy));
  bool limeText = false;
  // Searches the bar's rows from the column where the text begins. One pixel in the pure text
  // colour is enough, since the edges of letters may be blended.
  for (int x = 24; x < 80; ++x)
    for (int y = 4; y < 23; ++y) limeText |= after.At(x, y) == ColorToPixel(clLime);
  EXPECT_TRUE(limeText);
  EXPECT_NE(before.At(10, 10), after.At(10, 10));
}

TEST_F(LookTest, CaptionTextStartsAfterTheIconRoomAndIsCentredInTheBar) {
  for (auto [ppi, em] : {std::pair{96, 12}, std::pair{144, 18}}) {
    SCOPED_TRACE(ppi);
    // The em follows the metrics: 12 pixels at 96 pixels per inch, 12 * 1.5 = 18 at 144.
    const auto held = Look::CaptionFont(Look::MetricsFor(ppi));
    const TFontFace& font = *held;
    EXPECT_EQ(font.FamilyName(), "Liberation Sans");
    EXPECT_EQ(font.EmPixels(), em);
    EXPECT_TRUE(font.Request().Bold);
  }
  // The bars of 300-pixel frames, pinned: at 96 pixels per inch the text starts 20 pixels into
  // the bar with its 13-pixel cell 3 below the bar's top; at 144, 30 pixels in with its 21-pixel
  // cell 4 below.
  EXPECT_TRUE(SurfacesEqual(PinnedPicture("caption-builtin-96.png"),
                            BuiltinCaptionBar(96, 300, "Form1 Caption", Bounds(4, 4, 292, 19)),
                            "caption-builtin-96"));
  // Bounds takes left, top, width and height: 300 less two 6-pixel borders leaves 288, and the bar
  // is 29 high.
  EXPECT_TRUE(SurfacesEqual(PinnedPicture("caption-builtin-144.png"),
                            BuiltinCaptionBar(144, 300, "Form1 Caption", Bounds(6, 6, 288, 29)),
                            "caption-builtin-144"));
}

namespace {

// The caption text's ink: pixels of the caption bar, left of the boxes, that are not Bar.
std::vector<TPixel> CaptionInk(const TSurface& Frame, TPixel Bar) {
  std::vector<TPixel> ink;
  // The rectangles are taken in default metrics, so the frame must have been painted at 96 pixels
  // per inch.
  TRect bar = Look::CaptionBarRect(Frame.Width());
  // Stops before the minimise box, because the glyphs in the boxes differ from the bar and would
  // count as ink.
  int right = Look::CaptionBoxRect(Frame.Width(), Look::TCaptionBox::Minimize).Left;
  for (int y = bar.Top; y < bar.Bottom; ++y)
    for (int x = bar.Left + Look::CaptionTextIndent; x < right; ++x)
      if (Frame.At(x, y) != Bar) ink.push_back(Frame.At(x, y));
  return ink;
}

// A shift of 16 picks red, 8 green and 0 blue.
int Channel(TPixel P, int Shift) { return int((P >> Shift) & 0xFF); }
// The spread between the strongest and weakest channel: 0 for any grey, 170 for (7, 77, 177).
int Saturation(TPixel P) {
  auto [low, high] = std::minmax({Channel(P, 16), Channel(P, 8), Channel(P, 0)});
  return high - low;
}
// The plain mean of the channels, rounded down: (7, 77, 177) gives 261 / 3 = 87.
int Brightness(TPixel P) { return (Channel(P, 16) + Channel(P, 8) + Channel(P, 0)) / 3; }

}  // namespace

TEST_F(LookTest, TheActiveCaptionStandsOutFromTheInactiveOne) {
  TSurface active = Frame(300, 100, "Form1 Caption", {true});
  TSurface inactive = Frame(300, 100, "Form1 Caption", {false});
  TPixel activeBar = active.At(10, 10), inactiveBar = inactive.At(10, 10);
  // A saturated bar with white text against a grey one with grey text.
  EXPECT_GE(Saturation(activeBar), 150);
  EXPECT_LE(Saturation(inactiveBar), 10);
  EXPECT_GE(Brightness(inactiveBar) - Brightness(activeBar), 80);
  std::vector<TPixel> activeInk = CaptionInk(active, activeBar);
  std::vector<TPixel> inactiveInk = CaptionInk(inactive, inactiveBar);
  ASSERT_FALSE(activeInk.empty());
  ASSERT_FALSE(inactiveInk.empty());
  // Comparing raw pixel values is enough here, since no opaque colour has a larger value than
  // white.
  EXPECT_EQ(*std::max_element(activeInk.begin(), activeInk.end()), PixelRGB(255, 255, 255));
  // Blended letter edges lie between the text colour and the lighter bar, so the darkest ink comes
  // nearest to the text colour itself.
  TPixel darkest =
      *std::min_element(inactiveInk.begin(), inactiveInk.end(),
                        [](TPixel A, TPixel B) { return Brightness(A) < Brightness(B); });
  EXPECT_LE(Saturation(darkest), 10);
  EXPECT_GE(Brightness(darkest), 64);  // grey, not black
  EXPECT_LE(Brightness(darkest), 150);
}

TEST_F(LookTest, TheCaptionIconIsDrawnAtTheSmallIconSize) {
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    Look::TFrameState state;
    state.Metrics = Look::MetricsFor(ppi);
    const int size = state.Metrics.SmallIconSize;
    TSurface icon(size, size);
    // Each pixel gets its own colour, so an icon that is shifted, flipped or rescaled can't match.
    // The largest channel value is 23 * 9 = 207, so nothing wraps.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) icon.At(x, y) = PixelRGB(uint8_t(x * 9), uint8_t(y * 9), 77);
    icon.At(3, 2) = 0x40FFFFFF;  // mostly transparent: the bar shows
    state.Icon = &icon;
    // Centred in the room before the text: at (6, 5) at 96 pixels per inch, (9, 8) at 144.
    const TPoint at = ppi == 96 ? TPoint{6, 5} : TPoint{9, 8};
    Look::TFrameState withoutIcon = state;
    withoutIcon.Icon = nullptr;
    TSurface expected = Frame(200, 80, "", withoutIcon);
    // The expected picture is the iconless frame with the icon's pixels copied in. Pixel (3, 2)
    // keeps the bar's colour, so at an alpha of 0x40 the icon must leave no trace there.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (x != 3 || y != 2) expected.At(at.X + x, at.Y + y) = icon.At(x, y);
    EXPECT_TRUE(SurfacesEqual(expected, Frame(200, 80, "", state), "caption-icon"));
  }
}

TEST_F(LookTest, LongCaptionIsCutWithAnEllipsisBeforeTheBoxes) {
  const std::string caption = "A caption much too long for this narrow window to show";
  // In a 200-pixel frame the minimise box starts at 115; the text stops a border before it.
  TRect changed = DifferenceBounds(Frame(200, 60, caption, {}), Frame(200, 60, "", {}));
  EXPECT_FALSE(changed.IsEmpty());
  // The boxes take 3 * 27 = 81 columns from 196, which puts the first at 115; a 4-pixel border
  // less is 111. Right is exclusive, so the last column with ink may be 110.
  EXPECT_LE(changed.Right, 111);
  // Pinned: "A caption muc...", as many characters as leave room for the "..." after them.
  EXPECT_TRUE(SurfacesEqual(PinnedPicture("caption-cut-builtin-96.png"),
                            BuiltinCaptionBar(96, 200, caption, Bounds(4, 4, 192, 19)),
                            "caption-cut-builtin-96"));
}

TEST_F(LookTest, HotAndPressedBoxesChangeOnlyTheirOwnBox) {
  const int width = 300;
  // The baseline must differ from the frames below in the hot and pressed boxes alone, so this
  // relies on the default state being active, not maximized, and with no box hot or pressed.
  TSurface normal = Frame(width, 100, "Form1", {});
  for (Look::TCaptionBox box :
       {Look::TCaptionBox::Minimize, Look::TCaptionBox::Maximize, Look::TCaptionBox::Close}) {
    TRect rect = Look::CaptionBoxRect(width, box);
    // The last two values are the hot and the pressed box, -1 for none.
    TSurface hot = Frame(width, 100, "Form1", {true, false, int(box), -1});
    TSurface pressed = Frame(width, 100, "Form1", {true, false, -1, int(box)});
    TSurface hotAndPressed = Frame(width, 100, "Form1", {true, false, int(box), int(box)});
    // The bounds must equal the box, not just lie inside it: the new face reaches all four edges
    // of the box.
    EXPECT_EQ(DifferenceBounds(normal, hot), rect);
    EXPECT_EQ(DifferenceBounds(normal, pressed), rect);
    EXPECT_FALSE(DifferenceBounds(hot, pressed).IsEmpty());
    // A box that is both hot and pressed looks pressed.
    EXPECT_TRUE(SurfacesEqual(pressed, hotAndPressed, "box-hot-and-pressed"));
  }
  TRect close = Look::CaptionBoxRect(width, Look::TCaptionBox::Close);
  // One pixel in from the box's corner shows the face, clear of the glyph in the middle; the two
  // checks below ask for strong red with little green.
  TPixel hotClose = Frame(width, 100, "", {true, false, 2, -1}).At(close.Left + 1, close.Top + 1);
  EXPECT_GT((hotClose >> 16) & 0xFF, 200u);
  EXPECT_LT((hotClose >> 8) & 0xFF, 120u);
}

TEST_F(LookTest, MaximizedChangesOnlyTheMaximizeGlyph) {
  TSurface normal = Frame(300, 100, "Form1", {});
  TSurface maximized = Frame(300, 100, "Form1", {true, true});
  TRect changed = DifferenceBounds(normal, maximized);
  EXPECT_FALSE(changed.IsEmpty());
  // Only containment is asked for, as the glyph is smaller than its box.
  EXPECT_TRUE(ContainsRect(Look::CaptionBoxRect(300, Look::TCaptionBox::Maximize), changed));
}

namespace {

// Differs from the colours the button and icon paint, so a pixel still holding it was left alone.
constexpr TPixel Background = PixelRGB(7, 77, 177);

// The default Clip spans the whole coordinate range and so cuts nothing. The button leaves a
// margin on each side of the surface, where stray painting would show.
TSurface Button(const Look::TButtonState& State, const std::string& Caption = "OK",
                TRect Clip = TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}) {
  TSurface surface(100, 40, Background);
  Look::PaintButton(surface, Clip, Bounds(10, 5, 75, 25), Caption,
                    *TFontFace::Get(TFontRequest{"MS Sans Serif", -11}), TextColor, State);
  return surface;
}

// Whole where Clip holds and Background elsewhere: what a paint clipped to Clip leaves.
TSurface ClippedTo(const TSurface& Whole, const TRect& Clip) {
  TSurface clipped(Whole.Width(), Whole.Height(), Background);
  for (int y = 0; y < Whole.Height(); ++y)
    for (int x = 0; x < Whole.Width(); ++x)
      if (Clip.Contains({x, y})) clipped.At(x, y) = Whole.At(x, y);
  return clipped;
}

// Bounds of the caption's dark ink, told apart from every face and border colour.
TRect TextInk(const TSurface& Surface) {
  return BoundsWhere(Surface.Width(), Surface.Height(), [&](int X, int Y) {
    // Background's own green is 77, under the limit of 100, so it has to be excluded by name.
    return ((Surface.At(X, Y) >> 8) & 0xFF) < 100 && Surface.At(X, Y) != Background;
  });
}

}  // namespace

TEST_F(LookTest, ButtonStatesLookDifferent) {
  // State 0 is the default, and each of the others changes a single field, so a pair that looks
  // the same points to the field that isn't drawn.
  std::vector<Look::TButtonState> states(6);
  states[1].Pressed = true;
  states[2].Focused = true;
  states[3].Enabled = false;
  states[4].Default = true;
  states[5].Hot = true;
  std::vector<TSurface> painted;
  for (const Look::TButtonState& state : states) painted.push_back(Button(state));
  // Starting b after a compares each of the 15 pairs once.
  for (size_t a = 0; a < painted.size(); ++a)
    for (size_t b = a + 1; b < painted.size(); ++b)
      EXPECT_FALSE(DifferenceBounds(painted[a], painted[b]).IsEmpty()) << a << " and " << b;
  for (const TSurface& surface : painted)
    EXPECT_EQ(InkBounds(surface, Background), Bounds(10, 5, 75, 25));
  // Row 7 is just under the top border and above the caption, so it shows the plain face; (10, 5)
  // is the corner of the border.
  EXPECT_EQ(painted[0].At(40, 7), ColorToPixel(clBtnFace));
  EXPECT_EQ(painted[0].At(10, 5), ColorToPixel(clBtnShadow));
}

TEST_F(LookTest, PressedButtonShiftsItsCaptionByOnePixel) {
  TRect normal = TextInk(Button({}));
  TRect pressed = TextInk(Button({true}));
  ASSERT_FALSE(normal.IsEmpty());
  // The caption must move one pixel right and one down without changing the extent of its ink.
  TRect shifted = normal;
  OffsetRect(&shifted, 1, 1);
  EXPECT_EQ(pressed, shifted);
  // Centred: the ink's middle is within a pixel or two of the button's middle.
  EXPECT_NEAR((normal.Left + normal.Right) / 2.0, 10 + 75 / 2.0, 2.0);
  EXPECT_NEAR((normal.Top + normal.Bottom) / 2.0, 5 + 25 / 2.0, 2.5);
}

TEST_F(LookTest, FocusedButtonShowsADottedRectangleThreePixelsInside) {
  // With empty captions the focus marks are the only thing that can differ inside the border.
  TSurface plain = Button({}, "");
  TSurface focused = Button({false, true}, "");
  // The button's rectangle drawn in by 3 on each side: 75 - 6 = 69 wide and 25 - 6 = 19 high, from
  // (13, 8).
  TRect ring = Bounds(13, 8, 69, 19);
  int dots = 0;
  // Inside the button's own 1-pixel border, which marks focus by its colour.
  for (int y = 6; y < 29; ++y)
    for (int x = 11; x < 84; ++x) {
      bool onRing = ring.Contains({x, y}) && (x == ring.Left || x == ring.Right - 1 ||
                                              y == ring.Top || y == ring.Bottom - 1);
      // Off the ring the two buttons must agree exactly; on it, a pixel that differs is a dot.
      if (!onRing) {
        ASSERT_EQ(plain.At(x, y), focused.At(x, y)) << x << "," << y;
      } else if (focused.At(x, y) != plain.At(x, y)) {
        EXPECT_EQ(focused.At(x, y), TextColor);
        ++dots;
        // Neighbours are compared along the top and bottom edges only, where the next pixel to the
        // right is also on the ring. It must not be a dot as well, or the line would be solid.
        bool nextAlong = x + 1 < ring.Right && (y == ring.Top || y == ring.Bottom - 1);
        if (nextAlong) {
          EXPECT_EQ(focused.At(x + 1, y), plain.At(x + 1, y)) << x << "," << y;
        }
      }
    }
  // The ring has 2 * (69 + 19) - 4 = 172 pixels, so dots on every other one come to about 86. The
  // check asks for more than 44, which rules out a ring that is missing or mostly undrawn.
  EXPECT_GT(dots, (69 + 19) / 2);
  EXPECT_EQ(focused.At(ring.Left, ring.Top), TextColor);
}

TEST_F(LookTest, ButtonIsClipped) {
  TSurface whole = Button({false, true, true, true}, "Cancel");
  // The clips cut through the caption, take a strip across the full width, leave just the button's
  // corner pixel (10, 5), and miss the button altogether while reaching past the surface.
  for (TRect clip : {TRect{30, 0, 50, 40}, TRect{0, 12, 100, 16}, TRect{-5, -5, 11, 6},
                     TRect{90, 30, 200, 200}}) {
    EXPECT_TRUE(SurfacesEqual(ClippedTo(whole, clip),
                              Button({false, true, true, true}, "Cancel", clip), "button-clipped"))
        << clip.Left << "," << clip.Top << "," << clip.Right << "," << clip.Bottom;
  }
  // A button as large as coordinates go covers the whole surface.
  TSurface surface(10, 10, Background);
  // The width of this rectangle, INT32_MAX - INT32_MIN, doesn't fit in 32 bits, so sizes and
  // centring worked out in plain int would overflow.
  Look::PaintButton(surface, surface.BoundsRect(),
                    TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, "Huge", *Look::CaptionFont(),
                    TextColor, {true, true});
  EXPECT_EQ(InkBounds(surface, Background), surface.BoundsRect());
}

TEST_F(LookTest, StopIconIsARedDiscWithAWhiteCrossSymmetricBothWays) {
  TSurface surface(40, 40, Background);
  // The icon is 32 by 32 with its top left at (4, 3), clear of the surface's edges so that paint
  // outside it would show.
  Look::PaintStopIcon(surface, surface.BoundsRect(), 4, 3);
  EXPECT_TRUE(ContainsRect(Bounds(4, 3, 32, 32), InkBounds(surface, Background)));
  auto at = [&](int x, int y) { return surface.At(4 + x, 3 + y); };
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The last column and row are 31, so 31 - x mirrors x. Together with the swap of x and y
      // below, one eighth of the icon fixes the rest.
      ASSERT_EQ(at(x, y), at(31 - x, y)) << x << "," << y;
      ASSERT_EQ(at(x, y), at(x, 31 - y)) << x << "," << y;
      ASSERT_EQ(at(x, y), at(y, x)) << x << "," << y;
    }
  EXPECT_EQ(at(0, 0), Background);
  // Next to the centre, where the strokes of the cross meet.
  EXPECT_EQ(at(15, 15), PixelRGB(255, 255, 255));
  // Near the middle column but high up, between the two upper arms of the cross, so it shows the
  // disc.
  TPixel disc = at(16, 5);
  EXPECT_GT((disc >> 16) & 0xFF, 180u);
  EXPECT_LT((disc >> 8) & 0xFF, 80u);
  EXPECT_LT(disc & 0xFF, 80u);
}

TEST_F(LookTest, StopIconIsClipped) {
  TSurface whole(40, 40, Background);
  Look::PaintStopIcon(whole, whole.BoundsRect(), 4, 3);
  // Cuts the icon on the left, right and bottom; the top edge lies above the icon's first row.
  TRect clip{10, 0, 25, 20};
  TSurface clipped(40, 40, Background);
  Look::PaintStopIcon(clipped, clip, 4, 3);
  EXPECT_TRUE(SurfacesEqual(ClippedTo(whole, clip), clipped, "stop-icon-clipped"));
  // Nothing is compared here: the calls just have to return. Adding the icon's 32 pixels to
  // INT_MAX - 3 would overflow an int, INT_MIN lies at the other end of the range, and from -20
  // the icon reaches to 12 and covers the whole 8 by 8 surface.
  for (TPoint origin : {TPoint{INT_MAX - 3, 0}, TPoint{INT_MIN, INT_MIN}, TPoint{-20, -20}}) {
    TSurface edge(8, 8, Background);
    Look::PaintStopIcon(edge, edge.BoundsRect(), origin.X, origin.Y);
  }
}
