#pragma once
// The library's drawn look: window frames, push buttons and the stop icon, painted straight
// onto surfaces with the system colours as they are at the time of the paint. Pure drawing
// and geometry; nothing here knows about windows or controls.
#include <string>

#include "graphics/FontEngine.h"
#include "graphics/Surface.h"
#include "objects/Rect.h"
#include "platform/Platform.h"

namespace Look {

inline constexpr int BorderWidth = 4;
inline constexpr int CaptionHeight = 19;
inline constexpr int CaptionBoxWidth = 27;
inline constexpr int CornerSize = 16;  // how far the corner sizing zones reach along each edge
inline constexpr int CaptionTextIndent = 20;  // room for a 16 by 16 icon and its gaps
inline constexpr int StopIconSize = 32;

// The client area of a window of that outer size, in window coordinates: {4, 23, W-4, H-4},
// never inverted, so empty when the window is too small to have one.
TRect ClientRectInWindow(int OuterWidth, int OuterHeight);

// The caption bar, between the borders, in window coordinates.
TRect CaptionBarRect(int OuterWidth);

enum class TCaptionBox { Minimize, Maximize, Close };
// A box in window coordinates: right-aligned in the caption bar, the close box rightmost.
TRect CaptionBoxRect(int OuterWidth, TCaptionBox Box);

struct TFrameState {
  bool Active = true;
  bool Maximized = false;
  int HotBox = -1;  // a TCaptionBox as int, or -1
  int PressedBox = -1;
  const TSurface* Icon = nullptr;  // drawn at 16 by 16 before the caption text
  bool Dialog = false;             // a fixed frame with a close box only
};

// Paints the whole non-client area of a window whose outer surface is Surface: border, caption
// bar with Caption in the caption font, and the three boxes. The client area is left as it is.
void PaintFrame(TSurface& Surface, const std::string& Caption, const TFrameState& State);

// Which part of a window of that outer size lies under P (window coordinates).
// A dialog's frame neither sizes nor has minimise and maximise boxes: there its border
// answers Client and the boxes' places Caption.
THitArea HitTestFrame(int OuterWidth, int OuterHeight, TPoint P, bool Dialog = false);

struct TButtonState {
  bool Pressed = false;
  bool Focused = false;
  bool Enabled = true;
  bool Default = false;
  bool Hot = false;
};

// A push button filling Bounds (surface coordinates) with Caption centred in Font, clipped to
// Clip. A disabled button shows its caption in the grey-text colour instead of TextColor.
void PaintButton(TSurface& Surface, const TRect& Clip, const TRect& Bounds,
                 const std::string& Caption, const TFontFace& Font, TPixel TextColor,
                 const TButtonState& State);

// The 32 by 32 stop icon (a red disc with a white cross), top-left at (X, Y), clipped to Clip.
void PaintStopIcon(TSurface& Surface, const TRect& Clip, int X, int Y);

// Liberation Sans, bold, 12-pixel em: the caption text font.
const TFontFace& CaptionFont();

}  // namespace Look
