#pragma once
// A 32-bit pixel buffer: every window's retained picture, every decoded image and every
// snapshot is one. Pixels are 0xAARRGGBB; everything the library draws is opaque (AA = FF).
#include <algorithm>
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

  // A picture of 0x00000000 pixels whose untouched pages cost no memory: large pixel blocks
  // are fresh mappings, which the system hands out zeroed, so only small ones are cleared.
  static TSurface Zeroed(int Width, int Height) {
    TSurface surface;
    surface.FWidth = Width > 0 ? Width : 0;
    surface.FHeight = Height > 0 ? Height : 0;
    const size_t count = size_t(surface.FWidth) * surface.FHeight;
    surface.FPixels.resize(count);  // leaves the memory as allocated, see TPixelAllocator
    if (count * sizeof(TPixel) < TPixelAllocator<TPixel>::MappedFromBytes)
      std::fill_n(surface.FPixels.data(), count, TPixel(0));
    return surface;
  }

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
