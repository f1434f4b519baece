// The polygon fill of small figures, the way a vector drawing is made of them, taken apart to
// show where the time per figure goes. The figures are those of the metafile benchmark's EMF:
// closed paths of three Béziers through points scattered 40 pixels around a centre (flattened
// as the player flattens them), and polygons of six such points. For each kind:
//   fill/KIND/whole    the fill as the player calls it, one figure after another;
//   fill/KIND/edges    the same with a clip no row of the figure meets: the vertices rounded and
//                      the edges made, nothing more;
//   fill/KIND/unpainted the same with a clip of the surface's rows but no columns: edges,
//                      crossings and their sorting, every span clipped away;
//   fill/KIND/spans    the floor, the spans the whole fill writes, found once and written again.
// whole - unpainted is what painting costs over its floor; unpainted - edges is the crossings.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/Curves.h"
#include "graphics/RasterPolygon.h"
#include "pixels/SpanFill.h"
#include "pixels/Surface.h"

namespace {

constexpr int Width = 1920, Height = 1080, Figures = 1250;

struct TFigures {
  std::vector<TPointF> Points;
  std::vector<uint32_t> Counts;  // one figure each
};

// Points 20 to 80 pixels across around a random centre, as the metafile benchmark makes them.
std::vector<TPointF> Around(std::mt19937& Random, int Count) {
  std::uniform_int_distribution<int> x(40, Width - 40), y(40, Height - 40), offset(-40, 40);
  const TPointF centre{double(x(Random)), double(y(Random))};
  std::vector<TPointF> points;
  for (int i = 0; i < Count; ++i)
    points.push_back({centre.X + offset(Random), centre.Y + offset(Random)});
  return points;
}

TFigures Paths() {
  std::mt19937 random(11);
  TFigures figures;
  for (int i = 0; i < Figures; ++i) {
    const std::vector<TPointF> p = Around(random, 10);
    std::vector<TPointF> outline{p[0]};
    for (int c = 0; c < 3; ++c)
      Curves::FlattenBezier(outline.back(), p[1 + 3 * c], p[2 + 3 * c], p[3 + 3 * c], outline);
    figures.Points.insert(figures.Points.end(), outline.begin(), outline.end());
    figures.Counts.push_back(uint32_t(outline.size()));
  }
  return figures;
}

TFigures Polygons() {
  std::mt19937 random(12);
  TFigures figures;
  for (int i = 0; i < Figures; ++i) {
    const std::vector<TPointF> p = Around(random, 6);
    figures.Points.insert(figures.Points.end(), p.begin(), p.end());
    figures.Counts.push_back(6);
  }
  return figures;
}

void Clear(TSurface& Surface, TPixel Color) {
  Raster::FillSpan(Surface.Data(), size_t(Surface.Width()) * size_t(Surface.Height()), Color);
}

TPixel ColorOf(size_t Figure) { return 0xFF000000 | uint32_t(Figure * 2654435761u >> 8); }

// Fills every figure in its own colour under Rule, within Clip.
void FillAll(Raster::TPolygonFill& Fill, TSurface& Surface, const TRect& Clip,
             const TFigures& F, Raster::TFillRule Rule) {
  size_t start = 0;
  for (size_t i = 0; i < F.Counts.size(); ++i) {
    const Raster::TPaint paint{ColorOf(i), nullptr, 0, 0};
    Fill.Fill(Surface, std::span(&Clip, 1), std::span(F.Points).subspan(start, F.Counts[i]),
              std::span(&F.Counts[i], 1), Rule, paint);
    start += F.Counts[i];
  }
}

struct TSpan {
  int Y, Left, Right;
  TPixel Color;
};

// The spans each figure's fill writes: each figure filled alone onto a clear surface and its
// rows read back as runs (a figure's touching spans come back as one, which writes the same
// pixels).
std::vector<TSpan> SpansOf(const TFigures& F, Raster::TFillRule Rule) {
  TSurface surface(Width, Height);
  Raster::TPolygonFill fill;
  const TRect all{0, 0, Width, Height};
  std::vector<TSpan> spans;
  size_t start = 0;
  for (size_t i = 0; i < F.Counts.size(); ++i) {
    Clear(surface, 0);
    const Raster::TPaint paint{ColorOf(i), nullptr, 0, 0};
    fill.Fill(surface, std::span(&all, 1), std::span(F.Points).subspan(start, F.Counts[i]),
              std::span(&F.Counts[i], 1), Rule, paint);
    start += F.Counts[i];
    for (int y = 0; y < Height; ++y) {
      const TPixel* row = surface.Row(y);
      for (int x = 0; x < Width;) {
        if (!row[x]) {
          ++x;
          continue;
        }
        const int left = x;
        while (x < Width && row[x]) ++x;
        spans.push_back({y, left, x, ColorOf(i)});
      }
    }
  }
  return spans;
}

const TFigures& FiguresOf(int Kind) {
  static const TFigures paths = Paths(), polygons = Polygons();
  return Kind == 0 ? paths : polygons;
}

void Counters(benchmark::State& State, const TFigures& F) {
  State.counters["points"] = double(F.Points.size()) / double(F.Counts.size());
}

void FillBench(benchmark::State& State, int Kind, const TRect& Clip) {
  const TFigures& figures = FiguresOf(Kind);
  TSurface surface(Width, Height);
  Clear(surface, 0xFFFFFFFF);
  Raster::TPolygonFill fill;
  for (auto _ : State) {
    FillAll(fill, surface, Clip, figures, Raster::TFillRule::Alternate);
    benchmark::ClobberMemory();
  }
  Counters(State, figures);
}

void SpansBench(benchmark::State& State, int Kind) {
  const TFigures& figures = FiguresOf(Kind);
  static std::vector<TSpan> recorded[2];
  if (recorded[Kind].empty()) recorded[Kind] = SpansOf(figures, Raster::TFillRule::Alternate);
  const std::vector<TSpan>& spans = recorded[Kind];
  // The spans must make the whole fill's picture, or the floor floors something else.
  TSurface played(Width, Height), written(Width, Height);
  Clear(played, 0xFFFFFFFF);
  Clear(written, 0xFFFFFFFF);
  Raster::TPolygonFill fill;
  FillAll(fill, played, TRect{0, 0, Width, Height}, figures, Raster::TFillRule::Alternate);
  for (const TSpan& s : spans) Raster::FillSpan(written.Row(s.Y) + s.Left, size_t(s.Right - s.Left), s.Color);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (played.Row(y)[x] != written.Row(y)[x]) {
        State.SkipWithError("the recorded spans do not make the filled picture");
        return;
      }
  for (auto _ : State) {
    for (const TSpan& s : spans)
      Raster::FillSpan(written.Row(s.Y) + s.Left, size_t(s.Right - s.Left), s.Color);
    benchmark::ClobberMemory();
  }
  Counters(State, figures);
  State.counters["spans"] = double(spans.size());
}

void Register() {
  const char* names[] = {"paths", "polygons"};
  for (int kind = 0; kind < 2; ++kind) {
    const std::string base = std::string("fill/") + names[kind];
    benchmark::RegisterBenchmark((base + "/whole").c_str(), FillBench, kind,
                                 TRect{0, 0, Width, Height})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "/edges").c_str(), FillBench, kind,
                                 TRect{0, 0, Width, 0})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "/unpainted").c_str(), FillBench, kind,
                                 TRect{0, 0, 0, Height})
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((base + "/spans").c_str(), SpansBench, kind)
        ->Unit(benchmark::kMicrosecond);
  }
}

const int Registered = (Register(), 0);

}  // namespace
