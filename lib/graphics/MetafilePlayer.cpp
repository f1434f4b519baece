// The player's frame: the record loop, the mapping from logical units to pixels, the device
// context's attributes, objects, saved states and clipping.
#include "graphics/MetafilePlayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

#include "graphics/MetafileState.h"

using namespace Meta;

namespace {

// Saved states beyond this many are not kept; a file cannot make the stack grow without end.
constexpr size_t MostSavedStates = 1024;

// Millimetres per logical unit of the metric map modes.
double MillimetresPerUnit(int MapMode) {
  switch (MapMode) {
    case Gdi::MmLoMetric:
      return 0.1;
    case Gdi::MmHiMetric:
      return 0.01;
    case Gdi::MmLoEnglish:
      return 0.254;
    case Gdi::MmHiEnglish:
      return 0.0254;
    case Gdi::MmTwips:
      return 25.4 / 1440;
    default:
      return 0;
  }
}

double Ratio(double Numerator, double Denominator) {
  return Denominator == 0 ? 1 : Numerator / Denominator;
}

}  // namespace

TMetafilePlayer::TMetafilePlayer(const TMetafileRecords& Records, const TMetafileTarget& Target)
    : FRecords(Records),
      FTarget(Target),
      FState(std::make_unique<TState>()),
      FPath(std::make_unique<TPath>()),
      FObjects(Records.ObjectSlots, TCreateObject{0, TObjectKind::Other, 0}) {
  FState->MapMode = Target.MapMode;
  FState->WindowOrigin = Target.WindowOrigin;
  FState->WindowExtent = Target.WindowExtent;
  FState->ViewportOrigin = Target.ViewportOrigin;
  FState->ViewportExtent = Target.ViewportExtent;
  FState->Clip = std::make_shared<TClipRegion>(Target.Clip);
  UpdateTransform();
}

TMetafilePlayer::~TMetafilePlayer() = default;

namespace {

// Records that write no pixels, and those that write the held fill themselves before anything
// but an opaque solid fill (see MetafileHeldFill.cpp). Every other record writes it first.
template <typename TRecord>
constexpr bool KeepsHeldFill =
    std::is_same_v<TRecord, TSetMode> || std::is_same_v<TRecord, TSetColor> ||
    std::is_same_v<TRecord, TSetOrigin> || std::is_same_v<TRecord, TSetExtent> ||
    std::is_same_v<TRecord, TScaleExtent> || std::is_same_v<TRecord, TSetBrushOrigin> ||
    std::is_same_v<TRecord, TSetMiterLimit> || std::is_same_v<TRecord, TWorldTransform> ||
    std::is_same_v<TRecord, TSaveDc> || std::is_same_v<TRecord, TRestoreDc> ||
    std::is_same_v<TRecord, TCreateObject> || std::is_same_v<TRecord, TSelectObject> ||
    std::is_same_v<TRecord, TDeleteObject> || std::is_same_v<TRecord, TMoveTo> ||
    std::is_same_v<TRecord, TClipRect> || std::is_same_v<TRecord, TSelectClip> ||
    std::is_same_v<TRecord, TShape> || std::is_same_v<TRecord, TBlit>;

}  // namespace

void TMetafilePlayer::Play() {
  if (!FTarget.Surface || FTarget.Clip.IsEmpty()) return;
  // The held fill is written when the play ends, also by an exception.
  struct TFlushAtEnd {
    TMetafilePlayer& Player;
    ~TFlushAtEnd() { Player.Flush(); }
  } flushAtEnd{*this};
  for (const TMetaRecord& record : FRecords.Records) PlayRecord(record);
}

void TMetafilePlayer::PlayRecord(const TMetaRecord& Record) {
  if (!FTarget.Surface || FTarget.Clip.IsEmpty()) return;
  std::visit(
      [this](const auto& R) {
        if constexpr (!KeepsHeldFill<std::decay_t<decltype(R)>>) Flush();
        (*this)(R);
      },
      Record);
}

void TMetafilePlayer::Finish() {
  if (FTarget.Surface && !FTarget.Clip.IsEmpty()) Flush();
}

// Logical to device: the world transform, then the page's window-to-viewport mapping, then
// the output map from device units to the surface.
void TMetafilePlayer::UpdateTransform() {
  const TState& s = *FState;
  double sx = 1, sy = 1;
  if (const double mm = MillimetresPerUnit(s.MapMode); mm != 0) {
    sx = mm * FTarget.UnitsPerMillimetre.X;
    sy = -mm * FTarget.UnitsPerMillimetre.Y;
  } else if (s.MapMode == Gdi::MmAnisotropic || s.MapMode == Gdi::MmIsotropic) {
    sx = Ratio(s.ViewportExtent.X, s.WindowExtent.X);
    sy = Ratio(s.ViewportExtent.Y, s.WindowExtent.Y);
    if (s.MapMode == Gdi::MmIsotropic) {
      // Both axes take the smaller scale, each keeping its direction.
      const double scale = std::min(std::fabs(sx), std::fabs(sy));
      sx = std::copysign(scale, sx);
      sy = std::copysign(scale, sy);
    }
  }
  const TAffine page{sx,
                     0,
                     0,
                     sy,
                     s.ViewportOrigin.X - s.WindowOrigin.X * sx,
                     s.ViewportOrigin.Y - s.WindowOrigin.Y * sy};
  FToDevice = Then(Then(s.World, page), FTarget.Output);
  // Extents scaled without end overflow; then everything lands on one point far outside.
  if (!FToDevice.IsFinite()) FToDevice = TAffine{0, 0, 0, 0, -1e9, -1e9};
}

// The pixels a logical rectangle covers, right and bottom outside; under a rotation, the box
// around its corners.
TRect TMetafilePlayer::ToDeviceRect(const TMetaRect& Logical) const {
  const TPointF corners[4] = {ToDevice(TMetaPoint{Logical.Left, Logical.Top}),
                              ToDevice(TMetaPoint{Logical.Right, Logical.Top}),
                              ToDevice(TMetaPoint{Logical.Right, Logical.Bottom}),
                              ToDevice(TMetaPoint{Logical.Left, Logical.Bottom})};
  double left = corners[0].X, right = left, top = corners[0].Y, bottom = top;
  for (const TPointF& c : corners) {
    left = std::min(left, c.X), right = std::max(right, c.X);
    top = std::min(top, c.Y), bottom = std::max(bottom, c.Y);
  }
  return TRect{RoundedWithin(left), RoundedWithin(top), RoundedWithin(right),
               RoundedWithin(bottom)};
}

void TMetafilePlayer::operator()(const TSetMode& R) {
  TState& s = *FState;
  switch (R.Kind) {
    case TModeKind::MapMode:
      if (R.Value < Gdi::MmText || R.Value > Gdi::MmAnisotropic) return;
      s.MapMode = R.Value;
      return UpdateTransform();
    case TModeKind::BkMode:
      s.BkMode = R.Value;
      return;
    case TModeKind::PolyFillMode:
      s.PolyFillMode = R.Value;
      return;
    case TModeKind::TextAlign:
      s.TextAlign = uint32_t(R.Value);
      return;
    case TModeKind::Rop2:
      s.Rop2 = R.Value;
      return;
    case TModeKind::ArcDirection:
      s.ArcDirection = R.Value;
      return;
    case TModeKind::StretchMode:
      return;  // every stretch is nearest neighbour
  }
}

void TMetafilePlayer::operator()(const TSetColor& R) {
  (R.Background ? FState->BkColor : FState->TextColor) = R.Color;
}

void TMetafilePlayer::operator()(const TSetOrigin& R) {
  TPointF& origin = R.Viewport ? FState->ViewportOrigin : FState->WindowOrigin;
  const TPointF value{double(R.Value.X), double(R.Value.Y)};
  origin = R.Offset ? origin + value : value;
  UpdateTransform();
}

void TMetafilePlayer::operator()(const TSetExtent& R) {
  // The extents count only in the two scalable modes, and an extent of zero is refused.
  const TState& s = *FState;
  if (s.MapMode != Gdi::MmAnisotropic && s.MapMode != Gdi::MmIsotropic) return;
  if (R.Value.X == 0 || R.Value.Y == 0) return;
  (R.Viewport ? FState->ViewportExtent : FState->WindowExtent) =
      TPointF{double(R.Value.X), double(R.Value.Y)};
  UpdateTransform();
}

void TMetafilePlayer::operator()(const TScaleExtent& R) {
  const TState& s = *FState;
  if (s.MapMode != Gdi::MmAnisotropic && s.MapMode != Gdi::MmIsotropic) return;
  if (R.XDenom == 0 || R.YDenom == 0 || R.XNum == 0 || R.YNum == 0) return;
  TPointF& extent = R.Viewport ? FState->ViewportExtent : FState->WindowExtent;
  extent = TPointF{extent.X * R.XNum / R.XDenom, extent.Y * R.YNum / R.YDenom};
  UpdateTransform();
}

void TMetafilePlayer::operator()(const TSetBrushOrigin& R) {
  FState->BrushOrigin = TPoint{R.Value.X, R.Value.Y};
}

void TMetafilePlayer::operator()(const TSetMiterLimit& R) {
  if (std::isfinite(R.Value) && R.Value >= 1) FState->MiterLimit = R.Value;
}

void TMetafilePlayer::operator()(const TWorldTransform& R) {
  constexpr uint32_t Identity = 1, LeftMultiply = 2, RightMultiply = 3, Set = 4;
  const TAffine xform{R.Xform.M11, R.Xform.M12, R.Xform.M21, R.Xform.M22, R.Xform.Dx, R.Xform.Dy};
  const bool finite = std::isfinite(xform.M11) && std::isfinite(xform.M12) &&
                      std::isfinite(xform.M21) && std::isfinite(xform.M22) &&
                      std::isfinite(xform.Dx) && std::isfinite(xform.Dy);
  TAffine& world = FState->World;
  if (R.Mode == Identity) {
    world = TAffine{};
  } else if (!finite || xform.Determinant() == 0) {
    return;  // a map that loses a dimension is refused, as the platform does
  } else if (R.Mode == 0 || R.Mode == Set) {
    world = xform;
  } else if (R.Mode == LeftMultiply) {
    world = Then(xform, world);
  } else if (R.Mode == RightMultiply) {
    world = Then(world, xform);
  } else {
    return;
  }
  UpdateTransform();
}

void TMetafilePlayer::operator()(const TSaveDc&) {
  if (FSaved.size() < MostSavedStates) FSaved.push_back(*FState);
}

void TMetafilePlayer::operator()(const TRestoreDc& R) {
  // Negative: that many saves back; positive: the save with that number, counting from 1.
  int64_t keep = R.Which < 0 ? int64_t(FSaved.size()) + R.Which : int64_t(R.Which) - 1;
  if (R.Which == 0 || keep < 0 || keep >= int64_t(FSaved.size())) return;
  *FState = std::move(FSaved[size_t(keep)]);
  FSaved.resize(size_t(keep));
  UpdateTransform();
}

void TMetafilePlayer::operator()(const TCreateObject& R) {
  if (R.Slot < FObjects.size()) FObjects[R.Slot] = R;
}

namespace {

// The platform's stock objects by number.
enum TStock : uint32_t {
  WhiteBrush = 0,
  LtGrayBrush = 1,
  GrayBrush = 2,
  DkGrayBrush = 3,
  BlackBrush = 4,
  NullBrush = 5,
  WhitePen = 6,
  BlackPen = 7,
  NullPen = 8,
  OemFixedFont = 10,
  DefaultGuiFont = 17,
  DcBrush = 18,
  DcPen = 19,
};

}  // namespace

void TMetafilePlayer::operator()(const TSelectObject& R) {
  TState& s = *FState;
  if (R.Stock) {
    const uint32_t greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (R.Slot <= BlackBrush) s.Brush = TMetaBrush{Gdi::BsSolid, greys[R.Slot], 0, -1};
    if (R.Slot == NullBrush) s.Brush = TMetaBrush{Gdi::BsNull, 0, 0, -1};
    if (R.Slot == DcBrush) s.Brush = TMetaBrush{Gdi::BsSolid, 0xFFFFFF, 0, -1};
    if (R.Slot == WhitePen) s.Pen = &Stock::WhitePen;
    if (R.Slot == BlackPen || R.Slot == DcPen) s.Pen = &Stock::BlackPen;
    if (R.Slot == NullPen) s.Pen = &Stock::NullPen;
    if (R.Slot >= OemFixedFont && R.Slot <= DefaultGuiFont) s.Font = &Stock::SystemFont;
    return;
  }
  if (R.Slot >= FObjects.size()) return;
  const TCreateObject& object = FObjects[R.Slot];
  if (object.Kind == TObjectKind::Pen) s.Pen = &FRecords.Pens[object.Index];
  if (object.Kind == TObjectKind::Brush) s.Brush = FRecords.Brushes[object.Index];
  if (object.Kind == TObjectKind::Font) s.Font = &FRecords.Fonts[object.Index];
}

// The state points at the records' objects, which stay, so a selected object stays in use
// after its deletion.
void TMetafilePlayer::operator()(const TDeleteObject& R) {
  if (R.Slot < FObjects.size()) FObjects[R.Slot] = TCreateObject{0, TObjectKind::Other, 0};
}

void TMetafilePlayer::operator()(const TClipRect& R) {
  const TRect r = ToDeviceRect(R.Rect);
  if (R.Kind == TClipKind::Intersect)
    EditClip().Intersect(r);
  else
    EditClip().Exclude(r);
}

// A clip that a saved state shares is copied before it changes; the copy shares the bands.
TClipRegion& TMetafilePlayer::EditClip() {
  if (FState->Clip.use_count() > 1) FState->Clip = std::make_shared<TClipRegion>(*FState->Clip);
  return *FState->Clip;
}

// The clip's rectangles that a figure inside Box (pixels, either way round, its edges and a
// pixel beyond them included) can reach. The others cannot take its pixels, so a figure under
// a clip of many pieces visits only the pieces in its own rows.
std::span<const TRect> TMetafilePlayer::ClipMeeting(TRect Box) {
  auto widened = [](int64_t V) { return int32_t(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); };
  const TRect box{widened(int64_t(std::min(Box.Left, Box.Right)) - 1),
                  widened(int64_t(std::min(Box.Top, Box.Bottom)) - 1),
                  widened(int64_t(std::max(Box.Left, Box.Right)) + 1),
                  widened(int64_t(std::max(Box.Top, Box.Bottom)) + 1)};
  FState->Clip->RectsMeeting(box, FClipNear);
  return FClipNear;
}

std::span<const TRect> TMetafilePlayer::ClipMeeting(std::span<const TPointF> Points) {
  if (Points.empty()) return {};
  double left = Points[0].X, right = left, top = Points[0].Y, bottom = top;
  for (const TPointF& p : Points) {
    left = std::min(left, p.X), right = std::max(right, p.X);
    top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
  }
  if (!std::isfinite(left + right + top + bottom)) return FState->Clip->Rects();
  return ClipMeeting(TRect{RoundedWithin(std::floor(left)), RoundedWithin(std::floor(top)),
                           RoundedWithin(std::ceil(right)), RoundedWithin(std::ceil(bottom))});
}

// Region rectangles are in device units; the result never reaches outside the target's clip.
void TMetafilePlayer::operator()(const TSelectClip& R) {
  if (R.Mode == Gdi::RgnCopy && R.RectCount == 0) {
    FState->Clip = std::make_shared<TClipRegion>(FTarget.Clip);
    return;
  }
  // Cut to the target's clip at once: every mode's result lies inside it, and the region then
  // has no more bands than the target has rows.
  TClipRegion region;
  for (uint32_t i = 0; i < R.RectCount; ++i) {
    const TMetaRect& r = FRecords.ClipRects[R.FirstRect + i];
    const TPointF a = FTarget.Output.Apply(TPointF{double(r.Left), double(r.Top)});
    const TPointF b = FTarget.Output.Apply(TPointF{double(r.Right), double(r.Bottom)});
    region.Unite(
        ::Intersect(TRect{RoundedWithin(std::min(a.X, b.X)), RoundedWithin(std::min(a.Y, b.Y)),
                          RoundedWithin(std::max(a.X, b.X)), RoundedWithin(std::max(a.Y, b.Y))},
                    FTarget.Clip));
  }
  CombineClip(region, R.Mode);
}

void TMetafilePlayer::CombineClip(const TClipRegion& Region, uint32_t Mode) {
  if (Mode == Gdi::RgnCopy) {
    FState->Clip = std::make_shared<TClipRegion>(Region);
    FState->Clip->Intersect(FTarget.Clip);
    return;
  }
  if (Mode < Gdi::RgnAnd || Mode > Gdi::RgnDiff) return;
  TClipRegion& clip = EditClip();
  switch (Mode) {
    case Gdi::RgnAnd:
      clip.Intersect(Region);
      return;
    case Gdi::RgnDiff:
      for (const TRect& r : Region.Rects()) clip.Exclude(r);
      return;
    case Gdi::RgnOr:
    case Gdi::RgnXor:  // the overlap is kept rather than cut out
      for (const TRect& r : Region.Rects()) clip.Unite(r);
      break;
    default:
      return;
  }
  clip.Intersect(FTarget.Clip);
}
