#pragma once
// A 32-bit pixel buffer: every window's retained picture, every decoded image and every
// snapshot is one. Pixels are 0xAARRGGBB; everything the library draws is opaque (AA = FF).
#include <cstdint>
#include <vector>

#include "graphics/PixelAllocator.h"
#include "objects/Rect.h"

using TPixel = uint32_t;

inline constexpr TPixel PixelRGB(uint8_t R, uint8_t G, uint8_t B) {
  return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | B;
}

class TSurface {
 public:
  TSurface() = default;
  TSurface(int Width, int Height, TPixel Fill = PixelRGB(0, 0, 0)) { Resize(Width, Height, Fill); }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }
  bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }

  TPixel* Row(int Y) { return FPixels.data() + size_t(Y) * FWidth; }
  const TPixel* Row(int Y) const { return FPixels.data() + size_t(Y) * FWidth; }
  TPixel& At(int X, int Y) { return Row(Y)[X]; }
  TPixel At(int X, int Y) const { return Row(Y)[X]; }
  TPixel* Data() { return FPixels.data(); }
  const TPixel* Data() const { return FPixels.data(); }

  // Discards the content; negative sizes count as zero.
  void Resize(int Width, int Height, TPixel Fill = PixelRGB(0, 0, 0)) {
    FWidth = Width > 0 ? Width : 0;
    FHeight = Height > 0 ? Height : 0;
    FPixels.assign(size_t(FWidth) * FHeight, Fill);
  }

 private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TPixel, TPixelAllocator<TPixel>> FPixels;
};
