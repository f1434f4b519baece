#pragma once
// Picture files holding given pixels, for tests that load pictures from disk.
#include <cstdint>
#include <vector>

#include "pixels/Surface.h"
#include "imaging/IcoTestWriter.h"

// A 24-bit bitmap file of Pixels; the alpha bytes are dropped.
inline std::vector<uint8_t> BmpOf(const TSurface& Pixels) {
  TBmpLayout layout;
  layout.Width = Pixels.Width();
  layout.Height = Pixels.Height();
  const size_t stride = (size_t(Pixels.Width()) * 3 + 3) / 4 * 4;
  for (int y = Pixels.Height() - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < Pixels.Width(); ++x) {
      const TPixel p = Pixels.At(x, y);
      layout.Pixels.insert(layout.Pixels.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    }
    layout.Pixels.resize(layout.Pixels.size() + stride - size_t(Pixels.Width()) * 3, 0);
  }
  return MakeBmp(layout);
}

// An icon file with one 32-bit image per surface, in order, their straight alpha as given
// and their masks clear.
inline std::vector<uint8_t> IconOf(const std::vector<const TSurface*>& Images) {
  TIcoFile file;
  for (const TSurface* of : Images) {
    const TSurface& image = *of;
    std::vector<uint8_t> rows;
    for (int y = image.Height() - 1; y >= 0; --y)
      for (int x = 0; x < image.Width(); ++x)
        for (int shift = 0; shift < 32; shift += 8)
          rows.push_back(uint8_t(image.At(x, y) >> shift));
    const size_t maskStride = (size_t(image.Width()) + 31) / 32 * 4;
    file.Entries.push_back(
        Entry(IconDib(Layout(image.Width(), image.Height(), 32, rows),
                      std::vector<uint8_t>(maskStride * size_t(image.Height()), 0)),
              uint8_t(image.Width()), 32));
  }
  return MakeIco(file);
}

// One of IconOf's images, named without copying it (surfaces are copied only by Clone()).
struct TIconImageOf {
  TIconImageOf(const TSurface& Image) : Image(&Image) {}
  const TSurface* Image;
};

inline std::vector<uint8_t> IconOf(std::initializer_list<TIconImageOf> Images) {
  std::vector<const TSurface*> images;
  for (const TIconImageOf& of : Images) images.push_back(of.Image);
  return IconOf(images);
}

inline std::vector<uint8_t> IconOf(const std::vector<TSurface>& Images) {
  std::vector<const TSurface*> images;
  for (const TSurface& image : Images) images.push_back(&image);
  return IconOf(images);
}
