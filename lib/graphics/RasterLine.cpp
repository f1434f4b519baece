#include "graphics/RasterLine.h"

#include <algorithm>
#include <numeric>

#include "pixels/SpanFill.h"

namespace Raster {
namespace {

// Longer dash patterns are cut here; real ones are a few dozen pixels.
constexpr uint64_t LongestPattern = 4096;
// Coordinates are kept within this; callers clip lines to far less before they get here.
constexpr int64_t Farthest = int64_t(1) << 26;

TRect BoundsOf(std::span<const TRect> Clip) {
  if (Clip.empty()) return TRect{};
  TRect bounds = Clip.front();
  for (const TRect& r : Clip) {
    bounds.Left = std::min(bounds.Left, r.Left);
    bounds.Top = std::min(bounds.Top, r.Top);
    bounds.Right = std::max(bounds.Right, r.Right);
    bounds.Bottom = std::max(bounds.Bottom, r.Bottom);
  }
  return bounds;
}

// The steps i in [0, Count) whose major coordinate Start + Sign * i lies in [Low, High).
void StepRange(int64_t Start, int Sign, int64_t Count, int64_t Low, int64_t High, int64_t& First,
               int64_t& End) {
  if (Sign > 0) {
    First = Low - Start;
    End = High - Start;
  } else {
    First = Start - High + 1;
    End = Start - Low + 1;
  }
  First = std::max<int64_t>(First, 0);
  End = std::min(End, Count);
}

// The first step whose minor offset floor((2 i Minor + Major - 1) / (2 Major)) reaches K;
// INT64_MAX when none does.
int64_t FirstStepReaching(int64_t K, int64_t Major, int64_t Minor) {
  const int64_t needed = 2 * Major * K - Major + 1;  // 2 i Minor must reach this
  if (needed <= 0) return 0;
  if (Minor == 0) return INT64_MAX;
  return (needed + 2 * Minor - 1) / (2 * Minor);
}

bool Inside(const TRect& R, int64_t X, int64_t Y) {
  return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// Writes Count pixels of a solid line from Data[Address]: a step along the major axis each,
// and one along the minor axis too whenever Error, growing by Rise, reaches 0. A branch
// measured faster here than selects or masks: the moves of a line follow a pattern the
// processor learns.
void WriteSteps(TPixel* Data, int64_t Address, TPixel Color, int64_t MajorStep, int64_t MinorStep,
                int64_t Count, int64_t Error, int64_t Rise, int64_t Denominator) {
  for (; Count > 0; --Count) {
    Data[Address] = Color;
    Address += MajorStep;
    Error += Rise;
    if (Error >= 0) Address += MinorStep, Error -= Denominator;
  }
}

// Steps are exact below this: see WriteStepsByReciprocal.
constexpr int ReciprocalShift = 44;

// WriteSteps without the branch on Error, which a line of a slope between 1/2 and 2 takes as
// good as at random: the minor offset of step i is floor(N_i / Denominator), N_i = Error +
// Denominator + i Rise, and that quotient is N_i times the reciprocal of Denominator rounded
// up, shifted down. With F = ceil(2^S / D), F D = 2^S + E, E < D, so N F / 2^S = N / D plus
// less than N D / (D 2^S), under 1 / D while N D <= 2^S: the floor does not change. Each step
// is then an addition to the product, and no step waits on the move of the one before.
// Returns false, writing nothing, for a line too long for that bound.
[[gnu::always_inline]] inline bool WriteStepsByReciprocal(TPixel* Data, int64_t Address,
                                                          TPixel Color, int64_t MajorStep,
                                                          int64_t MinorStep, int64_t Count,
                                                          int64_t Error, int64_t Rise,
                                                          int64_t Denominator) {
  const uint64_t first = uint64_t(Error + Denominator);
  const uint64_t last = first + uint64_t(Count - 1) * uint64_t(Rise);
  // N < 2^24 and D < 2^20 keep N D below 2^ReciprocalShift.
  if (Denominator >= (int64_t(1) << 20) || last >= (uint64_t(1) << 24)) return false;
  const uint64_t reciprocal =
      ((uint64_t(1) << ReciprocalShift) + uint64_t(Denominator) - 1) / uint64_t(Denominator);
  uint64_t product = first * reciprocal;
  const uint64_t step = uint64_t(Rise) * reciprocal;
  TPixel* pixel = Data + Address;
  for (int64_t i = 0; i < Count; ++i) {
    pixel[int64_t(product >> ReciprocalShift) * MinorStep] = Color;
    product += step;
    pixel += MajorStep;
  }
  return true;
}

// WriteSteps for a line that moves along its rows (MajorStep is 1 or -1) at least twice
// (WriteLine asks for 16 times) before each move to the next row: each row's pixels are written as one span. Error is
// negative at the start of every row, and the steps a row takes are the fewest that bring it
// to 0: after the first row either Whole = Denominator / Rise of them or one more.
[[gnu::always_inline]] inline void WriteRuns(TPixel* Data, int64_t Address, TPixel Color, int64_t MajorStep, int64_t MinorStep,
               int64_t Count, int64_t Error, int64_t Rise, int64_t Denominator) {
  const int64_t whole = Denominator / Rise, wholeRise = whole * Rise;
  int64_t run = (Rise - 1 - Error) / Rise;
  for (;;) {
    run = std::min(run, Count);
    FillSpan(Data + (MajorStep > 0 ? Address : Address - (run - 1)), size_t(run), Color);
    Count -= run;
    if (Count == 0) return;
    Address += run * MajorStep + MinorStep;
    Error += run * Rise - Denominator;
    run = Error + wholeRise >= 0 ? whole : whole + 1;
  }
}

// The steps of a solid line from Data[Address]: as runs when it moves along its rows at least
// 16 times per row, else pixel by pixel, which measured faster for shorter runs than a span
// each.
[[gnu::always_inline]] inline void WriteLine(TPixel* Data, int64_t Address, TPixel Color, bool XMajor, int64_t MajorStep,
               int64_t MinorStep, int64_t Count, int64_t Error, int64_t Rise,
               int64_t Denominator) {
  if (XMajor && Rise > 0 && 32 * Rise <= Denominator)
    WriteRuns(Data, Address, Color, MajorStep, MinorStep, Count, Error, Rise, Denominator);
  else if (!WriteStepsByReciprocal(Data, Address, Color, MajorStep, MinorStep, Count, Error, Rise,
                                   Denominator))
    WriteSteps(Data, Address, Color, MajorStep, MinorStep, Count, Error, Rise, Denominator);
}

}  // namespace

TCosmeticLine::TCosmeticLine(TSurface& Surface, std::span<const TRect> Clip,
                             const TLineStyle& Style)
    : FSurface(Surface),
      FClip(Clip),
      FBounds(BoundsOf(Clip)),
      FColor(Style.Color),
      FFillGaps(Style.FillGaps),
      FGapColor(Style.GapColor) {
  bool on = true;
  for (uint32_t length : Style.Dashes) {
    for (uint32_t i = 0; i < length && FPattern.size() < LongestPattern; ++i)
      FPattern.push_back(on);
    on = !on;
  }
  if (std::find(FPattern.begin(), FPattern.end(), false) == FPattern.end()) FPattern.clear();
}

void TCosmeticLine::SetClip(std::span<const TRect> Clip) {
  FClip = Clip;
  FBounds = BoundsOf(Clip);
}

void TCosmeticLine::Plot(int64_t X, int64_t Y, uint64_t Step) {
  if (Y < FBounds.Top || Y >= FBounds.Bottom || X < FBounds.Left || X >= FBounds.Right) return;
  if (FClip.size() > 1 && std::none_of(FClip.begin(), FClip.end(), [&](const TRect& R) {
        return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
      }))
    return;
  TPixel& pixel = FSurface.Row(int(Y))[X];
  if (FPattern.empty() || FPattern[(FPosition + Step) % FPattern.size()])
    pixel = FColor;
  else if (FFillGaps)
    pixel = FGapColor;
}

void TCosmeticLine::Horizontal(int64_t X0, int64_t X1, int64_t Y) {
  const int64_t left = X0 < X1 ? X0 : X1 + 1;
  const int64_t right = X0 < X1 ? X1 : X0 + 1;
  for (const TRect& r : FClip) {
    if (Y < r.Top || Y >= r.Bottom) continue;
    const int64_t l = std::max<int64_t>(left, r.Left), e = std::min<int64_t>(right, r.Right);
    if (l < e) FillSpan(FSurface.Row(int(Y)) + l, size_t(e - l), FColor);
  }
}

void TCosmeticLine::Segment(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
  X0 = std::clamp(X0, -Farthest, Farthest), Y0 = std::clamp(Y0, -Farthest, Farthest);
  X1 = std::clamp(X1, -Farthest, Farthest), Y1 = std::clamp(Y1, -Farthest, Farthest);
  const int64_t dx = X1 - X0, dy = Y1 - Y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t count = std::max(adx, ady);
  if (count == 0) return;
  if (FBounds.IsEmpty()) {
    FPosition += uint64_t(count);  // the dashes run on where nothing shows
    return;
  }
  const bool solid = FPattern.empty();
  if (dy == 0 && solid) {
    Horizontal(X0, X1, Y0);
  } else if (solid && FClip.size() == 1 && Inside(FClip[0], X0, Y0) && Inside(FClip[0], X1, Y1)) {
    // Inside a single rectangle from end to end, as most segments are: every step is drawn.
    const int64_t stride = FSurface.Width();
    const int64_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -stride : stride;
    const bool xMajor = adx >= ady;
    WriteLine(FSurface.Data(), Y0 * stride + X0, FColor, xMajor, xMajor ? xStep : yStep,
              xMajor ? yStep : xStep, count, -count - 1, 2 * std::min(adx, ady), 2 * count);
  } else {
    const TLine line{.X0 = X0,
                     .Y0 = Y0,
                     .X1 = X1,
                     .Y1 = Y1,
                     .Sx = dx < 0 ? -1 : 1,
                     .Sy = dy < 0 ? -1 : 1,
                     .XMajor = adx >= ady,
                     .Count = count,
                     .Major = count,
                     .Minor = std::min(adx, ady)};
    if (!FPattern.empty()) {
      Dashed(line);
    } else {
      // The rectangles are disjoint, so each pixel is drawn in at most one of them.
      for (const TRect& clip : FClip) SolidIn(line, clip);
    }
  }
  FPosition += uint64_t(count);
}

namespace {

[[gnu::always_inline]] inline void SegmentInside(TPixel* Data, int64_t Stride, TPixel Color,
                                                 int64_t X0, int64_t Y0, int64_t X1, int64_t Y1) {
  const int64_t dx = X1 - X0, dy = Y1 - Y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t count = std::max(adx, ady);
  if (count == 0) return;
  const int64_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -Stride : Stride;
  const bool xMajor = adx >= ady;
  WriteLine(Data, Y0 * Stride + X0, Color, xMajor, xMajor ? xStep : yStep, xMajor ? yStep : xStep,
            count, -count - 1, 2 * std::min(adx, ady), 2 * count);
}

}  // namespace

void SolidPolylineInside(TSurface& Surface, TPixel Color, std::span<const TPixelPoint> Points,
                         bool Closed) {
  if (Points.empty()) return;
  TPixel* const data = Surface.Data();
  const int64_t stride = Surface.Width();
  for (size_t i = 0; i + 1 < Points.size(); ++i)
    SegmentInside(data, stride, Color, Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y);
  if (Closed)
    SegmentInside(data, stride, Color, Points.back().X, Points.back().Y, Points[0].X, Points[0].Y);
}

void SolidSegmentInside(TSurface& Surface, TPixel Color, int64_t X0, int64_t Y0, int64_t X1,
                        int64_t Y1) {
  const int64_t dx = X1 - X0, dy = Y1 - Y0;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t count = std::max(adx, ady);
  if (count == 0) return;
  const int64_t stride = Surface.Width();
  const int64_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -stride : stride;
  const bool xMajor = adx >= ady;
  WriteLine(Surface.Data(), Y0 * stride + X0, Color, xMajor, xMajor ? xStep : yStep,
            xMajor ? yStep : xStep, count, -count - 1, 2 * std::min(adx, ady), 2 * count);
}

void TCosmeticLine::Dashed(const TLine& Line) {
  int64_t first = 0, end = 0;
  if (Line.XMajor)
    StepRange(Line.X0, Line.Sx, Line.Count, FBounds.Left, FBounds.Right, first, end);
  else
    StepRange(Line.Y0, Line.Sy, Line.Count, FBounds.Top, FBounds.Bottom, first, end);
  // The minor offset at step i, kept as a quotient and a remainder so each step is an addition.
  const int64_t denominator = 2 * Line.Major;
  const int64_t numerator = 2 * first * Line.Minor + Line.Major - 1;
  int64_t offset = 0, remainder = numerator;
  if (first != 0) offset = numerator / denominator, remainder = numerator % denominator;
  for (int64_t i = first; i < end; ++i) {
    if (Line.XMajor)
      Plot(Line.X0 + Line.Sx * i, Line.Y0 + Line.Sy * offset, uint64_t(i));
    else
      Plot(Line.X0 + Line.Sx * offset, Line.Y0 + Line.Sy * i, uint64_t(i));
    remainder += 2 * Line.Minor;
    if (remainder >= denominator) remainder -= denominator, ++offset;
  }
}

// The steps of Line that stay inside Clip on both axes, narrowed from [First, End).
bool TCosmeticLine::StepsWithin(const TLine& Line, const TRect& Clip, int64_t& First,
                                int64_t& End) {
  if (Line.XMajor)
    StepRange(Line.X0, Line.Sx, Line.Count, Clip.Left, Clip.Right, First, End);
  else
    StepRange(Line.Y0, Line.Sy, Line.Count, Clip.Top, Clip.Bottom, First, End);
  if (First >= End) return false;
  // The minor offsets run from 0 to at most Minor; [inside, outside) keeps the minor
  // coordinate within the rectangle, and only a line that leaves it needs a division.
  const int64_t minorStart = Line.XMajor ? Line.Y0 : Line.X0;
  const int minorSign = Line.XMajor ? Line.Sy : Line.Sx;
  const int64_t low = Line.XMajor ? Clip.Top : Clip.Left;
  const int64_t high = Line.XMajor ? Clip.Bottom : Clip.Right;
  const int64_t inside = minorSign > 0 ? low - minorStart : minorStart - high + 1;
  const int64_t outside = minorSign > 0 ? high - minorStart : minorStart - low + 1;
  if (inside > 0) First = std::max(First, FirstStepReaching(inside, Line.Major, Line.Minor));
  if (outside <= Line.Minor)
    End = std::min(End, FirstStepReaching(outside, Line.Major, Line.Minor));
  return First < End;
}

// A solid line inside one rectangle: the steps that stay inside are worked out first (all of
// them when both ends are inside, as for most segments), so the loop writes pixels without a
// check, the address moving by fixed steps.
void TCosmeticLine::SolidIn(const TLine& Line, const TRect& Clip) {
  int64_t first = 0, end = Line.Count;
  if (!(Inside(Clip, Line.X0, Line.Y0) && Inside(Clip, Line.X1, Line.Y1)) &&
      !StepsWithin(Line, Clip, first, end))
    return;
  const int64_t denominator = 2 * Line.Major, rise = 2 * Line.Minor;
  int64_t offset = 0, remainder = Line.Major - 1;
  if (first != 0) {
    const int64_t numerator = rise * first + Line.Major - 1;
    offset = numerator / denominator, remainder = numerator % denominator;
  }
  const int64_t stride = FSurface.Width();
  const int64_t x = Line.X0 + Line.Sx * (Line.XMajor ? first : offset);
  const int64_t y = Line.Y0 + Line.Sy * (Line.XMajor ? offset : first);
  const int64_t majorStep = Line.XMajor ? Line.Sx : Line.Sy * stride;
  const int64_t minorStep = Line.XMajor ? Line.Sy * stride : Line.Sx;
  WriteLine(FSurface.Data(), y * stride + x, FColor, Line.XMajor, majorStep, minorStep,
            end - first, remainder - denominator, rise, denominator);
}

namespace LineSteps {

void ByBranch(TPixel* Data, int64_t Address, TPixel Color, int64_t MajorStep, int64_t MinorStep,
              int64_t Count, int64_t Error, int64_t Rise, int64_t Denominator) {
  WriteSteps(Data, Address, Color, MajorStep, MinorStep, Count, Error, Rise, Denominator);
}

bool ByReciprocal(TPixel* Data, int64_t Address, TPixel Color, int64_t MajorStep,
                  int64_t MinorStep, int64_t Count, int64_t Error, int64_t Rise,
                  int64_t Denominator) {
  return WriteStepsByReciprocal(Data, Address, Color, MajorStep, MinorStep, Count, Error, Rise,
                                Denominator);
}

}  // namespace LineSteps

}  // namespace Raster
