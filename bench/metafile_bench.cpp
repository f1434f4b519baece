// Playing metafiles of 10,000 records onto a full-HD surface, the way vector editors write
// them: an EMF of filled and outlined Bézier paths, polygons and polylines under a one-pixel
// pen, with brushes changing as it goes, and a WMF of polygons and polylines. Beside each,
// cairo draws the same figures without antialiasing. The EMF's parts are timed on their own
// too (metafile/emf/paths, /polygons, /polylines), so a change shows where it counts. Each
// picture has two floors: NAME/spans, the spans its play writes, recorded once and filled
// again one after another, and NAME/extents, the same with the touching spans of a record
// joined. A play is timed only once its pixels are close to cairo's, and the floors only
// once the spans make the played picture exactly.
// metafile/hostile/ reads and plays the worst files of tests/support/HostileMetafiles.h.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Metafile.h"
#include "graphics/MetafilePlayer.h"
#include "pixels/SpanFill.h"
#include "support/HostileMetafiles.h"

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

// Points 20 to 80 pixels across around a random centre.
class TScatter {
 public:
  explicit TScatter(unsigned Seed) : FRandom(Seed) {}
  std::vector<TPoint> Around(int Count) {
    const TPoint centre{FX(FRandom), FY(FRandom)};
    std::vector<TPoint> points;
    for (int i = 0; i < Count; ++i)
      points.push_back({centre.X + FOffset(FRandom), centre.Y + FOffset(FRandom)});
    return points;
  }
  uint32_t Color() { return uint32_t(FRandom()) & 0xFFFFFF; }

 private:
  std::mt19937 FRandom;
  std::uniform_int_distribution<int> FX{40, Width - 40}, FY{40, Height - 40}, FOffset{-40, 40};
};

// The EMF: 1,250 paths of six records each, 1,250 polygons, 750 polylines and 250 brush
// changes of two records: 10,000 records.
std::vector<TFigure> EmfFigures() {
  TScatter scatter(11);
  std::vector<TFigure> figures;
  for (int i = 0; i < 1250; ++i) {
    if (i % 5 == 0) figures.push_back({TKind::Brush, {}, scatter.Color()});
    figures.push_back({TKind::Path, scatter.Around(10)});
    figures.push_back({TKind::Polygon, scatter.Around(6)});
    if (i % 5 < 3) figures.push_back({TKind::Polyline, scatter.Around(6)});
  }
  return figures;
}

// The WMF: 4,750 polygons, 4,500 polylines and 250 brush changes of three records (create,
// select, delete the one before): 10,000 records.
std::vector<TFigure> WmfFigures() {
  TScatter scatter(13);
  std::vector<TFigure> figures;
  for (int i = 0; i < 2500; ++i) {
    if (i % 10 == 0) {
      figures.push_back({TKind::Brush, {}, scatter.Color()});
      figures.push_back({TKind::Polygon, scatter.Around(6)});
      continue;
    }
    figures.push_back({TKind::Polygon, scatter.Around(6)});
    figures.push_back({TKind::Polyline, scatter.Around(6)});
    figures.push_back({TKind::Polygon, scatter.Around(10)});
    figures.push_back({TKind::Polyline, scatter.Around(4)});
  }
  return figures;
}

// Only the figures of one kind, with the brushes that colour them.
std::vector<TFigure> OnlyOf(const std::vector<TFigure>& Figures, TKind Kind) {
  std::vector<TFigure> kept;
  for (const TFigure& f : Figures)
    if (f.Kind == Kind || (f.Kind == TKind::Brush && Kind != TKind::Polyline)) kept.push_back(f);
  return kept;
}

std::vector<uint8_t> LittleEndian(const std::vector<uint32_t>& Words, int Bytes) {
  std::vector<uint8_t> out;
  for (uint32_t w : Words)
    for (int i = 0; i < Bytes; ++i) out.push_back(uint8_t(w >> (8 * i)));
  return out;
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
    return LittleEndian(words, 4);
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

// A placeable WMF whose box is the picture in pixels at 96 per inch, so that drawn into a
// Width x Height rectangle its units are pixels.
std::vector<uint8_t> WmfOf(const std::vector<TFigure>& Figures, int& Records) {
  constexpr uint32_t Polygon = 0x0324, Polyline = 0x0325, CreateBrush = 0x02FC,
                     SelectObject = 0x012D, DeleteObject = 0x01F0;
  std::vector<uint32_t> body;
  Records = 0;
  auto record = [&](uint32_t Function, const std::vector<uint32_t>& Words) {
    const uint32_t size = uint32_t(Words.size() + 3);
    body.insert(body.end(), {size & 0xFFFF, size >> 16, Function});
    body.insert(body.end(), Words.begin(), Words.end());
    ++Records;
  };
  uint32_t slot = 0;  // the slot the next brush lands in: the lowest free one
  for (const TFigure& f : Figures) {
    if (f.Kind == TKind::Brush) {
      record(CreateBrush, {0, f.Color & 0xFFFF, f.Color >> 16, 0});
      record(SelectObject, {slot});
      record(DeleteObject, {1 - slot});
      slot = 1 - slot;
      continue;
    }
    std::vector<uint32_t> words{uint32_t(f.Points.size())};
    for (const TPoint& p : f.Points) words.insert(words.end(), {uint32_t(p.X), uint32_t(p.Y)});
    record(f.Kind == TKind::Polygon ? Polygon : Polyline, words);
  }
  body.insert(body.end(), {3, 0, 0});
  std::vector<uint32_t> words{0xCDD7, 0x9AC6, 0, 0, 0, Width, Height, 96, 0, 0};
  uint32_t checksum = 0;
  for (uint32_t w : words) checksum ^= w;
  words.push_back(checksum);
  const size_t total = 9 + body.size();
  words.insert(words.end(),
               {2, 9, 0x0300, uint32_t(total & 0xFFFF), uint32_t(total >> 16), 2, 0, 0, 0});
  words.insert(words.end(), body.begin(), body.end());
  return LittleEndian(words, 2);
}

// One horizontal run of pixels a play writes in one colour.
struct TSpan {
  int32_t Y, Left, Right;
  TPixel Color;
};

// The spans a play writes, found once: the picture is played record by record onto two
// surfaces at once, which differ in every pixel (by the lowest alpha bit, which no opaque
// paint leaves alone) until a record writes it; after each record the pixels both surfaces
// agree on are its spans, and they are told apart again. Only the boxes a record can write
// are looked at: the points of the figure it ends (a path's records add up) and of the one
// before, whose fill the player may hold back until this record. A last look at the whole
// surface finds any write outside them (Missed counts those pixels).
class TSpanRecorder {
 public:
  TSpanRecorder()
      : FA(Width, Height, PixelRGB(255, 255, 255)),
        FB(Width, Height, Marked(PixelRGB(255, 255, 255))) {}

  std::vector<TSpan> Record(const TMetafileRecords& Records, uint64_t& Missed) {
    TMetafileTarget target = MetafileTargetFor(Records, Rect(0, 0, Width, Height));
    target.Clip = FA.BoundsRect();
    TMetafileTarget twin = target;
    target.Surface = &FA;
    twin.Surface = &FB;
    TMetafilePlayer a(Records, target), b(Records, twin);
    TRect figure{}, last{};
    for (const TMetaRecord& record : Records.Records) {
      figure = Union(figure, BoxOf(Records, record));
      a.PlayRecord(record);
      b.PlayRecord(record);
      const size_t before = FSpans.size();
      Scan(last);
      Scan(figure);
      // A record that writes ends the figure, unless it only wrote what was held back.
      if (FSpans.size() > before && !figure.IsEmpty()) {
        last = figure;
        figure = TRect{};
      }
    }
    a.Finish();
    b.Finish();
    Scan(last);
    Scan(figure);
    const size_t seen = FSpans.size();
    Scan(FA.BoundsRect());
    Missed = 0;
    for (size_t i = seen; i < FSpans.size(); ++i) Missed += FSpans[i].Right - FSpans[i].Left;
    return std::move(FSpans);
  }
  // The same writes with the spans of one look that touch each other joined, whatever their
  // colours: a figure's row of outline, fill and outline is one span to write.
  std::vector<TSpan> Extents() { return std::move(FExtents); }
  const TSurface& Played() const { return FA; }

 private:
  static TPixel Marked(TPixel P) { return P ^ 0x01000000u; }
  static TRect Union(const TRect& A, const TRect& B) {
    if (A.IsEmpty()) return B;
    if (B.IsEmpty()) return A;
    return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                 std::max(A.Bottom, B.Bottom)};
  }
  // The points of a record, in pixels (the pictures here map logical units onto pixels one
  // to one), widened by the pen.
  static TRect BoxOf(const TMetafileRecords& Records, const TMetaRecord& Record) {
    TRect box{};
    auto add = [&](TMetaPoint P) {
      box = Union(box, TRect{P.X - 2, P.Y - 2, P.X + 3, P.Y + 3});
    };
    if (const auto* poly = std::get_if<Meta::TPoly>(&Record))
      for (uint32_t i = 0; i < poly->PointCount; ++i) add(Records.Points[poly->FirstPoint + i]);
    if (const auto* move = std::get_if<Meta::TMoveTo>(&Record)) add(move->Point);
    return box;
  }
  // The pixels of R both surfaces agree on, as spans of one colour; then told apart again.
  void Scan(TRect R) {
    int extentRow = -1, extentEnd = -1;
    R.Left = std::max(R.Left, 0), R.Top = std::max(R.Top, 0);
    R.Right = std::min(R.Right, Width), R.Bottom = std::min(R.Bottom, Height);
    for (int y = R.Top; y < R.Bottom; ++y) {
      TPixel* a = FA.Row(y);
      TPixel* b = FB.Row(y);
      for (int x = R.Left; x < R.Right;) {
        if (a[x] != b[x]) {
          ++x;
          continue;
        }
        const int left = x;
        const TPixel color = a[x];
        while (x < R.Right && a[x] == b[x] && a[x] == color) b[x] = Marked(a[x]), ++x;
        FSpans.push_back({y, left, x, color});
        if (left == extentEnd && y == extentRow)
          FExtents.back().Right = x;
        else
          FExtents.push_back({y, left, x, color});
        extentRow = y, extentEnd = x;
      }
    }
  }

  TSurface FA, FB;
  std::vector<TSpan> FSpans, FExtents;
};

bool SameSurfaces(const TSurface& A, const TSurface& B) {
  return A.Width() == B.Width() && A.Height() == B.Height() &&
         std::equal(A.Data(), A.Data() + size_t(A.Width()) * A.Height(), B.Data());
}

// The spans of a play written again, each a fill of one colour, onto the starting picture.
void FillSpans(TSurface& Surface, const std::vector<TSpan>& Spans) {
  for (const TSpan& span : Spans)
    Raster::FillSpan(Surface.Row(span.Y) + span.Left, size_t(span.Right - span.Left), span.Color);
}

#ifdef METAFILE_BENCH_CAIRO
uint64_t PixelsUnlikeCairo(const TSurface& Played, const std::vector<TFigure>& Figures);
#endif

// Tessera's play and cairo's aliased drawing of the same figures part at the edges, where
// the two rasterisers choose pixels differently, so a pixel counts as unlike only when cairo
// has its colour nowhere within one pixel of it. The plays measure 0.03% to 0.7% of such
// pixels; one that loses, misplaces or miscolours figures has far more.
constexpr double MostUnlikeCairo = 0.01;

void RunTessera(benchmark::State& State, const std::vector<uint8_t>& Bytes, int Records,
                const std::vector<TFigure>& Figures) {
  TMetafile picture;
  picture.LoadFromBytes(Bytes);
  TSurface surface(Width, Height, PixelRGB(255, 255, 255));
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  picture.Draw(canvas, Rect(0, 0, Width, Height));
#ifdef METAFILE_BENCH_CAIRO
  const double unlike = double(PixelsUnlikeCairo(surface, Figures)) / (double(Width) * Height);
  State.counters["unlike_cairo"] = unlike;
  if (unlike > MostUnlikeCairo) {
    State.SkipWithError("more than 1% of the played pixels are unlike cairo's");
    return;
  }
#endif
  for (auto _ : State) {
    picture.Draw(canvas, Rect(0, 0, Width, Height));
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
  State.counters["records"] = Records;
}

#ifdef METAFILE_BENCH_CAIRO
// The figures drawn by cairo onto its white picture.
void DrawCairo(cairo_t* Cairo, const std::vector<TFigure>& Figures) {
  auto trace = [&](const TFigure& F) {
    // Lines through pixel centres, as the one-pixel pen draws them.
    cairo_move_to(Cairo, F.Points[0].X + 0.5, F.Points[0].Y + 0.5);
    if (F.Kind == TKind::Path) {
      for (size_t i = 1; i + 2 < F.Points.size(); i += 3)
        cairo_curve_to(Cairo, F.Points[i].X + 0.5, F.Points[i].Y + 0.5, F.Points[i + 1].X + 0.5,
                       F.Points[i + 1].Y + 0.5, F.Points[i + 2].X + 0.5, F.Points[i + 2].Y + 0.5);
    } else {
      for (size_t i = 1; i < F.Points.size(); ++i)
        cairo_line_to(Cairo, F.Points[i].X + 0.5, F.Points[i].Y + 0.5);
    }
  };
  double r = 1, g = 1, b = 1;
  for (const TFigure& f : Figures) {
    if (f.Kind == TKind::Brush) {
      r = (f.Color & 0xFF) / 255.0, g = ((f.Color >> 8) & 0xFF) / 255.0,
      b = (f.Color >> 16) / 255.0;
      continue;
    }
    trace(f);
    if (f.Kind != TKind::Polyline) {
      cairo_close_path(Cairo);
      cairo_set_source_rgb(Cairo, r, g, b);
      cairo_fill_preserve(Cairo);
    }
    cairo_set_source_rgb(Cairo, 0, 0, 0);
    cairo_stroke(Cairo);
  }
}

struct TCairoPicture {
  cairo_surface_t* Surface;
  cairo_t* Cairo;
  TCairoPicture() {
    Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    Cairo = cairo_create(Surface);
    cairo_set_antialias(Cairo, CAIRO_ANTIALIAS_NONE);
    // Curves flattened as closely as the player flattens its own (0.3 px), not cairo's finer
    // default: the peer does no more work than it must.
    cairo_set_tolerance(Cairo, 0.3);
    cairo_set_line_width(Cairo, 1);
    // Both files fill in the alternate mode a device context starts with.
    cairo_set_fill_rule(Cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(Cairo, 1, 1, 1);
    cairo_paint(Cairo);
  }
  ~TCairoPicture() {
    cairo_destroy(Cairo);
    cairo_surface_destroy(Surface);
  }
};

void RunCairo(benchmark::State& State, const std::vector<TFigure>& Figures) {
  TCairoPicture picture;
  for (auto _ : State) {
    DrawCairo(picture.Cairo, Figures);
    cairo_surface_flush(picture.Surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(picture.Surface));
    benchmark::ClobberMemory();
  }
}

// How many pixels of Played differ from cairo's drawing of the same figures in colour.
uint64_t PixelsUnlikeCairo(const TSurface& Played, const std::vector<TFigure>& Figures) {
  TCairoPicture picture;
  DrawCairo(picture.Cairo, Figures);
  cairo_surface_flush(picture.Surface);
  const uint8_t* data = cairo_image_surface_get_data(picture.Surface);
  const int stride = cairo_image_surface_get_stride(picture.Surface);
  auto cairoAt = [&](int X, int Y) {
    return reinterpret_cast<const uint32_t*>(data + size_t(Y) * stride)[X] & 0xFFFFFF;
  };
  // A pixel is unlike when cairo has its colour nowhere within one pixel of it.
  uint64_t unlike = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const uint32_t color = Played.At(x, y) & 0xFFFFFF;
      bool near = false;
      for (int ny = std::max(y - 1, 0); !near && ny <= std::min(y + 1, Height - 1); ++ny)
        for (int nx = std::max(x - 1, 0); !near && nx <= std::min(x + 1, Width - 1); ++nx)
          near = cairoAt(nx, ny) == color;
      unlike += !near;
    }
  return unlike;
}
#endif

// The spans of a play, recorded once per picture, and the picture they make.
struct TRecordedPlay {
  std::vector<TSpan> Spans;    // in colour, as the play writes them
  std::vector<TSpan> Extents;  // what is timed: Spans, the touching ones of a record joined
  uint64_t Missed = 0;
  TSurface Picture;
};

const TRecordedPlay& RecordedPlay(const std::vector<uint8_t>& Bytes) {
  static std::map<std::vector<uint8_t>, TRecordedPlay> recorded;
  auto found = recorded.find(Bytes);
  if (found != recorded.end()) return found->second;
  TMetafile picture;
  picture.LoadFromBytes(Bytes);
  TSpanRecorder recorder;
  TRecordedPlay play;
  play.Spans = recorder.Record(*picture.Records(), play.Missed);
  play.Extents = recorder.Extents();
  play.Picture = recorder.Played().Clone();
  return recorded.emplace(Bytes, std::move(play)).first->second;
}

// The span floors, in the same run as the play: the spans it writes, each filled once in its
// colour (Joined false: `spans`, which make the played picture exactly), or with the touching
// spans of one look joined whatever their colours (`extents`, the stricter floor: a figure's
// row of outline, fill and outline is one fill).
void RunSpans(benchmark::State& State, const std::vector<uint8_t>& Bytes, bool Joined) {
  const TRecordedPlay& play = RecordedPlay(Bytes);
  TSurface surface(Width, Height, PixelRGB(255, 255, 255));
  FillSpans(surface, play.Spans);
  if (!SameSurfaces(surface, play.Picture)) {
    State.SkipWithError("the recorded spans do not make the played picture");
    return;
  }
  const std::vector<TSpan>& spans = Joined ? play.Extents : play.Spans;
  uint64_t pixels = 0;
  for (const TSpan& span : spans) pixels += span.Right - span.Left;
  for (auto _ : State) {
    FillSpans(surface, spans);
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
  State.counters["spans"] = double(spans.size());
  State.counters["pixels"] = double(pixels);
  State.counters["missed"] = double(play.Missed);
}

// A picture under metafile/NAME/, played by tessera and drawn by cairo.
void Register(const std::string& Name, const std::vector<TFigure>& Figures, bool Emf) {
  int records = 0;
  const std::vector<uint8_t> bytes = Emf ? EmfOf(Figures, records) : WmfOf(Figures, records);
  benchmark::RegisterBenchmark(("metafile/" + Name + "/tessera").c_str(), [=](benchmark::State& S) {
    RunTessera(S, bytes, records, Figures);
  })->Unit(benchmark::kMillisecond);
  for (bool joined : {false, true})
    benchmark::RegisterBenchmark(
        ("metafile/" + Name + (joined ? "/extents" : "/spans")).c_str(),
        [=](benchmark::State& S) { RunSpans(S, bytes, joined); })
        ->Unit(benchmark::kMillisecond);
#ifdef METAFILE_BENCH_CAIRO
  benchmark::RegisterBenchmark(("metafile/" + Name + "/cairo").c_str(), [=](benchmark::State& S) {
    RunCairo(S, Figures);
  })->Unit(benchmark::kMillisecond);
#endif
}

// A hostile file read and played at its natural size, 1024 x 768, as a viewer opens it. What
// it must stay under is 1 s per megabyte of file.
void RunHostile(benchmark::State& State, const std::vector<uint8_t>& Bytes) {
  TSurface surface(Hostile::Width, Hostile::Height, PixelRGB(255, 255, 255));
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  for (auto _ : State) {
    TMetafile picture;
    picture.LoadFromBytes(Bytes);
    picture.Draw(canvas, surface.BoundsRect());
    benchmark::DoNotOptimize(surface.Data());
    benchmark::ClobberMemory();
  }
  State.counters["MB"] = double(Bytes.size()) / 1e6;
}

void RegisterHostile(const std::string& Name, std::vector<uint8_t> Bytes) {
  benchmark::RegisterBenchmark(("metafile/hostile/" + Name).c_str(), [=](benchmark::State& S) {
    RunHostile(S, Bytes);
  })->Unit(benchmark::kMillisecond);
}

bool RegisterMetafileBenchmarks() {
  const std::vector<TFigure> emf = EmfFigures();
  Register("emf/10000", emf, true);
  Register("emf/paths", OnlyOf(emf, TKind::Path), true);
  Register("emf/polygons", OnlyOf(emf, TKind::Polygon), true);
  Register("emf/polylines", OnlyOf(emf, TKind::Polyline), true);
  Register("wmf/10000", WmfFigures(), false);
  RegisterHostile("emf-clip-storm-40000", Hostile::EmfClipStorm(40'000));
  RegisterHostile("wmf-clip-storm-60000", Hostile::WmfClipStorm(60'000));
  RegisterHostile("emf-saved-region-512x384x1024", Hostile::EmfSavedRegion(512, 384, 1024));
  RegisterHostile("emf-overdraw-40000", Hostile::EmfOverdraw(40'000));
  RegisterHostile("emf-dashed-pen-200000x1024", Hostile::EmfDashedPenSaves(200'000, 1024));
  RegisterHostile("wmf-objects-65535", Hostile::WmfManyObjects(65'535));
  return true;
}

const bool Registered = RegisterMetafileBenchmarks();

}  // namespace
