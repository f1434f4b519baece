#pragma once
// A 32-bit pixel buffer: every window's retained picture, every decoded image and every
// snapshot is one. Pixels are 0xAARRGGBB; everything the library draws is opaque (AA = FF).
// A surface is moved, never copied by accident: Clone() is the one way to duplicate one.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "objects/Rect.h"
#include "pixels/Pixel.h"
#include "pixels/PixelAllocator.h"
#include "pixels/SpanFill.h"
#include "pixels/Verify.h"

// Where a surface's pixels lie and their size. Something that holds on to a surface across
// a call that may lend its owner new pixels compares these before it writes again.
struct TSurfaceIdentity {
  const void* Data = nullptr;
  int Width = 0;
  int Height = 0;
  bool operator==(const TSurfaceIdentity&) const = default;
};

class TSurface {
 public:
  TSurface() = default;
  // Negative sizes count as zero.
  TSurface(int Width, int Height, TPixel Fill = PixelRGB(0, 0, 0),
           TPixelMemory Memory = TPixelMemory::Heap) {
    Allocate(Width, Height, Memory);
    Raster::FillSpan(Data(), PixelCount(), Fill);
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

  // A surface over Width x Height pixels, row after row, that someone else owns (a window
  // system's buffer): it never frees them and must not outlive them.
  static TSurface Over(TPixel* Pixels, int Width, int Height) {
    TSurface surface;
    surface.FWidth = Width > 0 ? Width : 0;
    surface.FHeight = Height > 0 ? Height : 0;
    surface.FPixels = TPixelBuffer::Lend(Pixels, surface.PixelCount());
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

  // The same pixels in new memory of the same kind (lent pixels are copied to the heap).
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
  TSurfaceIdentity Identity() const { return {Data(), FWidth, FHeight}; }

  TPixel* Row(int Y) {
    TESSERA_VERIFY(Y >= 0 && Y < FHeight);
    return Data() + size_t(Y) * FWidth;
  }
  const TPixel* Row(int Y) const {
    TESSERA_VERIFY(Y >= 0 && Y < FHeight);
    return Data() + size_t(Y) * FWidth;
  }
  TPixel& At(int X, int Y) { return Row(Y)[X]; }
  TPixel At(int X, int Y) const { return Row(Y)[X]; }
  TPixel* Data() { return FPixels.Data(); }
  const TPixel* Data() const { return FPixels.Data(); }

  // Discards the content and fills every pixel; the kind of memory stays.
  void Resize(int Width, int Height, TPixel Fill = PixelRGB(0, 0, 0)) {
    Resize(Width, Height, Fill, Memory());
  }
  // The same in memory of the given kind. The memory in hand is kept when it is of that kind
  // and the new picture fits in it and fills at least half of it, so that a window sized a few
  // pixels at a time takes no new pages at every step. Mapped memory taken anew has room for a
  // quarter more pixels, which cost nothing until they are written.
  void Resize(int Width, int Height, TPixel Fill, TPixelMemory Memory) {
    const int width = Width > 0 ? Width : 0, height = Height > 0 ? Height : 0;
    const size_t count = size_t(width) * size_t(height);
    const size_t capacity = FPixels.Capacity();
    if (Memory != FPixels.Memory() || count > capacity || 2 * count < capacity) {
      // The old memory goes first, so that the heap may hand the same pages out again.
      FPixels = TPixelBuffer();
      FPixels = TPixelBuffer(Memory == TPixelMemory::Mapped ? count + count / 4 : count, Memory);
    }
    FWidth = width;
    FHeight = height;
    Raster::FillSpan(Data(), count, Fill);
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
