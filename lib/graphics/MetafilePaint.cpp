// How the player paints figures: the state's brush as a fill, its pen as a line of one pixel
// or as a wide stroke's outline.
#include <algorithm>
#include <cmath>

#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"
#include "graphics/RasterLine.h"

namespace {

// Hatch patterns repeat every 8 pixels from the brush origin; each line runs through the
// pattern's first pixel.
bool HatchCovers(uint32_t Hatch, int X, int Y) {
  switch (Hatch) {
    case 0:
      return Y == 0;  // HS_HORIZONTAL
    case 1:
      return X == 0;  // HS_VERTICAL
    case 2:
      return X == Y;  // HS_FDIAGONAL, top left to bottom right
    case 3:
      return X + Y == 7;  // HS_BDIAGONAL, bottom left to top right
    case 4:
      return X == 0 || Y == 0;  // HS_CROSS
    default:
      return X == Y || X + Y == 7;  // HS_DIAGCROSS
  }
}

// Cosmetic dash patterns, in pixels.
std::vector<uint32_t> Dashes(const TMetaPen& Pen) {
  switch (Pen.Style & Gdi::PsStyleMask) {
    case 1:
      return {18, 6};
    case 2:
      return {3, 3};
    case 3:
      return {9, 6, 3, 6};
    case 4:
      return {9, 3, 3, 3, 3, 3};
    case Gdi::PsUserStyle:
      return Pen.UserStyle;
    case Gdi::PsAlternate:
      return {1, 1};
    default:
      return {};
  }
}

int64_t Round64(double V) {
  if (std::isnan(V)) return 0;
  const double shifted = std::clamp(V, -1e15, 1e15) + 0.5;
  const int64_t whole = int64_t(shifted);
  return whole - (double(whole) > shifted);
}

// Cuts the segment A-B to Box (Liang and Barsky); false when nothing of it is inside.
bool ClipSegment(TPointF& A, TPointF& B, const TRect& Box) {
  double t0 = 0, t1 = 1;
  const TPointF d = B - A;
  auto edge = [&](double P, double Q) {
    if (P == 0) return Q >= 0;
    const double r = Q / P;
    if (P < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-d.X, A.X - Box.Left) || !edge(d.X, Box.Right - A.X) || !edge(-d.Y, A.Y - Box.Top) ||
      !edge(d.Y, Box.Bottom - A.Y))
    return false;
  const TPointF a = A;
  A = a + d * t0;
  B = a + d * t1;
  return true;
}

}  // namespace

bool TMetafilePlayer::PenVisible() const {
  return (FState->Pen->Style & Gdi::PsStyleMask) != Gdi::PsNull && FState->Rop2 != Gdi::R2Nop;
}

int TMetafilePlayer::PenWidthPixels() const {
  const TMetaPen& pen = *FState->Pen;
  if (pen.Width <= 0 || (pen.Extended && !(pen.Style & Gdi::PsGeometric))) return 1;
  return RoundedWithin(pen.Width * FToDevice.Scale(), 1, 1e6);
}

bool TMetafilePlayer::BrushPaint(Raster::TPaint& Paint) {
  const TState& s = *FState;
  if (s.Rop2 == Gdi::R2Nop || s.Brush.Style == Gdi::BsNull) return false;
  Paint = Raster::TPaint{MixedColor(s.Rop2, PixelOf(s.Brush.Color)), nullptr, 0, 0};
  const TPointF origin =
      FTarget.Output.Apply(TPointF{double(s.BrushOrigin.X), double(s.BrushOrigin.Y)});
  Paint.OriginX = RoundedWithin(origin.X);
  Paint.OriginY = RoundedWithin(origin.Y);
  if (s.Brush.Style == Gdi::BsHatched) {
    const TPixel gaps = s.BkMode == Gdi::Opaque ? PixelOf(s.BkColor) : 0;
    FTile.Resize(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        FTile.At(x, y) = HatchCovers(s.Brush.Hatch, x, y) ? Paint.Color : gaps;
    Paint.Tile = &FTile;
  } else if (s.Brush.Bitmap >= 0 && !FRecords.Bitmaps[size_t(s.Brush.Bitmap)].IsEmpty()) {
    Paint.Tile = &FRecords.Bitmaps[size_t(s.Brush.Bitmap)];
  }
  return true;
}

void TMetafilePlayer::FillFigures(std::span<const TPointF> Points,
                                  std::span<const uint32_t> Counts) {
  Raster::TPaint paint;
  if (!BrushPaint(paint)) return;
  const Raster::TFillRule rule = FState->PolyFillMode == Gdi::Winding
                                     ? Raster::TFillRule::Winding
                                     : Raster::TFillRule::Alternate;
  // A clip of one rectangle is handed over whole: the fill keeps to it by itself, and finding
  // whether the figure meets it would cost a pass over the points.
  const TClipRegion& clip = *FState->Clip;
  const bool oneRect = clip.BandCount() == 1 && clip.Rects().size() == 1;
  FFill.Fill(*FTarget.Surface, oneRect ? clip.Rects() : ClipMeeting(Points), Points, Counts, rule,
             paint);
}

// One segment of a cosmetic line, against the pieces of the clip it can reach.
void TMetafilePlayer::Segment(Raster::TCosmeticLine& Line, int64_t X0, int64_t Y0, int64_t X1,
                              int64_t Y1) {
  FState->Clip->RectsNear(X0, Y0, X1, Y1, FClipNear);
  Line.SetClip(FClipNear);
  Line.Segment(X0, Y0, X1, Y1);
}

void TMetafilePlayer::StrokeLine(std::span<const TPointF> Points, bool Closed) {
  if (Points.empty() || !PenVisible()) return;
  const TState& s = *FState;
  const TPixel color = MixedColor(s.Rop2, PixelOf(s.Pen->Color));
  const int width = PenWidthPixels();
  if (width <= 1) {
    Raster::TLineStyle style{color, Dashes(*s.Pen), s.BkMode == Gdi::Opaque, PixelOf(s.BkColor)};
    // A clip of one rectangle is the clip of every segment: the line keeps to it by itself,
    // and nothing needs looking up per segment.
    const bool oneRect = s.Clip->BandCount() == 1 && s.Clip->Rects().size() == 1;
    // Each vertex rounded once, as the end of one segment and the start of the next, unless
    // the segment reaches that far.
    const double far = 1 << 24;
    auto near = [&](TPointF P) { return std::fabs(P.X) <= far && std::fabs(P.Y) <= far; };
    const size_t segments = Closed ? Points.size() : Points.size() - 1;
    // Round64 without its guards, which a near coordinate does not need.
    auto roundNear = [](double V) {
      const double shifted = V + 0.5;
      const int64_t whole = int64_t(shifted);
      return whole - (double(whole) > shifted);
    };
    // All the vertices rounded first, in a loop of their own (each rounding waits on its
    // conversions, which the loop overlaps), then the segments between them.
    // Only grown: shrinking and growing again would fill the new part with zeros each time.
    if (FRoundedLine.size() < Points.size()) FRoundedLine.resize(Points.size());
    bool allNear = true;
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (size_t i = 0; i < Points.size(); ++i) {
      const TPointF p = Points[i];
      const bool pNear = near(p);
      allNear = allNear && pNear;
      FRoundedLine[i] = pNear ? TRoundedPoint{roundNear(p.X), roundNear(p.Y)} : TRoundedPoint{};
      left = std::min(left, FRoundedLine[i].X), right = std::max(right, FRoundedLine[i].X);
      top = std::min(top, FRoundedLine[i].Y), bottom = std::max(bottom, FRoundedLine[i].Y);
    }
    const TRoundedPoint* rounded = FRoundedLine.data();
    if (allNear && oneRect && style.Dashes.empty()) {
      const TRect& clip = s.Clip->Rects()[0];
      if (left >= clip.Left && right < clip.Right && top >= clip.Top && bottom < clip.Bottom) {
        // Every segment's pixels lie between its ends, so all of them are inside the clip.
        Raster::SolidPolylineInside(*FTarget.Surface, color,
                                    std::span(FRoundedLine.data(), Points.size()), Closed);
        return;
      }
    }
    // The line and the clip's box only now: a figure inside its clip, as most are, needs
    // neither.
    Raster::TCosmeticLine line(*FTarget.Surface, {}, style);
    if (oneRect) line.SetClip(s.Clip->Rects());
    auto segment = [&](int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
      if (oneRect)
        line.Segment(X0, Y0, X1, Y1);
      else
        Segment(line, X0, Y0, X1, Y1);
    };
    // Far-off ends are cut to a box around the clip first, so the arithmetic stays small.
    TRect box = s.Clip->Bounds();
    InflateRect(&box, 4, 4);
    if (allNear) {
      for (size_t i = 0; i + 1 < Points.size(); ++i)
        segment(rounded[i].X, rounded[i].Y, rounded[i + 1].X, rounded[i + 1].Y);
      if (Closed)
        segment(rounded[Points.size() - 1].X, rounded[Points.size() - 1].Y, rounded[0].X,
                rounded[0].Y);
      return;
    }
    TPointF a = Points[0];
    bool aNear = near(a);
    int64_t ax = FRoundedLine[0].X, ay = FRoundedLine[0].Y;
    for (size_t i = 0; i < segments; ++i) {
      const size_t next = i + 1 == Points.size() ? 0 : i + 1;
      const TPointF b = Points[next];
      const bool bNear = near(b);
      const int64_t bx = FRoundedLine[next].X, by = FRoundedLine[next].Y;
      TPointF from = a, to = b;
      if (aNear && bNear)
        segment(ax, ay, bx, by);
      else if (!(std::max({std::fabs(a.X), std::fabs(a.Y), std::fabs(b.X), std::fabs(b.Y)}) >
                 far) ||
               ClipSegment(from, to, box))
        segment(Round64(from.X), Round64(from.Y), Round64(to.X), Round64(to.Y));
      a = b, aNear = bNear, ax = bx, ay = by;
    }
    return;
  }
  Raster::TStrokeStyle style;
  style.Width = width;
  style.MiterLimit = s.MiterLimit;
  if (s.Pen->Extended) {
    const uint32_t cap = s.Pen->Style & Gdi::PsEndCapMask, join = s.Pen->Style & Gdi::PsJoinMask;
    style.Cap = cap == Gdi::PsEndCapSquare ? Raster::TLineCap::Square
                : cap == Gdi::PsEndCapFlat ? Raster::TLineCap::Flat
                                           : Raster::TLineCap::Round;
    style.Join = join == Gdi::PsJoinBevel   ? Raster::TLineJoin::Bevel
                 : join == Gdi::PsJoinMiter ? Raster::TLineJoin::Miter
                                            : Raster::TLineJoin::Round;
  }
  FOutline.clear();
  FOutlineCounts.clear();
  Raster::OutlineStroke(Points, Closed, style, FOutline, FOutlineCounts);
  const Raster::TPaint paint{color, nullptr, 0, 0};
  FFill.Fill(*FTarget.Surface, ClipMeeting(FOutline), FOutline, FOutlineCounts,
             Raster::TFillRule::Winding, paint);
}

void TMetafilePlayer::FillAndStroke(std::span<const TPointF> Points, bool Closed) {
  const uint32_t count = uint32_t(Points.size());
  if (Closed) FillFigures(Points, std::span<const uint32_t>(&count, 1));
  StrokeLine(Points, Closed);
}
