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
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int64_t count = std::max(adx, ady);
  if (count == 0 || FBounds.IsEmpty()) return;
  if (dy == 0 && FPattern.empty()) {
    Horizontal(X0, X1, Y0);
    FPosition += uint64_t(count);
    return;
  }
  const bool xMajor = adx >= ady;
  const int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  int64_t first = 0, end = 0;
  if (xMajor)
    StepRange(X0, sx, count, FBounds.Left, FBounds.Right, first, end);
  else
    StepRange(Y0, sy, count, FBounds.Top, FBounds.Bottom, first, end);
  // Minor offset at step i: floor((2 i minor + major - 1) / (2 major)), kept as a quotient and
  // a remainder so each step is an addition.
  const int64_t denominator = 2 * major;
  const int64_t numerator = 2 * first * minor + major - 1;
  int64_t offset = 0, remainder = numerator;
  if (first != 0) offset = numerator / denominator, remainder = numerator % denominator;
  if (!FPattern.empty() || FClip.size() > 1) {
    for (int64_t i = first; i < end; ++i) {
      if (xMajor)
        Plot(X0 + sx * i, Y0 + sy * offset, uint64_t(i));
      else
        Plot(X0 + sx * offset, Y0 + sy * i, uint64_t(i));
      remainder += 2 * minor;
      if (remainder >= denominator) remainder -= denominator, ++offset;
    }
    FPosition += uint64_t(count);
    return;
  }
  FPosition += uint64_t(count);
  if (first < end)
    SolidRun(TRun{X0, Y0, sx, sy, xMajor, first, end, offset, remainder, minor, denominator});
}

// A solid line in one rectangle: the major coordinate stays inside by the step range, so only
// the minor one is checked, and the pixel address moves by fixed steps.
void TCosmeticLine::SolidRun(TRun Run) {
  const int64_t stride = FSurface.Width();
  int64_t x = Run.XMajor ? Run.X0 + Run.Sx * Run.First : Run.X0 + Run.Sx * Run.Offset;
  int64_t y = Run.XMajor ? Run.Y0 + Run.Sy * Run.Offset : Run.Y0 + Run.Sy * Run.First;
  const int64_t minorLow = Run.XMajor ? FBounds.Top : FBounds.Left;
  const int64_t minorHigh = Run.XMajor ? FBounds.Bottom : FBounds.Right;
  int64_t minorAt = Run.XMajor ? y : x;
  const int64_t minorSign = Run.XMajor ? Run.Sy : Run.Sx;
  const int64_t majorStep = Run.XMajor ? Run.Sx : Run.Sy * stride,
                minorStep = Run.XMajor ? Run.Sy * stride : Run.Sx;
  TPixel* const data = FSurface.Data();
  int64_t address = y * stride + x;
  for (int64_t i = Run.First; i < Run.End; ++i) {
    if (minorAt >= minorLow && minorAt < minorHigh) data[address] = FColor;
    address += majorStep;
    Run.Remainder += 2 * Run.Minor;
    // Without a branch: whether the minor coordinate moves is as good as random.
    const int64_t carry = Run.Remainder >= Run.Denominator;
    Run.Remainder -= carry * Run.Denominator;
    address += carry * minorStep;
    minorAt += carry * minorSign;
  }
}

}  // namespace Raster
