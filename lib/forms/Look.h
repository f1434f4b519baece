#pragma once
// The library's drawn look: window frames, push buttons and the stop icon, painted straight
// onto surfaces with the system colours as they are at the time of the paint. Pure drawing
// and geometry at a density given as metrics (by default the screen's); nothing here knows
// about windows or controls.
#include <memory>
#include <string>

#include "graphics/FontEngine.h"
#include "objects/Rect.h"
#include "pixels/Surface.h"
#include "platform/Platform.h"

namespace Look {

// The frame's metrics at 96 pixels per inch; other densities scale them (see TMetrics).
inline constexpr int BorderWidth = 4;
inline constexpr int CaptionHeight = 19;
inline constexpr int CaptionBoxWidth = 27;
inline constexpr int CornerSize = 16;  // how far the corner sizing zones reach along each edge
inline constexpr int CaptionTextIndent = 20;  // room for a 16 by 16 icon and its gaps
inline constexpr int StopIconSize = 32;
inline constexpr int MinimizedWidth = 160;  // a minimised window's caption strip

// The frame's metrics at one density: those above times pixels per inch / 96, rounded.
struct TMetrics {
  int PixelsPerInch = 96;
  int BorderWidth = Look::BorderWidth;
  int CaptionHeight = Look::CaptionHeight;
  int CaptionBoxWidth = Look::CaptionBoxWidth;
  int CornerSize = Look::CornerSize;
  int CaptionTextIndent = Look::CaptionTextIndent;
  int SmallIconSize = 16;
  int CaptionGlyphSize = 9;  // the minimise, maximise and close glyphs
  int GlyphStroke = 1;       // their lines' width
  int CaptionFontEm = 12;
  friend bool operator==(const TMetrics&, const TMetrics&) = default;
};

// The metrics at PixelsPerInch, kept within 48 to 960.
TMetrics MetricsFor(int PixelsPerInch);
// The metrics at the screen's density (96 when no backend is in place).
const TMetrics& ScreenMetrics();

// The client area of a window of that outer size, in window coordinates: {4, 23, W-4, H-4}
// at 96 pixels per inch, never inverted, so empty when the window is too small to have one.
TRect ClientRectInWindow(int OuterWidth, int OuterHeight, const TMetrics& M = ScreenMetrics());
// The outer size less the client size: both borders across, borders and caption down.
TPoint FrameSize(const TMetrics& M = ScreenMetrics());

// The caption bar, between the borders, in window coordinates.
TRect CaptionBarRect(int OuterWidth, const TMetrics& M = ScreenMetrics());

enum class TCaptionBox { Minimize, Maximize, Close };
// A box in window coordinates: right-aligned in the caption bar, the close box rightmost.
TRect CaptionBoxRect(int OuterWidth, TCaptionBox Box, const TMetrics& M = ScreenMetrics());
// Where the small icon sits, at the left of the caption bar: the place that opens the window
// menu.
TRect CaptionIconRect(int OuterWidth, const TMetrics& M = ScreenMetrics());

// The outer size of a minimised window where the library minimises windows itself: a caption
// bar and its border only, MinimizedWidth pixels wide at 96 pixels per inch.
TPoint MinimizedSize(const TMetrics& M = ScreenMetrics());

// The glyphs of the caption boxes, which the window menu shows too.
enum class TGlyph { Minimize, Maximize, Restore, Close };
// Glyph centred in Box at the metrics' glyph size, over Background, clipped to Clip.
void PaintGlyph(TSurface& Surface, const TRect& Clip, const TRect& Box, TGlyph Glyph,
                const TMetrics& M, TPixel Color, TPixel Background);

struct TFrameState {
  bool Active = true;
  bool Maximized = false;
  int HotBox = -1;  // a TCaptionBox as int, or -1
  int PressedBox = -1;
  // Drawn at the small icon size before the caption text, scaled when it has another size.
  const TSurface* Icon = nullptr;
  bool Dialog = false;  // a fixed frame with a close box only
  // A minimised window's caption strip: the maximise box's place holds the restore box and
  // the minimise box's place is caption.
  bool Minimized = false;
  TMetrics Metrics = ScreenMetrics();
};

// Paints the whole non-client area of a window whose outer surface is Surface: border, caption
// bar with Caption in the caption font, and the three boxes. The client area is left as it is.
void PaintFrame(TSurface& Surface, const std::string& Caption, const TFrameState& State);

// Which part of a window of that outer size lies under P (window coordinates).
// A dialog's frame neither sizes nor has minimise and maximise boxes: there its border
// answers Client and the boxes' places Caption.
THitArea HitTestFrame(int OuterWidth, int OuterHeight, TPoint P, bool Dialog = false,
                      const TMetrics& M = ScreenMetrics());
// The same for a minimised window's strip: its restore box answers MaximizeBox, and its
// border, which sizes nothing, Caption.
THitArea HitTestMinimized(int OuterWidth, int OuterHeight, TPoint P,
                          const TMetrics& M = ScreenMetrics());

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

// Liberation Sans, bold, 12-pixel em at 96 pixels per inch: the caption text font. Hold it
// while drawing with it: the font cache may let a face go that nothing else holds.
std::shared_ptr<const TFontFace> CaptionFont(const TMetrics& M = ScreenMetrics());
// The same face and size, not bold: the small-caption font, which menus use.
std::shared_ptr<const TFontFace> SmallCaptionFont(const TMetrics& M = ScreenMetrics());

}  // namespace Look
