#include <algorithm>
#include <cstdint>

#include "forms/Look.h"

// The stop icon is computed, not stored: a disc with a darker rim and a white diagonal cross,
// each shape's edge antialiased by counting 4 by 4 samples per pixel. The sample grid is
// symmetric about the icon's centre, so the picture is exactly symmetric both ways.
namespace Look {
namespace {

constexpr TPixel RimColor = PixelRGB(170, 20, 20);
constexpr TPixel DiscColor = PixelRGB(224, 40, 40);
constexpr TPixel CrossColor = PixelRGB(255, 255, 255);

// Sample positions are in eighths of a pixel, measured from the icon's centre.
constexpr int Unit = 8;
constexpr int Centre = StopIconSize / 2 * Unit;
constexpr int OuterRadius = 15 * Unit, InnerRadius = 14 * Unit;
constexpr int CrossHalfLength = 7 * Unit, CrossHalfWidth = Unit * 3 / 2;

struct TCoverage {
  int Outer = 0, Inner = 0, Cross = 0;  // samples out of 16
};

bool InCross(int Dx, int Dy) {
  // Each arm is a band along a diagonal: distance to the diagonal through the centre times
  // sqrt(2) is |Dx -/+ Dy|, and the distance along it is |Dx +/- Dy| over sqrt(2).
  auto onArm = [](int Across, int Along) {
    return Across * Across <= 2 * CrossHalfWidth * CrossHalfWidth &&
           Along * Along <= 2 * CrossHalfLength * CrossHalfLength;
  };
  return onArm(Dx - Dy, Dx + Dy) || onArm(Dx + Dy, Dx - Dy);
}

TCoverage CoverageAt(int Column, int Row) {
  TCoverage coverage;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      int dx = Column * Unit + 2 * sx + 1 - Centre, dy = Row * Unit + 2 * sy + 1 - Centre;
      int distance = dx * dx + dy * dy;
      coverage.Outer += distance <= OuterRadius * OuterRadius;
      coverage.Inner += distance <= InnerRadius * InnerRadius;
      coverage.Cross += InCross(dx, dy);
    }
  }
  return coverage;
}

TPixel Blend(TPixel Under, TPixel Over, int Samples) {
  if (Samples == 0) return Under;
  if (Samples == 16) return Over;
  TPixel result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    unsigned under = (Under >> shift) & 0xFF, over = (Over >> shift) & 0xFF;
    result |= TPixel((over * Samples + under * (16 - Samples) + 8) / 16) << shift;
  }
  return result;
}

}  // namespace

void PaintStopIcon(TSurface& Surface, const TRect& Clip, int X, int Y) {
  TRect icon{X, Y, int(std::min<int64_t>(int64_t(X) + StopIconSize, INT32_MAX)),
             int(std::min<int64_t>(int64_t(Y) + StopIconSize, INT32_MAX))};
  TRect area = Intersect(Intersect(Clip, Surface.BoundsRect()), icon);
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      TCoverage coverage = CoverageAt(x - X, y - Y);
      TPixel& pixel = Surface.At(x, y);
      pixel = Blend(Blend(Blend(pixel, RimColor, coverage.Outer), DiscColor, coverage.Inner),
                    CrossColor, coverage.Cross);
    }
  }
}

}  // namespace Look
