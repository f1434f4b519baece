// Where the parts of the drawn frame lie, at any density.
#include <algorithm>

#include "forms/Look.h"
#include "forms/PropertyValues.h"

namespace Look {

// At 144 pixels per inch the border becomes 6, the caption box 41 (40.5 rounded) and the small
// icon 24. The density stored is the clamped one, which ScreenMetrics relies on when it compares.
TMetrics MetricsFor(int PixelsPerInch) {
  int ppi = std::clamp(PixelsPerInch, 48, 960);
  // At least 1, so no part of the frame vanishes at low densities.
  auto scaled = [ppi](int Value) { return std::max(1, MulDiv(Value, ppi, 96)); };
  TMetrics m;
  m.PixelsPerInch = ppi;
  m.BorderWidth = scaled(BorderWidth);
  m.CaptionHeight = scaled(CaptionHeight);
  m.CaptionBoxWidth = scaled(CaptionBoxWidth);
  m.CornerSize = scaled(CornerSize);
  m.CaptionTextIndent = scaled(CaptionTextIndent);
  m.SmallIconSize = scaled(16);
  m.CaptionGlyphSize = scaled(9);
  // Whole pixels only: a 1.5-pixel line would be a blurred or uneven one.
  m.GlyphStroke = std::max(1, ppi / 96);
  m.CaptionFontEm = scaled(12);
  return m;
}

// Hands out one shared object that is rewritten when the density changes, so a reference kept
// across such a change shows the new values; copy it to hold on to the old ones.
const TMetrics& ScreenMetrics() {
  static TMetrics metrics;
  int ppi = HasPlatform() ? Platform().PixelsPerInch() : 96;
  // Compared after clamping, or a density outside the range would never match and the metrics
  // would be rebuilt on each call.
  if (metrics.PixelsPerInch != std::clamp(ppi, 48, 960)) metrics = MetricsFor(ppi);
  return metrics;
}

TRect ClientRectInWindow(int OuterWidth, int OuterHeight, const TMetrics& M) {
  int top = M.BorderWidth + M.CaptionHeight;
  // A window 6 wide at 96 pixels per inch would have its right edge at 2, left of its left edge at
  // 4; the maximum makes both 4, an empty rectangle.
  return TRect{M.BorderWidth, top, std::max(M.BorderWidth, OuterWidth - M.BorderWidth),
               std::max(top, OuterHeight - M.BorderWidth)};
}

TPoint FrameSize(const TMetrics& M) {
  return TPoint{2 * M.BorderWidth, 2 * M.BorderWidth + M.CaptionHeight};
}

TRect CaptionBarRect(int OuterWidth, const TMetrics& M) {
  return TRect{M.BorderWidth, M.BorderWidth, std::max(M.BorderWidth, OuterWidth - M.BorderWidth),
               M.BorderWidth + M.CaptionHeight};
}

TRect CaptionBoxRect(int OuterWidth, TCaptionBox Box, const TMetrics& M) {
  // Counts the boxes to the right of this one, so the enum's order is the order on screen. In a
  // 200-pixel window the boxes start at 115, 142 and 169, and the last ends at 196. Nothing is
  // clamped: in a narrow window a box may begin left of the bar, even below zero.
  int fromRight = int(TCaptionBox::Close) - int(Box);
  int right = OuterWidth - M.BorderWidth - fromRight * M.CaptionBoxWidth;
  return TRect{right - M.CaptionBoxWidth, M.BorderWidth, right, M.BorderWidth + M.CaptionHeight};
}

TRect CaptionIconRect(int OuterWidth, const TMetrics& M) {
  TRect bar = CaptionBarRect(OuterWidth, M);
  // As wide as the text indent rather than the icon, so the gaps around the icon count too; the
  // minimum keeps it within a narrow bar.
  return TRect{bar.Left, bar.Top, std::min(bar.Right, bar.Left + M.CaptionTextIndent), bar.Bottom};
}

TPoint MinimizedSize(const TMetrics& M) {
  // 160 by 27 at 96 pixels per inch, the height being two borders and a caption.
  return TPoint{std::max(1, MulDiv(MinimizedWidth, M.PixelsPerInch, 96)), FrameSize(M).Y};
}

namespace {

// Sizing zones: each border, with the corner zones reaching CornerSize along both edges.
THitArea HitTestBorder(int Width, int Height, TPoint P, const TMetrics& M) {
  // In a 200 by 100 window (2, 10) and (10, 2) are both top left, as 10 is below the corner size
  // of 16, while (2, 50) is the left edge. In a window so small that zones overlap, left wins over
  // right and top over bottom.
  bool left = P.X < M.BorderWidth, right = P.X >= Width - M.BorderWidth;
  bool top = P.Y < M.BorderWidth, bottom = P.Y >= Height - M.BorderWidth;
  if (left || right) {
    if (P.Y < M.CornerSize) return left ? THitArea::TopLeft : THitArea::TopRight;
    if (P.Y >= Height - M.CornerSize) return left ? THitArea::BottomLeft : THitArea::BottomRight;
    return left ? THitArea::Left : THitArea::Right;
  }
  if (top || bottom) {
    if (P.X < M.CornerSize) return top ? THitArea::TopLeft : THitArea::BottomLeft;
    if (P.X >= Width - M.CornerSize) return top ? THitArea::TopRight : THitArea::BottomRight;
    return top ? THitArea::Top : THitArea::Bottom;
  }
  return THitArea::Nowhere;
}

}  // namespace

THitArea HitTestFrame(int OuterWidth, int OuterHeight, TPoint P, bool Dialog, const TMetrics& M) {
  if (!TRect{0, 0, OuterWidth, OuterHeight}.Contains(P)) return THitArea::Nowhere;
  THitArea border = HitTestBorder(OuterWidth, OuterHeight, P, M);
  if (border != THitArea::Nowhere) return Dialog ? THitArea::Client : border;
  TRect bar = CaptionBarRect(OuterWidth, M);
  if (bar.Contains(P)) {
    // Indexed by the box's enum value, so it has to keep the enum's order.
    static constexpr THitArea boxAreas[] = {THitArea::MinimizeBox, THitArea::MaximizeBox,
                                            THitArea::CloseBox};
    for (TCaptionBox box : {TCaptionBox::Minimize, TCaptionBox::Maximize, TCaptionBox::Close})
      if ((!Dialog || box == TCaptionBox::Close) && CaptionBoxRect(OuterWidth, box, M).Contains(P))
        return boxAreas[int(box)];
    // Reached only when no box contains the point, so where a narrow window makes them overlap, a
    // box wins over the icon.
    return CaptionIconRect(OuterWidth, M).Contains(P) ? THitArea::Icon : THitArea::Caption;
  }
  if (ClientRectInWindow(OuterWidth, OuterHeight, M).Contains(P)) return THitArea::Client;
  return THitArea::Nowhere;
}

THitArea HitTestMinimized(int OuterWidth, int OuterHeight, TPoint P, const TMetrics& M) {
  if (!TRect{0, 0, OuterWidth, OuterHeight}.Contains(P)) return THitArea::Nowhere;
  // The boxes come before the icon for the same reason as in a full frame. The minimise box's
  // place is not tested and falls through to Caption, as do the borders.
  if (CaptionBoxRect(OuterWidth, TCaptionBox::Close, M).Contains(P)) return THitArea::CloseBox;
  if (CaptionBoxRect(OuterWidth, TCaptionBox::Maximize, M).Contains(P))
    return THitArea::MaximizeBox;
  if (CaptionIconRect(OuterWidth, M).Contains(P)) return THitArea::Icon;
  return THitArea::Caption;
}

}  // namespace Look
