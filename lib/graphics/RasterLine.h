#pragma once
// Lines one pixel wide, as a cosmetic pen draws them: from pixel to pixel along the major axis
// with the minor coordinate rounded (a position exactly half-way rounds towards the start),
// and the last pixel left out, so that the segments of a polyline meet without overlapping
// and a closed outline draws each vertex once. Dashes run on across the segments.
#include <cstdint>
#include <span>
#include <vector>

#include "objects/Rect.h"
#include "pixels/Surface.h"

namespace Raster {

struct TLineStyle {
  TPixel Color = 0xFF000000;
  // Lengths in pixels, on and off in turn, starting with on; empty: a solid line.
  std::vector<uint32_t> Dashes;
  bool FillGaps = false;  // the gaps take GapColor (an opaque background) instead of nothing
  TPixel GapColor = 0xFFFFFFFF;
};

class TCosmeticLine {
 public:
  // Clip holds disjoint rectangles within the surface.
  TCosmeticLine(TSurface& Surface, std::span<const TRect> Clip, const TLineStyle& Style);

  // The clip of the segments from now on; the dashes run on.
  void SetClip(std::span<const TRect> Clip);
  // The pixels from (X0, Y0) towards (X1, Y1), that end excluded.
  void Segment(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1);

 private:
  void Plot(int64_t X, int64_t Y, uint64_t Step);
  void Horizontal(int64_t X0, int64_t X1, int64_t Y);
  // A line from (X0, Y0) towards (X1, Y1) of Count steps along the major axis; step i moves
  // the minor coordinate by floor((2 i Minor + Major - 1) / (2 Major)).
  struct TLine {
    int64_t X0, Y0, X1, Y1;
    int Sx, Sy;
    bool XMajor;
    int64_t Count, Major, Minor;
  };
  void Dashed(const TLine& Line);
  static bool StepsWithin(const TLine& Line, const TRect& Clip, int64_t& First, int64_t& End);
  void SolidIn(const TLine& Line, const TRect& Clip);

  TSurface& FSurface;
  std::span<const TRect> FClip;
  TRect FBounds;
  TPixel FColor;
  bool FFillGaps;
  TPixel FGapColor;
  std::vector<bool> FPattern;  // one period of the dashes, pixel by pixel; empty when solid
  uint64_t FPosition = 0;      // pixels stepped so far, for the dashes
};

// The pixels TCosmeticLine::Segment draws for a solid line, both ends inside Surface: without
// its checks, which a figure found inside the clip once needs for none of its segments.
void SolidSegmentInside(TSurface& Surface, TPixel Color, int64_t X0, int64_t Y0, int64_t X1,
                        int64_t Y1);

struct TPixelPoint {
  int64_t X = 0, Y = 0;
};
// SolidSegmentInside from each of Points to the next, and back to the first when Closed: in
// one call, as a flattened curve's many short segments are drawn.
void SolidPolylineInside(TSurface& Surface, TPixel Color, std::span<const TPixelPoint> Points,
                         bool Closed);

// The two ways the lines above step from pixel to pixel, open to tests: Count pixels from
// Data[Address], each MajorStep on, and MinorStep further whenever Error, growing by Rise from
// its start in [-Denominator, 0), reaches 0 (it then drops by Denominator); 0 <= Rise <=
// Denominator. ByReciprocal writes nothing and returns false for a line too long for it.
namespace LineSteps {
void ByBranch(TPixel* Data, int64_t Address, TPixel Color, int64_t MajorStep, int64_t MinorStep,
              int64_t Count, int64_t Error, int64_t Rise, int64_t Denominator);
bool ByReciprocal(TPixel* Data, int64_t Address, TPixel Color, int64_t MajorStep,
                  int64_t MinorStep, int64_t Count, int64_t Error, int64_t Rise,
                  int64_t Denominator);
}  // namespace LineSteps

}  // namespace Raster
