// A 32 by 32 straight-alpha icon stretched over drawing window D's client area and over full
// HD, composed by the library's rasteriser; beside it the library's plain stretched copy and
// cairo's OVER operator with nearest-neighbour filtering on the same sizes. Each side's first
// composition is checked against the reference below before it is timed (each channel
// within 1), and the copy against the icon's pixels exactly. Ratios read off the
// JSON output as IconOver/SIZE/tessera-blend over IconOver/SIZE/cairo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "graphics/Raster.h"
#include "graphics/RasterBlend.h"

#if __has_include(<cairo.h>)
#include <cairo.h>
#define BLEND_BENCH_CAIRO 1
#endif

namespace {

constexpr int IconSide = 32;

// A disc of opaque blue on a transparent field, with a translucent ring between them.
TSurface Icon() {
  // The zero fill leaves every pixel outside the ring at alpha 0, so the loop writes only the disc
  // and the ring.
  TSurface icon(IconSide, IconSide, 0);
  for (int y = 0; y < IconSide; ++y)
    for (int x = 0; x < IconSide; ++x) {
      // Offsets from the centre are doubled to stay whole, since the centre of an even-sided icon
      // falls between pixels: columns 15 and 16 give -1 and 1. The limits 24 and 30 are therefore
      // radii of 12 and 15 pixels.
      const int dx = 2 * x + 1 - IconSide, dy = 2 * y + 1 - IconSide;
      const int distance = dx * dx + dy * dy;
      if (distance < 24 * 24)
        icon.At(x, y) = 0xFF2040C0;
      else if (distance < 30 * 30)
        icon.At(x, y) = 0x802040C0;
    }
  return icon;
}

const TPixel Background = PixelRGB(240, 240, 240);

// How far a channel may lie from the reference: cairo rounds twice (premultiplying, then
// composing), tessera once.
constexpr int Tolerance = 1;

// The icon's pixel Source composed over Background, channel by channel as
// round((S * A + D * (255 - A)) / 255).
TPixel Composed(TPixel Source) {
  const uint32_t alpha = Source >> 24;
  TPixel pixel = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = Source >> shift & 0xFF, d = Background >> shift & 0xFF;
    pixel |= (s * alpha + d * (255 - alpha) + 127) / 255 << shift;
  }
  return pixel;
}

bool Near(TPixel Want, TPixel Got) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(Want >> shift & 0xFF) - int(Got >> shift & 0xFF)) > Tolerance) return false;
  return true;
}

// The source columns a destination column may take: tessera's floor(x * 32 / Width), or with
// PixelCentres the one under the pixel's centre, (x + 0.5) * 32 / Width, or its neighbour when
// the centre lies within 1/1024 of a pixel of their boundary (cairo steps in fixed point, so a
// centre on a boundary may fall either side). Likewise for rows.
std::pair<int, int> Samples(int At, int Size, bool PixelCentres) {
  if (!PixelCentres) {
    const int only = int(int64_t(At) * IconSide / Size);
    return {only, only};
  }
  const double centre = (At + 0.5) * IconSide / Size, slack = 1.0 / 1024;
  return {std::max(int(centre - slack), 0), std::min(int(centre + slack), IconSide - 1)};
}

// Null when every pixel of Pixels (Stride pixels a row) is within Tolerance of the icon
// composed once over Background at one of its samples.
const char* Mismatch(const uint32_t* Pixels, int Stride, int Width, int Height, bool PixelCentres) {
  const TSurface icon = Icon();
  for (int y = 0; y < Height; ++y) {
    const std::pair<int, int> rows = Samples(y, Height, PixelCentres);
    for (int x = 0; x < Width; ++x) {
      const std::pair<int, int> columns = Samples(x, Width, PixelCentres);
      const TPixel got = Pixels[size_t(y) * Stride + x];
      bool near = false;
      for (int sy : {rows.first, rows.second})
        for (int sx : {columns.first, columns.second})
          near = near || Near(Composed(icon.At(sx, sy)), got);
      if (!near) return "the composed pixels differ from the reference";
    }
  }
  return nullptr;
}

void RunBlend(benchmark::State& State, int Width, int Height) {
  const TSurface icon = Icon();
  TSurface surface(Width, Height, Background);
  Raster::StretchBlend(surface, surface.BoundsRect(), surface.BoundsRect(), icon);
  if (const char* error = Mismatch(surface.Data(), Width, Width, Height, false)) {
    State.SkipWithError(error);
    return;
  }
  for (auto _ : State) {
    Raster::StretchBlend(surface, surface.BoundsRect(), surface.BoundsRect(), icon);
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
}

// Null when every pixel of Surface is exactly the icon's pixel at its sample.
const char* CopyMismatch(const TSurface& Surface) {
  const TSurface icon = Icon();
  for (int y = 0; y < Surface.Height(); ++y) {
    const int sy = Samples(y, Surface.Height(), false).first;
    for (int x = 0; x < Surface.Width(); ++x)
      if (Surface.At(x, y) != icon.At(Samples(x, Surface.Width(), false).first, sy))
        return "the copied pixels differ from the icon's";
  }
  return nullptr;
}

void RunCopy(benchmark::State& State, int Width, int Height) {
  const TSurface icon = Icon();
  TSurface surface(Width, Height, Background);
  Raster::StretchCopy(surface, surface.BoundsRect(), surface.BoundsRect(), icon);
  if (const char* error = CopyMismatch(surface)) {
    State.SkipWithError(error);
    return;
  }
  for (auto _ : State) {
    Raster::StretchCopy(surface, surface.BoundsRect(), surface.BoundsRect(), icon);
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
}

#ifdef BLEND_BENCH_CAIRO
// Cairo composes premultiplied pixels, so the icon is converted once, outside the loop.
void RunCairo(benchmark::State& State, int Width, int Height) {
  const TSurface icon = Icon();
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, IconSide, IconSide);
  auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source));
  const int stride = cairo_image_surface_get_stride(source) / 4;
  for (int y = 0; y < IconSide; ++y)
    for (int x = 0; x < IconSide; ++x) {
      const TPixel p = icon.At(x, y);
      const uint32_t a = p >> 24;
      auto channel = [&](int Shift) { return ((p >> Shift & 0xFF) * a + 127) / 255 << Shift; };
      pixels[y * stride + x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  cairo_surface_mark_dirty(source);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  auto* targetPixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
  const int targetStride = cairo_image_surface_get_stride(target) / 4;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) targetPixels[size_t(y) * targetStride + x] = Background;
  cairo_surface_mark_dirty(target);
  cairo_t* cairo = cairo_create(target);
  cairo_scale(cairo, double(Width) / IconSide, double(Height) / IconSide);
  cairo_set_source_surface(cairo, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
  cairo_paint(cairo);
  cairo_surface_flush(target);
  if (const char* error = Mismatch(targetPixels, targetStride, Width, Height, true))
    State.SkipWithError(error);
  else
    for (auto _ : State) {
      cairo_paint(cairo);
      cairo_surface_flush(target);
      benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
      benchmark::ClobberMemory();
    }
  cairo_destroy(cairo);
  cairo_surface_destroy(target);
  cairo_surface_destroy(source);
}
#endif

bool RegisterBlendBenchmarks() {
  const struct {
    const char* Name;
    int Width, Height;
  } sizes[] = {{"client", 292, 273}, {"fullhd", 1920, 1080}};
  for (const auto& size : sizes) {
    const std::string prefix = std::string("IconOver/") + size.Name + "/";
    benchmark::RegisterBenchmark((prefix + "tessera-blend").c_str(), RunBlend, size.Width,
                                 size.Height);
    benchmark::RegisterBenchmark((prefix + "tessera-copy").c_str(), RunCopy, size.Width,
                                 size.Height);
#ifdef BLEND_BENCH_CAIRO
    benchmark::RegisterBenchmark((prefix + "cairo").c_str(), RunCairo, size.Width, size.Height);
#endif
  }
  return true;
}

// Initialising this constant registers the benchmarks before main runs; the returned true exists
// only to give it a value.
const bool Registered = RegisterBlendBenchmarks();

}  // namespace
