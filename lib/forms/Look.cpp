#include "forms/Look.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "graphics/Color.h"
#include "graphics/Raster.h"

namespace Look {
namespace {

constexpr int FocusInset = 3;
constexpr TPixel CloseHotColor = PixelRGB(232, 17, 35);
constexpr TPixel ClosePressedColor = PixelRGB(241, 112, 122);
constexpr TPixel GlyphOnRedColor = PixelRGB(255, 255, 255);

// Saturates at the ends of int instead of wrapping round.
int ClampToInt(int64_t Value) { return int(std::clamp<int64_t>(Value, INT_MIN, INT_MAX)); }

// R shrunk by Amount on every side, without overflowing at extreme coordinates.
TRect Inset(const TRect& R, int Amount) {
  return TRect{ClampToInt(int64_t(R.Left) + Amount), ClampToInt(int64_t(R.Top) + Amount),
               ClampToInt(int64_t(R.Right) - Amount), ClampToInt(int64_t(R.Bottom) - Amount)};
}

// The ring inside R drawn every other pixel, starting at its top-left corner.
void DottedFrame(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color) {
  if (R.IsEmpty()) return;
  // Only the clipped part is visited, but ring and dots are reckoned from R itself, so a partial
  // repaint joins up with the dots already there and draws no line along the clip's edge.
  TRect area = Intersect(Intersect(Clip, Surface.BoundsRect()), R);
  for (int y = area.Top; y < area.Bottom; ++y) {
    bool edgeRow = y == R.Top || y == R.Bottom - 1;
    for (int x = area.Left; x < area.Right; ++x) {
      bool onRing = edgeRow || x == R.Left || x == R.Right - 1;
      if (onRing && ((int64_t(x) - R.Left + int64_t(y) - R.Top) & 1) == 0) Surface.At(x, y) = Color;
    }
  }
}

// A mix of A and B, Weight/255 of the way from A to B, channel by channel.
TPixel MixPixels(TPixel A, TPixel B, unsigned Weight) {
  TPixel result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    unsigned a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
    // Adding 127 rounds to the nearest value: 0 to 10 at weight 96 is 960 / 255 = 3.76 and gives
    // 4. The alpha byte is mixed like the others, so two alphas of 255 stay 255.
    result |= TPixel((a * (255 - Weight) + b * Weight + 127) / 255) << shift;
  }
  return result;
}

// About a quarter of the way to black: a channel of 200 becomes 150.
TPixel Darken(TPixel Color) { return MixPixels(Color, PixelRGB(0, 0, 0), 64); }

// A square outline of Stroke-wide lines.
void FrameSquare(TSurface& Surface, const TRect& Clip, const TRect& R, int Stroke, TPixel Color) {
  // Each pass draws one ring a pixel further in, so the outline thickens inwards and its outer
  // size stays R.
  for (int k = 0; k < Stroke; ++k) Raster::FrameRect(Surface, Clip, Inset(R, k), Color);
}

}  // namespace

std::shared_ptr<const TFontFace> CaptionFont(const TMetrics& M) {
  return TFontFace::Get(TFontRequest{"Liberation Sans", -M.CaptionFontEm, true});
}

std::shared_ptr<const TFontFace> SmallCaptionFont(const TMetrics& M) {
  return TFontFace::Get(TFontRequest{"Liberation Sans", -M.CaptionFontEm, false});
}

void PaintGlyph(TSurface& Surface, const TRect& Clip, const TRect& Box, TGlyph Glyph,
                const TMetrics& M, TPixel Color, TPixel Background) {
  const int n = M.CaptionGlyphSize, stroke = M.GlyphStroke;
  // At 96 pixels per inch a 9-pixel glyph in a 27 by 19 box starts 9 pixels across and 5 down.
  int x = Box.Left + (Box.Width() - n) / 2;
  int y = Box.Top + (Box.Height() - n) / 2;
  switch (Glyph) {
    case TGlyph::Minimize:
      // The added 1 rounds the offset up when the space left is odd; with 9 and 1 the bar lies on
      // row 4, the middle one.
      Raster::FillRect(Surface, Clip, Bounds(x, y + (n - stroke + 1) / 2, n, stroke), Color);
      break;
    case TGlyph::Maximize:
      FrameSquare(Surface, Clip, Bounds(x, y, n, n), stroke, Color);
      break;
    case TGlyph::Restore: {
      // A square behind another, down and to the left of it.
      int offset = 2 * stroke;
      // The order matters: the back square is drawn whole, the fill then blanks the part the front
      // square hides, and the front outline comes last. Background must therefore be the colour
      // already behind the glyph.
      FrameSquare(Surface, Clip, Bounds(x + offset, y, n - offset, n - offset), stroke, Color);
      Raster::FillRect(Surface, Clip, Bounds(x, y + offset, n - offset, n - offset), Background);
      FrameSquare(Surface, Clip, Bounds(x, y + offset, n - offset, n - offset), stroke, Color);
      break;
    }
    case TGlyph::Close:
      for (int k = 0; k < n; ++k) {
        // One run per diagonal on each row, the second mirroring the first; with 9 and 1 they meet
        // at k = 4.
        Raster::FillRect(Surface, Clip, Bounds(x + k, y + k, stroke, 1), Color);
        Raster::FillRect(Surface, Clip, Bounds(x + n - stroke - k, y + k, stroke, 1), Color);
      }
      break;
  }
}

namespace {

// The caption, cut short with "..." where it would run into the boxes.
void PaintCaptionText(TSurface& Surface, const std::string& Caption, TPixel Color,
                      const TFrameState& State) {
  const TMetrics& m = State.Metrics;
  const auto held = CaptionFont(m);
  const TFontFace& font = *held;
  TRect bar = CaptionBarRect(Surface.Width(), m);
  int left = bar.Left + m.CaptionTextIndent;
  TCaptionBox first = State.Dialog      ? TCaptionBox::Close
                      : State.Minimized ? TCaptionBox::Maximize
                                        : TCaptionBox::Minimize;
  int right = CaptionBoxRect(Surface.Width(), first, m).Left - m.BorderWidth;
  if (right <= left || Caption.empty()) return;
  TRect clip = Intersect(bar, TRect{left, bar.Top, right, bar.Bottom});
  int top = bar.Top + (m.CaptionHeight - font.TextHeight()) / 2;
  int room = right - left;
  if (font.TextWidth(Caption) <= room) {
    font.DrawText(Surface, clip, left, top, Caption, Color);
    return;
  }
  static constexpr const char* ellipsis = "...";
  int ellipsisWidth = font.TextWidth(ellipsis);
  if (room < ellipsisWidth) return;
  int kept = font.CharsThatFit(Caption, room - ellipsisWidth);
  std::string shown = Caption.substr(0, size_t(kept));
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  font.DrawText(Surface, clip, left, top, shown + ellipsis, Color);
}

TGlyph GlyphOf(TCaptionBox Box, const TFrameState& State) {
  switch (Box) {
    case TCaptionBox::Minimize:
      return TGlyph::Minimize;
    case TCaptionBox::Maximize:
      // The middle box leads back from both the maximised and the minimised state.
      return State.Maximized || State.Minimized ? TGlyph::Restore : TGlyph::Maximize;
    default:
      return TGlyph::Close;
  }
}

void PaintCaptionBoxes(TSurface& Surface, const TFrameState& State, TPixel Bar, TPixel Text) {
  TRect bar = CaptionBarRect(Surface.Width(), State.Metrics);
  for (TCaptionBox kind : {TCaptionBox::Minimize, TCaptionBox::Maximize, TCaptionBox::Close}) {
    if (State.Dialog && kind != TCaptionBox::Close) continue;
    // A box left out keeps its place as bar; the others do not move up.
    if (State.Minimized && kind == TCaptionBox::Minimize) continue;
    TRect box = CaptionBoxRect(Surface.Width(), kind, State.Metrics);
    // Pressed wins over hot, and the -1 that stands for no box matches none of the kinds.
    bool pressed = State.PressedBox == int(kind), hot = !pressed && State.HotBox == int(kind);
    bool close = kind == TCaptionBox::Close;
    TPixel background = Bar, glyph = Text;
    if (close && (pressed || hot)) {
      background = pressed ? ClosePressedColor : CloseHotColor;
      glyph = GlyphOnRedColor;
    } else if (pressed || hot) {
      // The highlight leans towards the text colour, so it shows on light and dark bars alike;
      // pressed goes twice as far as hot.
      background = MixPixels(Bar, Text, pressed ? 96 : 48);
    }
    Raster::FillRect(Surface, bar, box, background);
    // The glyph gets the box's own background, since the restore glyph fills part of itself with
    // it.
    PaintGlyph(Surface, bar, box, GlyphOf(kind, State), State.Metrics, glyph, background);
  }
}

// The window's small icon at the left of the caption bar, scaled to the small icon size when it
// has another; pixels at least half transparent are left out.
void PaintCaptionIcon(TSurface& Surface, const TSurface& Icon, const TMetrics& M) {
  const int Size = M.SmallIconSize;
  if (Icon.IsEmpty()) return;
  TRect bar = CaptionBarRect(Surface.Width(), M);
  // Centred in the indent kept before the text: (20 - 16) / 2 = 2 pixels into the bar at 96 pixels
  // per inch.
  int left = bar.Left + (M.CaptionTextIndent - Size) / 2;
  int top = bar.Top + (bar.Height() - Size) / 2;
  TRect clip = Intersect(bar, Surface.BoundsRect());
  for (int y = 0; y < Size; ++y) {
    if (top + y < clip.Top || top + y >= clip.Bottom) continue;
    // Takes the nearest source row without smoothing: a 32-pixel icon drawn at 16 uses every
    // second row and column. As y stays below Size, the index stays below the icon's height.
    const TPixel* source = Icon.Row(y * Icon.Height() / Size);
    TPixel* row = Surface.Row(top + y);
    for (int x = 0; x < Size; ++x) {
      TPixel pixel = source[x * Icon.Width() / Size];
      // Pixels are either copied whole or skipped, never blended with the bar.
      if (left + x >= clip.Left && left + x < clip.Right && (pixel >> 24) >= 0x80)
        row[left + x] = pixel;
    }
  }
}

}  // namespace

void PaintFrame(TSurface& Surface, const std::string& Caption, const TFrameState& State) {
  if (Surface.IsEmpty()) return;
  int width = Surface.Width(), height = Surface.Height();
  TRect all = Surface.BoundsRect();
  TPixel bar = ColorToPixel(State.Active ? clActiveCaption : clInactiveCaption);
  TPixel text = ColorToPixel(State.Active ? clCaptionText : clInactiveCaptionText);
  TRect client = ClientRectInWindow(width, height, State.Metrics);
  // A window too small for a client area is all frame. Otherwise four strips are filled around the
  // client rectangle, the side ones only between its top and bottom, so its pixels are not
  // touched.
  if (client.IsEmpty()) {
    Raster::FillRect(Surface, all, all, bar);
  } else {
    Raster::FillRect(Surface, all, TRect{0, 0, width, client.Top}, bar);
    Raster::FillRect(Surface, all, TRect{0, client.Bottom, width, height}, bar);
    Raster::FillRect(Surface, all, TRect{0, client.Top, client.Left, client.Bottom}, bar);
    Raster::FillRect(Surface, all, TRect{client.Right, client.Top, width, client.Bottom}, bar);
  }
  // Drawn after the fills, which would otherwise cover it.
  Raster::FrameRect(Surface, all, all, Darken(bar));
  if (State.Icon) PaintCaptionIcon(Surface, *State.Icon, State.Metrics);
  PaintCaptionText(Surface, Caption, text, State);
  PaintCaptionBoxes(Surface, State, bar, text);
}

// Within this function Bounds is the button's rectangle and hides the helper of that name used
// above.
void PaintButton(TSurface& Surface, const TRect& Clip, const TRect& Bounds,
                 const std::string& Caption, const TFontFace& Font, TPixel TextColor,
                 const TButtonState& State) {
  TRect clip = Intersect(Intersect(Clip, Surface.BoundsRect()), Bounds);
  if (clip.IsEmpty()) return;
  TPixel face = ColorToPixel(clBtnFace), shadow = ColorToPixel(clBtnShadow);
  TPixel accent = ColorToPixel(clHighlight);
  bool marked = State.Enabled && (State.Hot || State.Default || State.Focused);
  // Disabled is tested first, so such a button gets the faint border even when it is hot, default
  // or focused.
  TPixel border = !State.Enabled ? MixPixels(face, shadow, 128) : marked ? accent : shadow;
  TPixel fill = face;
  if (State.Pressed)
    fill = MixPixels(face, shadow, 96);
  else if (State.Hot && State.Enabled)
    fill = MixPixels(face, accent, 32);

  Raster::FillRect(Surface, clip, Bounds, fill);
  Raster::FrameRect(Surface, clip, Bounds, border);
  int borderWidth = 1;
  if (State.Default && State.Enabled)
    Raster::FrameRect(Surface, clip, Inset(Bounds, borderWidth++), border);

  int shift = State.Pressed ? 1 : 0;
  // Worked in 64 bits because the edges may be extreme. A caption wider than the button gives a
  // start left of it, and the clip then trims both ends.
  int64_t textX = Bounds.Left + (int64_t(Bounds.Right) - Bounds.Left - Font.TextWidth(Caption)) / 2;
  int64_t textY = Bounds.Top + (int64_t(Bounds.Bottom) - Bounds.Top - Font.TextHeight()) / 2;
  TPixel textColor = State.Enabled ? TextColor : ColorToPixel(clGrayText);
  Font.DrawText(Surface, Intersect(clip, Inset(Bounds, borderWidth)), ClampToInt(textX + shift),
                ClampToInt(textY + shift), Caption, textColor);
  // Drawn last, over the text, and unlike the caption it does not shift when the button is
  // pressed.
  if (State.Focused) DottedFrame(Surface, clip, Inset(Bounds, FocusInset), TextColor);
}

}  // namespace Look
