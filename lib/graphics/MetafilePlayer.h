#pragma once
// Plays a metafile's records onto a surface, as the platform's device context would: the
// mapping from logical units to pixels, the selected pen, brush and font, the clip, the
// current position and the path. Drawing is aliased throughout (see RasterPolygon.h and
// RasterLine.h for which pixels a figure covers); text goes through the library's fonts.
#include <memory>
#include <vector>

#include "graphics/ClipRegion.h"
#include "graphics/FontEngine.h"
#include "graphics/Geometry.h"
#include "graphics/PendingFill.h"
#include "graphics/RasterLine.h"
#include "graphics/RasterPolygon.h"
#include "graphics/RasterStroke.h"
#include "imaging/MetafileRecords.h"

// How the picture lands on the surface.
struct TMetafileTarget {
  TSurface* Surface = nullptr;
  TRect Clip;  // surface coordinates, within the surface
  // Device units (WMF: surface pixels; EMF: pixels of the recording device) to surface.
  TAffine Output;
  // For the metric map modes: device units per millimetre.
  TPointF UnitsPerMillimetre{96 / 25.4, 96 / 25.4};
  // WMF: the mapping the picture starts with (its frame onto the destination).
  int MapMode = 1;
  TPointF WindowOrigin{0, 0}, WindowExtent{1, 1}, ViewportOrigin{0, 0}, ViewportExtent{1, 1};
  // Whether the last opaque solid fill may be held back until the next record shows what of it
  // stays visible (see PendingFill.h); the picture is the same either way.
  bool HoldFills = true;
};

// Where a picture of these records lands when drawn into Dest (surface coordinates): the
// mapping only; the caller gives the surface and the clip.
TMetafileTarget MetafileTargetFor(const TMetafileRecords& Records, const TRect& Dest);

class TMetafilePlayer {
 public:
  TMetafilePlayer(const TMetafileRecords& Records, const TMetafileTarget& Target);
  ~TMetafilePlayer();
  void Play();
  // Play one record at a time, for a caller that looks at the surface between them: the
  // records in their order, then Finish, which writes what is still held back. Play is
  // the same as all of them and Finish.
  void PlayRecord(const TMetaRecord& Record);
  void Finish();

  // One overload per record; std::visit picks them.
  void operator()(const Meta::TSetMode& R);
  void operator()(const Meta::TSetColor& R);
  void operator()(const Meta::TSetOrigin& R);
  void operator()(const Meta::TSetExtent& R);
  void operator()(const Meta::TScaleExtent& R);
  void operator()(const Meta::TSetBrushOrigin& R);
  void operator()(const Meta::TSetMiterLimit& R);
  void operator()(const Meta::TWorldTransform& R);
  void operator()(const Meta::TSaveDc& R);
  void operator()(const Meta::TRestoreDc& R);
  void operator()(const Meta::TCreateObject& R);
  void operator()(const Meta::TSelectObject& R);
  void operator()(const Meta::TDeleteObject& R);
  void operator()(const Meta::TMoveTo& R);
  void operator()(const Meta::TLineTo& R);
  void operator()(const Meta::TPoly& R);
  void operator()(const Meta::TShape& R);
  void operator()(const Meta::TAngleArc& R);
  void operator()(const Meta::TSetPixel& R);
  void operator()(const Meta::TPathOp& R);
  void operator()(const Meta::TClipRect& R);
  void operator()(const Meta::TSelectClip& R);
  void operator()(const Meta::TText& R);
  void operator()(const Meta::TBlit& R);

  struct TState;
  struct TPath;

 private:
  // Mapping.
  void UpdateTransform();
  // In line: every point of every record passes through here, and a call costs as much as
  // the mapping.
  TPointF ToDevice(TPointF Logical) const { return FToDevice.Apply(Logical); }
  TPointF ToDevice(TMetaPoint Logical) const {
    return FToDevice.Apply(TPointF{double(Logical.X), double(Logical.Y)});
  }
  TRect ToDeviceRect(const TMetaRect& Logical) const;

  // Figures in pixels, painted with the state's brush and pen.
  void FillFigures(std::span<const TPointF> Points, std::span<const uint32_t> Counts);
  void StrokeLine(std::span<const TPointF> Points, bool Closed);
  void Segment(Raster::TCosmeticLine& Line, int64_t X0, int64_t Y0, int64_t X1, int64_t Y1);
  void FillAndStroke(std::span<const TPointF> Points, bool Closed);
  bool BrushPaint(Raster::TPaint& Paint);
  bool PenVisible() const;
  int PenWidthPixels() const;

  // Records that draw.
  void Polyline(std::span<const TMetaPoint> Points, bool FromCurrent, bool Bezier);
  void Polygons(std::span<const TMetaPoint> Points, std::span<const uint32_t> Counts);
  void Polylines(std::span<const TMetaPoint> Points, std::span<const uint32_t> Counts);
  void Rectangle(const TMetaRect& Box);
  void RoundRect(const TMetaRect& Box, TMetaPoint Corner);
  void Ellipse(const TMetaRect& Box);
  void Arc(const Meta::TShape& Shape);
  bool RasterShape(const TMetaRect& Box, bool IsEllipse);
  void Figure(std::vector<TPointF>& Points, bool Closed, bool Filled);
  void FillPath();
  void StrokePath();
  void ClipToPath(uint32_t Mode);
  void CombineClip(const TClipRegion& Region, uint32_t Mode);
  TClipRegion& EditClip();
  std::span<const TRect> ClipMeeting(TRect Box);
  std::span<const TRect> ClipMeeting(std::span<const TPointF> Points);
  void DrawText(const TMetaText& Text);
  std::shared_ptr<TFontFace> FaceOf(const TMetaFont& Font);
  void FillBackground(const TRect& R, TPixel Color);
  void FillOpaque(const TRect& R, TPixel Color);
  // The held fill for an opaque figure within Box drawn against Clip, or null (once the held
  // fill is written) when the figure takes more than one piece of it or is narrow.
  Raster::TPendingFill* HeldFor(std::span<const TRect> Clip, const TRect& Box);
  // In line: nearly every record asks, and mostly nothing is held.
  void Flush() {
    if (!FPending.IsEmpty()) FPending.Flush(*FTarget.Surface);
  }

  const TMetafileRecords& FRecords;
  TMetafileTarget FTarget;
  std::unique_ptr<TState> FState;
  std::vector<TState> FSaved;
  std::unique_ptr<TPath> FPath;
  bool FInPath = false;
  TAffine FToDevice;  // logical to surface: world, page and output maps together
  std::vector<Meta::TCreateObject> FObjects;  // by slot; Kind Other marks an empty slot too

  Raster::TPolygonFill FFill;
  std::vector<TPointF> FScratch;
  using TRoundedPoint = Raster::TPixelPoint;
  std::vector<TRoundedPoint> FRoundedLine;  // a one-pixel line's vertices in whole pixels
  std::vector<TPointF> FOutline;
  std::vector<uint32_t> FOutlineCounts;
  std::vector<uint32_t> FCounts;
  std::vector<TRect> FClipNear;  // what ClipMeeting answers
  TSurface FTile;
  std::vector<TFontRequest> FFontRequests;  // the different fonts asked for so far
  Raster::TPendingFill FPending;
};
