#include "forms/Look.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "graphics/Color.h"
#include "graphics/Raster.h"

namespace Look {
namespace {

constexpr int CaptionGlyphSize = 9;  // the minimise, maximise and close glyphs are 9 by 9
constexpr int FocusInset = 3;
constexpr TPixel CloseHotColor = PixelRGB(232, 17, 35);
constexpr TPixel ClosePressedColor = PixelRGB(241, 112, 122);
constexpr TPixel GlyphOnRedColor = PixelRGB(255, 255, 255);

int ClampToInt(int64_t Value) { return int(std::clamp<int64_t>(Value, INT_MIN, INT_MAX)); }

// R shrunk by Amount on every side, without overflowing at extreme coordinates.
TRect Inset(const TRect& R, int Amount) {
  return TRect{ClampToInt(int64_t(R.Left) + Amount), ClampToInt(int64_t(R.Top) + Amount),
               ClampToInt(int64_t(R.Right) - Amount), ClampToInt(int64_t(R.Bottom) - Amount)};
}

// The ring inside R drawn every other pixel, starting at its top-left corner.
void DottedFrame(TSurface& Surface, const TRect& Clip, const TRect& R, TPixel Color) {
  if (R.IsEmpty()) return;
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
    result |= TPixel((a * (255 - Weight) + b * Weight + 127) / 255) << shift;
  }
  return result;
}

TPixel Darken(TPixel Color) { return MixPixels(Color, PixelRGB(0, 0, 0), 64); }

}  // namespace

TRect ClientRectInWindow(int OuterWidth, int OuterHeight) {
  int top = BorderWidth + CaptionHeight;
  return TRect{BorderWidth, top, std::max(BorderWidth, OuterWidth - BorderWidth),
               std::max(top, OuterHeight - BorderWidth)};
}

TRect CaptionBarRect(int OuterWidth) {
  return TRect{BorderWidth, BorderWidth, std::max(BorderWidth, OuterWidth - BorderWidth),
               BorderWidth + CaptionHeight};
}

TRect CaptionBoxRect(int OuterWidth, TCaptionBox Box) {
  int fromRight = int(TCaptionBox::Close) - int(Box);
  int right = OuterWidth - BorderWidth - fromRight * CaptionBoxWidth;
  return TRect{right - CaptionBoxWidth, BorderWidth, right, BorderWidth + CaptionHeight};
}

namespace {

// Sizing zones: each border, with the corner zones reaching CornerSize along both edges.
THitArea HitTestBorder(int Width, int Height, TPoint P) {
  bool left = P.X < BorderWidth, right = P.X >= Width - BorderWidth;
  bool top = P.Y < BorderWidth, bottom = P.Y >= Height - BorderWidth;
  if (left || right) {
    if (P.Y < CornerSize) return left ? THitArea::TopLeft : THitArea::TopRight;
    if (P.Y >= Height - CornerSize) return left ? THitArea::BottomLeft : THitArea::BottomRight;
    return left ? THitArea::Left : THitArea::Right;
  }
  if (top || bottom) {
    if (P.X < CornerSize) return top ? THitArea::TopLeft : THitArea::BottomLeft;
    if (P.X >= Width - CornerSize) return top ? THitArea::TopRight : THitArea::BottomRight;
    return top ? THitArea::Top : THitArea::Bottom;
  }
  return THitArea::Nowhere;
}

}  // namespace

THitArea HitTestFrame(int OuterWidth, int OuterHeight, TPoint P, bool Dialog) {
  if (!TRect{0, 0, OuterWidth, OuterHeight}.Contains(P)) return THitArea::Nowhere;
  THitArea border = HitTestBorder(OuterWidth, OuterHeight, P);
  if (border != THitArea::Nowhere) return Dialog ? THitArea::Client : border;
  TRect bar = CaptionBarRect(OuterWidth);
  if (bar.Contains(P)) {
    static constexpr THitArea boxAreas[] = {THitArea::MinimizeBox, THitArea::MaximizeBox,
                                            THitArea::CloseBox};
    for (TCaptionBox box : {TCaptionBox::Minimize, TCaptionBox::Maximize, TCaptionBox::Close})
      if ((!Dialog || box == TCaptionBox::Close) && CaptionBoxRect(OuterWidth, box).Contains(P))
        return boxAreas[int(box)];
    return THitArea::Caption;
  }
  if (ClientRectInWindow(OuterWidth, OuterHeight).Contains(P)) return THitArea::Client;
  return THitArea::Nowhere;
}

const TFontFace& CaptionFont() {
  static const std::shared_ptr<TFontFace> font =
      TFontFace::Get(TFontSpec{"Liberation Sans", -12, true});
  return *font;
}

namespace {

// The caption, cut short with "..." where it would run into the boxes.
void PaintCaptionText(TSurface& Surface, const std::string& Caption, TPixel Color, bool Dialog) {
  const TFontFace& font = CaptionFont();
  TRect bar = CaptionBarRect(Surface.Width());
  int left = bar.Left + CaptionTextIndent;
  TCaptionBox first = Dialog ? TCaptionBox::Close : TCaptionBox::Minimize;
  int right = CaptionBoxRect(Surface.Width(), first).Left - BorderWidth;
  if (right <= left || Caption.empty()) return;
  TRect clip = Intersect(bar, TRect{left, bar.Top, right, bar.Bottom});
  int top = bar.Top + (CaptionHeight - font.TextHeight()) / 2;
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

void PaintBoxGlyph(TSurface& Surface, const TRect& Clip, const TRect& Box, TCaptionBox Kind,
                   bool Maximized, TPixel Color, TPixel Background) {
  int x = Box.Left + (CaptionBoxWidth - CaptionGlyphSize) / 2;
  int y = Box.Top + (CaptionHeight - CaptionGlyphSize) / 2;
  constexpr int n = CaptionGlyphSize;
  if (Kind == TCaptionBox::Minimize) {
    Raster::FillRect(Surface, Clip, Bounds(x, y + n / 2, n, 1), Color);
  } else if (Kind == TCaptionBox::Maximize && !Maximized) {
    Raster::FrameRect(Surface, Clip, Bounds(x, y, n, n), Color);
  } else if (Kind == TCaptionBox::Maximize) {
    // Restore: a square behind another, down and to the left of it.
    Raster::FrameRect(Surface, Clip, Bounds(x + 2, y, n - 2, n - 2), Color);
    Raster::FillRect(Surface, Clip, Bounds(x, y + 2, n - 2, n - 2), Background);
    Raster::FrameRect(Surface, Clip, Bounds(x, y + 2, n - 2, n - 2), Color);
  } else {
    for (int k = 0; k < n; ++k) {
      Raster::FillRect(Surface, Clip, Bounds(x + k, y + k, 1, 1), Color);
      Raster::FillRect(Surface, Clip, Bounds(x + n - 1 - k, y + k, 1, 1), Color);
    }
  }
}

void PaintCaptionBoxes(TSurface& Surface, const TFrameState& State, TPixel Bar, TPixel Text) {
  TRect bar = CaptionBarRect(Surface.Width());
  for (TCaptionBox kind : {TCaptionBox::Minimize, TCaptionBox::Maximize, TCaptionBox::Close}) {
    if (State.Dialog && kind != TCaptionBox::Close) continue;
    TRect box = CaptionBoxRect(Surface.Width(), kind);
    bool pressed = State.PressedBox == int(kind), hot = !pressed && State.HotBox == int(kind);
    bool close = kind == TCaptionBox::Close;
    TPixel background = Bar, glyph = Text;
    if (close && (pressed || hot)) {
      background = pressed ? ClosePressedColor : CloseHotColor;
      glyph = GlyphOnRedColor;
    } else if (pressed || hot) {
      background = MixPixels(Bar, Text, pressed ? 96 : 48);
    }
    Raster::FillRect(Surface, bar, box, background);
    PaintBoxGlyph(Surface, bar, box, kind, State.Maximized, glyph, background);
  }
}

}  // namespace

// The window's icon shrunk to 16 by 16 at the left of the caption bar; pixels at least half
// transparent are left out.
void PaintCaptionIcon(TSurface& Surface, const TSurface& Icon) {
  constexpr int Size = 16;
  if (Icon.IsEmpty()) return;
  TRect bar = CaptionBarRect(Surface.Width());
  int left = bar.Left + (CaptionTextIndent - Size) / 2;
  int top = bar.Top + (bar.Height() - Size) / 2;
  TRect clip = Intersect(bar, Surface.BoundsRect());
  for (int y = 0; y < Size; ++y) {
    if (top + y < clip.Top || top + y >= clip.Bottom) continue;
    const TPixel* source = Icon.Row(y * Icon.Height() / Size);
    TPixel* row = Surface.Row(top + y);
    for (int x = 0; x < Size; ++x) {
      TPixel pixel = source[x * Icon.Width() / Size];
      if (left + x >= clip.Left && left + x < clip.Right && (pixel >> 24) >= 0x80)
        row[left + x] = pixel;
    }
  }
}

void PaintFrame(TSurface& Surface, const std::string& Caption, const TFrameState& State) {
  if (Surface.IsEmpty()) return;
  int width = Surface.Width(), height = Surface.Height();
  TRect all = Surface.BoundsRect();
  TPixel bar = ColorToPixel(State.Active ? clActiveCaption : clInactiveCaption);
  TPixel text = ColorToPixel(State.Active ? clCaptionText : clInactiveCaptionText);
  TRect client = ClientRectInWindow(width, height);
  if (client.IsEmpty()) {
    Raster::FillRect(Surface, all, all, bar);
  } else {
    Raster::FillRect(Surface, all, TRect{0, 0, width, client.Top}, bar);
    Raster::FillRect(Surface, all, TRect{0, client.Bottom, width, height}, bar);
    Raster::FillRect(Surface, all, TRect{0, client.Top, client.Left, client.Bottom}, bar);
    Raster::FillRect(Surface, all, TRect{client.Right, client.Top, width, client.Bottom}, bar);
  }
  Raster::FrameRect(Surface, all, all, Darken(bar));
  if (State.Icon) PaintCaptionIcon(Surface, *State.Icon);
  PaintCaptionText(Surface, Caption, text, State.Dialog);
  PaintCaptionBoxes(Surface, State, bar, text);
}

void PaintButton(TSurface& Surface, const TRect& Clip, const TRect& Bounds,
                 const std::string& Caption, const TFontFace& Font, TPixel TextColor,
                 const TButtonState& State) {
  TRect clip = Intersect(Intersect(Clip, Surface.BoundsRect()), Bounds);
  if (clip.IsEmpty()) return;
  TPixel face = ColorToPixel(clBtnFace), shadow = ColorToPixel(clBtnShadow);
  TPixel accent = ColorToPixel(clHighlight);
  bool marked = State.Enabled && (State.Hot || State.Default || State.Focused);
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
  int64_t textX = Bounds.Left + (int64_t(Bounds.Right) - Bounds.Left - Font.TextWidth(Caption)) / 2;
  int64_t textY = Bounds.Top + (int64_t(Bounds.Bottom) - Bounds.Top - Font.TextHeight()) / 2;
  TPixel textColor = State.Enabled ? TextColor : ColorToPixel(clGrayText);
  Font.DrawText(Surface, Intersect(clip, Inset(Bounds, borderWidth)), ClampToInt(textX + shift),
                ClampToInt(textY + shift), Caption, textColor);
  if (State.Focused) DottedFrame(Surface, clip, Inset(Bounds, FocusInset), TextColor);
}

}  // namespace Look
