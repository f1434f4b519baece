#pragma once
// A metafile as plain data: the records of a WMF or EMF file, read and checked, in one form
// for both formats. Coordinates stay logical, as the file gives them; the player in graphics
// maps them to pixels. Object creation records name the slot of the object table they fill
// (for WMF the reader assigns the slot the way a player of the file must: the lowest free
// one), so every index here is already known to lie inside the table.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "pixels/Surface.h"

enum class TMetafileKind { Wmf, PlaceableWmf, Emf };

struct TMetaPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// As the file stores it; which edges are inside depends on the record.
struct TMetaRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct TMetaXform {
  float M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;
};

// The value a COLORREF holds: 0x00BBGGRR.
using TColorRef = uint32_t;

struct TMetaPen {
  uint32_t Style = 0;  // PS_* style, end cap, join and type bits as stored
  int32_t Width = 0;   // logical units; 0 is one pixel whatever the mapping
  TColorRef Color = 0;
  bool Extended = false;            // made by EMR_EXTCREATEPEN (caps and joins as stated)
  std::vector<uint32_t> UserStyle;  // PS_USERSTYLE dash and gap lengths
};

struct TMetaBrush {
  uint32_t Style = 0;  // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2, BS_PATTERN 3, BS_DIBPATTERN 5/6
  TColorRef Color = 0;
  uint32_t Hatch = 0;   // HS_* for hatched brushes
  int32_t Bitmap = -1;  // index into TMetafileRecords::Bitmaps for pattern brushes
};

struct TMetaFont {
  int32_t Height = 0;  // logical units: < 0 the em height, > 0 the cell height, 0 a default
  int32_t Width = 0;
  int32_t Escapement = 0;  // tenths of a degree
  int32_t Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  uint8_t Charset = 0;
  std::string FaceName;
};

// One text output. The text is Windows-1252 bytes whatever the file stored; characters that
// code page cannot show are '?'.
struct TMetaText {
  TMetaPoint Reference;
  uint32_t Options = 0;  // ETO_OPAQUE 2, ETO_CLIPPED 4
  TMetaRect Rect;        // the opaque or clipping rectangle, when Options ask for one
  std::string Text;
  std::vector<int32_t> Advances;  // logical units per character; empty: the font's own
};

namespace Meta {

enum class TModeKind : uint8_t {
  MapMode,
  BkMode,
  PolyFillMode,
  TextAlign,
  Rop2,
  StretchMode,
  ArcDirection,
};

struct TSetMode {
  TModeKind Kind;
  int32_t Value;
};
struct TSetColor {
  bool Background;  // else the text colour
  TColorRef Color;
};
struct TSetOrigin {
  bool Viewport;  // else the window
  bool Offset;    // adds to the origin instead of setting it
  TMetaPoint Value;
};
struct TSetExtent {
  bool Viewport;
  TMetaPoint Value;
};
struct TScaleExtent {
  bool Viewport;
  int32_t XNum, XDenom, YNum, YDenom;
};
struct TSetBrushOrigin {
  TMetaPoint Value;
};
struct TSetMiterLimit {
  float Value;
};
struct TWorldTransform {
  uint32_t Mode;  // 0 set; MWT_IDENTITY 1, MWT_LEFTMULTIPLY 2, MWT_RIGHTMULTIPLY 3, MWT_SET 4
  TMetaXform Xform;
};
struct TSaveDc {};
struct TRestoreDc {
  int32_t Which;  // < 0 relative to the last save, > 0 the absolute save number
};

enum class TObjectKind : uint8_t { Pen, Brush, Font, Other };
struct TCreateObject {
  uint32_t Slot;
  TObjectKind Kind;
  uint32_t Index;  // into Pens, Brushes or Fonts; unused for Other
};
struct TSelectObject {
  uint32_t Slot;  // a stock object's number when Stock
  bool Stock;
};
struct TDeleteObject {
  uint32_t Slot;
};

struct TMoveTo {
  TMetaPoint Point;
};
struct TLineTo {
  TMetaPoint Point;
};

enum class TPolyKind : uint8_t {
  Polygon,
  Polyline,
  PolylineTo,
  PolyBezier,
  PolyBezierTo,
  PolyPolygon,
  PolyPolyline,
};
// Points [FirstPoint, FirstPoint + PointCount) of TMetafileRecords::Points; for the poly-poly
// kinds the figures' point counts are [FirstCount, FirstCount + Figures) of Counts, and they
// add up to PointCount.
struct TPoly {
  TPolyKind Kind;
  uint32_t FirstPoint, PointCount;
  uint32_t FirstCount, Figures;
};

enum class TShapeKind : uint8_t { Rectangle, RoundRect, Ellipse, Arc, ArcTo, Chord, Pie };
// Box is the bounding rectangle as passed to the call. RoundRect: Start holds the corner
// ellipse's width and height. Arcs: Start and End are the radial points.
struct TShape {
  TShapeKind Kind;
  TMetaRect Box;
  TMetaPoint Start, End;
};
struct TAngleArc {
  TMetaPoint Center;
  uint32_t Radius;
  float StartAngle, SweepAngle;  // degrees
};

struct TSetPixel {
  TMetaPoint Point;
  TColorRef Color;
};

enum class TPathKind : uint8_t {
  Begin,
  End,
  CloseFigure,
  Fill,
  Stroke,
  StrokeAndFill,
  Abort,
  SelectClip,  // the path becomes the clip, combined by Mode as for TSelectClip
};
struct TPathOp {
  TPathKind Kind;
  uint32_t Mode = 0;
};

enum class TClipKind : uint8_t { Intersect, Exclude };
struct TClipRect {
  TClipKind Kind;
  TMetaRect Rect;  // logical; right and bottom outside
};
// A region given in device units of the recording device (EMR_EXTSELECTCLIPRGN): RGN_AND 1,
// RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5; no rectangles with RGN_COPY resets the clip.
struct TSelectClip {
  uint32_t Mode;
  uint32_t FirstRect, RectCount;  // into ClipRects
};

struct TText {
  uint32_t Index;  // into Texts
};

// A block transfer. Dest is x, y, width, height in logical units; Source likewise in pixels
// of Bitmap (-1: none, the raster operation uses only the brush and the destination). With
// SourceFromBottom the source y counts from the bottom row of the bitmap, as DIB calls do.
struct TBlit {
  TMetaRect Dest;
  TMetaRect Source;
  uint32_t Rop;
  int32_t Bitmap;
  bool SourceFromBottom;
};

}  // namespace Meta

using TMetaRecord =
    std::variant<Meta::TSetMode, Meta::TSetColor, Meta::TSetOrigin, Meta::TSetExtent,
                 Meta::TScaleExtent, Meta::TSetBrushOrigin, Meta::TSetMiterLimit,
                 Meta::TWorldTransform, Meta::TSaveDc, Meta::TRestoreDc, Meta::TCreateObject,
                 Meta::TSelectObject, Meta::TDeleteObject, Meta::TMoveTo, Meta::TLineTo,
                 Meta::TPoly, Meta::TShape, Meta::TAngleArc, Meta::TSetPixel, Meta::TPathOp,
                 Meta::TClipRect, Meta::TSelectClip, Meta::TText, Meta::TBlit>;

// What the header says about the picture's size.
struct TMetafileFrame {
  // Placeable WMF: the bounding box in logical units and their number per inch. Plain WMF:
  // the window the file sets up (its first window extent, at the window origin of the time),
  // or, without one, the box the coordinates of its records span; UnitsPerInch 0.
  TMetaRect Box;
  uint32_t UnitsPerInch = 0;
  // EMF: the frame in 0.01 mm (Box is then the bounds in device pixels), and the size of the
  // recording device in pixels and in micrometres.
  TMetaRect Frame;
  TMetaPoint DevicePixels;
  TMetaPoint DeviceMicrometres;
};

struct TMetafileRecords {
  TMetafileKind Kind = TMetafileKind::Wmf;
  TMetafileFrame Frame;
  uint32_t ObjectSlots = 0;  // the object table's size; EMF slot 0 is reserved
  std::vector<TMetaRecord> Records;
  std::vector<TMetaPoint> Points;
  std::vector<uint32_t> Counts;
  std::vector<TMetaRect> ClipRects;
  std::vector<TMetaPen> Pens;
  std::vector<TMetaBrush> Brushes;
  std::vector<TMetaFont> Fonts;
  std::vector<TMetaText> Texts;
  std::vector<TSurface> Bitmaps;
};

// The limits a reader keeps to whatever the file says.
struct TMetafileLimits {
  // All embedded bitmaps together, in pixels; a file asking for more is not valid.
  uint64_t MaxBitmapPixels = uint64_t(1) << 28;
};
