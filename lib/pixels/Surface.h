#pragma once
// A 32-bit pixel buffer: every window's retained picture, every decoded image and every
// snapshot is one. Pixels are 0xAARRGGBB; everything the library draws is opaque (AA = FF).
// A surface is moved, never copied by accident: Clone() is the one way to duplicate one.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "pixels/PixelAllocator.h"
#include "objects/Rect.h"

using TPixel = uint32_t;

inline constexpr TPixel PixelRGB(uint8_t R, uint8_t G, uint8_t B) {
  return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | B;
}

class TSurface {
 public:
  TSurface() = default;
  // Negative sizes count as zero.
  TSurface(int Width, int Height, TPixel Fill = PixelRGB(0, 0, 0),
           TPixelMemory Memory = TPixelMemory::Heap) {
    Allocate(Width, Height, Memory);
    std::fill_n(Data(), PixelCount(), Fill);
  }
  // Pixels left as the allocator hands them out, for a writer that sets every one of them
  // before anything reads the surface (a decoder, a copy).
  static TSurface Uninitialized(int Width, int Height, TPixelMemory Memory = TPixelMemory::Heap) {
    TSurface surface;
    surface.Allocate(Width, Height, Memory);
    return surface;
  }

  // A picture of 0x00000000 pixels whose untouched pages cost no memory: a large one is a
  // mapping of its own, whose pages the system hands out zeroed when first touched; a small
  // one comes from the heap, cleared.
  static TSurface Zeroed(int Width, int Height) {
    TSurface surface;
    surface.Allocate(Width, Height, TPixelMemory::Mapped, true);
    return surface;
  }

  TSurface(TSurface&& Other) noexcept { *this = std::move(Other); }
  TSurface& operator=(TSurface&& Other) noexcept {
    FPixels = std::move(Other.FPixels);
    FWidth = std::exchange(Other.FWidth, 0);
    FHeight = std::exchange(Other.FHeight, 0);
    return *this;
  }
  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;

  // The same pixels in new memory of the same kind.
  TSurface Clone() const {
    TSurface copy = Uninitialized(FWidth, FHeight, Memory());
    std::copy_n(Data(), PixelCount(), copy.Data());
    return copy;
  }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }
  bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
  TPixelMemory Memory() const { return FPixels.Memory(); }

  TPixel* Row(int Y) {
    assert(Y >= 0 && Y < FHeight);
    return Data() + size_t(Y) * FWidth;
  }
  const TPixel* Row(int Y) const {
    assert(Y >= 0 && Y < FHeight);
    return Data() + size_t(Y) * FWidth;
  }
  TPixel& At(int X, int Y) { return Row(Y)[X]; }
  TPixel At(int X, int Y) const { return Row(Y)[X]; }
  TPixel* Data() { return FPixels.Data(); }
  const TPixel* Data() const { return FPixels.Data(); }

  // Discards the content and fills every pixel; the kind of memory stays.
  void Resize(int Width, int Height, TPixel Fill = PixelRGB(0, 0, 0)) {
    *this = TSurface(Width, Height, Fill, Memory());
  }

 private:
  size_t PixelCount() const { return size_t(FWidth) * FHeight; }
  void Allocate(int Width, int Height, TPixelMemory Memory, bool Zero = false) {
    FWidth = Width > 0 ? Width : 0;
    FHeight = Height > 0 ? Height : 0;
    FPixels = TPixelBuffer(PixelCount(), Memory, Zero);
  }

  int FWidth = 0;
  int FHeight = 0;
  TPixelBuffer FPixels;
};
