// A 32 by 32 straight-alpha icon stretched over drawing window D's client area and over full
// HD, composed by the library's rasteriser; beside it the library's plain stretched copy and
// cairo's OVER operator with nearest-neighbour filtering on the same sizes.
#include <benchmark/benchmark.h>

#include <string>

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

void RunBlend(benchmark::State& State, int Width, int Height) {
  const TSurface icon = Icon();
  TSurface surface(Width, Height, PixelRGB(240, 240, 240));
  // The surface is not cleared between passes, so from the second pass on the icon is composed
  // over the previous result.
  for (auto _ : State) {
    Raster::StretchBlend(surface, surface.BoundsRect(), surface.BoundsRect(), icon);
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
}

void RunCopy(benchmark::State& State, int Width, int Height) {
  const TSurface icon = Icon();
  TSurface surface(Width, Height, PixelRGB(240, 240, 240));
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
  // Cairo gives the stride in bytes and may pad rows, so rows are stepped by it, in pixels, and
  // not by IconSide.
  const int stride = cairo_image_surface_get_stride(source) / 4;
  for (int y = 0; y < IconSide; ++y)
    for (int x = 0; x < IconSide; ++x) {
      const TPixel p = icon.At(x, y);
      const uint32_t a = p >> 24;
      // Scales a channel by alpha, rounding to nearest, and puts it back in its place. The ring's
      // 0x802040C0 becomes 0x80102060: for blue, (192 * 128 + 127) / 255 = 96.
      auto channel = [&](int Shift) { return ((p >> Shift & 0xFF) * a + 127) / 255 << Shift; };
      pixels[y * stride + x] = (a << 24) | channel(16) | channel(8) | channel(0);
    }
  // Cairo must be told that the pixels were written behind its back, or it may draw from stale
  // contents.
  cairo_surface_mark_dirty(source);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  cairo_t* cairo = cairo_create(target);
  // The scale has to come before the source is set, because the pattern is fixed to the
  // transformation in force at that moment. Full HD stretches by 60 across and 33.75 down.
  cairo_scale(cairo, double(Width) / IconSide, double(Height) / IconSide);
  cairo_set_source_surface(cairo, source, 0, 0);
  // The filter belongs to the pattern that the call above created, so it can only be set after it.
  cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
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
