// Playing an EMF of 10,000 records onto a full-HD surface, the way vector editors write them:
// filled and outlined Bézier paths, polygons and polylines under a one-pixel pen, with
// brushes changing as it goes. Beside it, cairo draws the same figures without antialiasing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Metafile.h"

#if __has_include(<cairo.h>)
#include <cairo.h>
#define METAFILE_BENCH_CAIRO 1
#endif

namespace {

constexpr int Width = 1920, Height = 1080;

enum class TKind { Path, Polygon, Polyline, Brush };

struct TFigure {
  TKind Kind;
  std::vector<TPoint> Points;  // paths: a start and three points per curve
  uint32_t Color = 0;          // brushes: 0x00BBGGRR
};

// 1,250 paths of six records each, 1,250 polygons, 750 polylines and 250 brush changes of two
// records: 10,000 records, figures 20 to 80 pixels across.
std::vector<TFigure> Figures() {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(40, Width - 40), y(40, Height - 40), offset(-40, 40);
  std::vector<TFigure> figures;
  auto around = [&](int Count) {
    const TPoint centre{x(random), y(random)};
    std::vector<TPoint> points;
    for (int i = 0; i < Count; ++i)
      points.push_back({centre.X + offset(random), centre.Y + offset(random)});
    return points;
  };
  for (int i = 0; i < 1250; ++i) {
    if (i % 5 == 0) figures.push_back({TKind::Brush, {}, uint32_t(random()) & 0xFFFFFF});
    figures.push_back({TKind::Path, around(10)});
    figures.push_back({TKind::Polygon, around(6)});
    if (i % 5 < 3) figures.push_back({TKind::Polyline, around(6)});
  }
  return figures;
}

class TEmfBytes {
 public:
  void Record(uint32_t Type, const std::vector<uint32_t>& Values) {
    FWords.push_back(Type);
    FWords.push_back(uint32_t(8 + 4 * Values.size()));
    FWords.insert(FWords.end(), Values.begin(), Values.end());
    ++FRecords;
  }
  void Poly16(uint32_t Type, const std::vector<TPoint>& Points) {
    std::vector<uint32_t> values{0, 0, Width, Height, uint32_t(Points.size())};
    for (const TPoint& p : Points)
      values.push_back((uint32_t(p.X) & 0xFFFF) | (uint32_t(p.Y) << 16));
    Record(Type, values);
  }
  int Records() const { return FRecords; }

  // Frame in 0.01 mm for a device of 96 pixels per inch: the picture is Width x Height pixels.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint32_t> words = {1,     88,    0,          0,       Width - 1, Height - 1, 0, 0,
                                   50800, 28575, 0x464D4520, 0x10000, 0,         0,          4, 0,
                                   0,     0,     Width,      Height,  508,       286};
    words[12] = uint32_t(4 * (words.size() + FWords.size() + 5));
    words.insert(words.end(), FWords.begin(), FWords.end());
    words.insert(words.end(), {14, 20, 0, 16, 20});
    std::vector<uint8_t> bytes;
    for (uint32_t w : words)
      for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
    return bytes;
  }

 private:
  std::vector<uint32_t> FWords;
  int FRecords = 0;
};

std::vector<uint8_t> EmfOf(const std::vector<TFigure>& Figures, int& Records) {
  constexpr uint32_t PolyBezierTo16 = 88, Polygon16 = 86, Polyline16 = 87, MoveTo = 27,
                     BeginPath = 59, EndPath = 60, CloseFigure = 61, StrokeAndFillPath = 63,
                     CreateBrush = 39, SelectObject = 37;
  TEmfBytes emf;
  uint32_t slot = 1;
  for (const TFigure& f : Figures) {
    switch (f.Kind) {
      case TKind::Brush:
        emf.Record(CreateBrush, {slot, 0, f.Color, 0});
        emf.Record(SelectObject, {slot});
        slot = slot == 1 ? 2 : 1;
        break;
      case TKind::Path:
        emf.Record(BeginPath, {});
        emf.Record(MoveTo, {uint32_t(f.Points[0].X), uint32_t(f.Points[0].Y)});
        emf.Poly16(PolyBezierTo16, std::vector<TPoint>(f.Points.begin() + 1, f.Points.end()));
        emf.Record(CloseFigure, {});
        emf.Record(EndPath, {});
        emf.Record(StrokeAndFillPath, {0, 0, Width, Height});
        break;
      case TKind::Polygon:
        emf.Poly16(Polygon16, f.Points);
        break;
      case TKind::Polyline:
        emf.Poly16(Polyline16, f.Points);
        break;
    }
  }
  Records = emf.Records();
  return emf.Bytes();
}

void RunTessera(benchmark::State& State) {
  int records = 0;
  TMetafile picture;
  picture.LoadFromBytes(EmfOf(Figures(), records));
  TSurface surface(Width, Height, PixelRGB(255, 255, 255));
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  for (auto _ : State) {
    picture.Draw(canvas, Rect(0, 0, Width, Height));
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
  State.counters["records"] = records;
}

#ifdef METAFILE_BENCH_CAIRO
void RunCairo(benchmark::State& State) {
  const std::vector<TFigure> figures = Figures();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cairo, 1);
  auto trace = [&](const TFigure& F) {
    // Lines through pixel centres, as the one-pixel pen draws them.
    cairo_move_to(cairo, F.Points[0].X + 0.5, F.Points[0].Y + 0.5);
    if (F.Kind == TKind::Path) {
      for (size_t i = 1; i + 2 < F.Points.size(); i += 3)
        cairo_curve_to(cairo, F.Points[i].X + 0.5, F.Points[i].Y + 0.5, F.Points[i + 1].X + 0.5,
                       F.Points[i + 1].Y + 0.5, F.Points[i + 2].X + 0.5, F.Points[i + 2].Y + 0.5);
    } else {
      for (size_t i = 1; i < F.Points.size(); ++i)
        cairo_line_to(cairo, F.Points[i].X + 0.5, F.Points[i].Y + 0.5);
    }
  };
  for (auto _ : State) {
    double r = 1, g = 1, b = 1;
    for (const TFigure& f : figures) {
      if (f.Kind == TKind::Brush) {
        r = (f.Color & 0xFF) / 255.0, g = ((f.Color >> 8) & 0xFF) / 255.0,
        b = (f.Color >> 16) / 255.0;
        continue;
      }
      trace(f);
      if (f.Kind != TKind::Polyline) {
        cairo_close_path(cairo);
        cairo_set_source_rgb(cairo, r, g, b);
        cairo_fill_preserve(cairo);
      }
      cairo_set_source_rgb(cairo, 0, 0, 0);
      cairo_stroke(cairo);
    }
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
  }
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
}
#endif

bool RegisterMetafileBenchmarks() {
  benchmark::RegisterBenchmark("metafile/10000-records/1920x1080/tessera", RunTessera)
      ->Unit(benchmark::kMillisecond);
#ifdef METAFILE_BENCH_CAIRO
  benchmark::RegisterBenchmark("metafile/10000-records/1920x1080/cairo", RunCairo)
      ->Unit(benchmark::kMillisecond);
#endif
  return true;
}

const bool Registered = RegisterMetafileBenchmarks();

}  // namespace
