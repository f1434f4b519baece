// The paint of drawing windows A and B as the message loop runs it, and, beside it, the same
// figure drawn by cairo without antialiasing, at the program's client size and at full HD.
//
// The program's side is the whole paint of an invalid window: the frame, the erase of the
// client area, the program's OnPaint and the present to the (headless) backend. The peer
// draws the figure alone onto an image surface, with no frame, no erase and no present, so
// the comparison leans towards the peer by exactly that work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "PhysicalFloor.h"
#include "fMain.h"
#include "forms/Look.h"
#include "objects/Rect.h"
#include "platform/headless/HeadlessPlatform.h"

#if __has_include(<cairo.h>)
#include <cairo.h>
#define PAINT_BENCH_CAIRO 1
#endif

namespace {

using TCairoFigure = void (*)(void* Cairo, int Width, int Height);

#ifdef PAINT_BENCH_CAIRO
void CairoBackground(cairo_t* Cairo) {
  cairo_set_source_rgb(Cairo, 240 / 255.0, 240 / 255.0, 240 / 255.0);
}

void CairoFigureA(void* Context, int Width, int Height) {
  cairo_t* Cairo = static_cast<cairo_t*>(Context);
  CairoBackground(Cairo);
  cairo_paint(Cairo);
  cairo_set_line_width(Cairo, 1);
  TRect r = Rect(0, 0, Width, Height);
  do {
    cairo_rectangle(Cairo, r.Left, r.Top, r.Width(), r.Height());
    CairoBackground(Cairo);
    cairo_fill(Cairo);
    // A 1-wide line on pixel centres covers exactly the outermost pixels.
    cairo_rectangle(Cairo, r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1);
    cairo_set_source_rgb(Cairo, 1, 0, 0);
    cairo_stroke(Cairo);
    InflateRect(&r, -5, -5);
  } while (r.Width() > 0 && r.Height() > 0);
}

void CairoFigureB(void* Context, int Width, int Height) {
  cairo_t* Cairo = static_cast<cairo_t*>(Context);
  CairoBackground(Cairo);
  cairo_paint(Cairo);
  cairo_set_line_width(Cairo, 2);
  TRect r = Rect(0, 0, Width, Height);
  do {
    cairo_save(Cairo);
    cairo_translate(Cairo, (r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
    cairo_scale(Cairo, (r.Width() - 1) / 2.0, (r.Height() - 1) / 2.0);
    cairo_arc(Cairo, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(Cairo);
    CairoBackground(Cairo);
    cairo_fill_preserve(Cairo);
    cairo_set_source_rgb(Cairo, 0, 0, 1);
    cairo_stroke(Cairo);
    InflateRect(&r, -6, -6);
  } while (r.Width() > 2 && r.Height() > 2);
}

// An image surface with the peer's figure drawn once, released with the context.
struct TCairoImage {
  cairo_surface_t* Surface;
  cairo_t* Context;

  TCairoImage(int Width, int Height)
      : Surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height)),
        Context(cairo_create(Surface)) {
    cairo_set_antialias(Context, CAIRO_ANTIALIAS_NONE);
    // Curves flattened as closely as tessera flattens its own (0.3 px), not cairo's finer
    // default: the peer does no more work than it must.
    cairo_set_tolerance(Context, 0.3);
  }
  ~TCairoImage() {
    cairo_destroy(Context);
    cairo_surface_destroy(Surface);
  }
  TCairoImage(const TCairoImage&) = delete;
  TCairoImage& operator=(const TCairoImage&) = delete;

  TPixel At(int X, int Y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(Surface) + size_t(Y) * cairo_image_surface_get_stride(Surface);
    uint32_t pixel;
    std::memcpy(&pixel, row + size_t(X) * 4, 4);
    return pixel;
  }
};

// How the presented client area differs from the peer's picture of the figure: pixels of
// another colour, and those of them that a pen placed a pixel apart does not explain (neither
// picture has the other's colour within one pixel). The peer's pixels carry no alpha, so only
// the colour is compared.
struct TDifference {
  int64_t Pixels = 0;
  int64_t BeyondOnePixel = 0;
};

TDifference CompareWithPeer(const TSurface& Window, const TRect& Client, TCairoFigure Figure) {
  const int width = Client.Width(), height = Client.Height();
  TCairoImage peer(width, height);
  Figure(peer.Context, width, height);
  cairo_surface_flush(peer.Surface);
  auto same = [](TPixel A, TPixel B) { return ((A ^ B) & 0x00FFFFFFu) == 0; };
  auto ours = [&](int X, int Y) { return Window.At(Client.Left + X, Client.Top + Y); };
  auto theirs = [&](int X, int Y) { return peer.At(X, Y); };
  auto nearby = [&](auto Picture, int X, int Y, TPixel Colour) {
    for (int y = std::max(0, Y - 1); y <= std::min(height - 1, Y + 1); ++y) {
      for (int x = std::max(0, X - 1); x <= std::min(width - 1, X + 1); ++x) {
        if (same(Picture(x, y), Colour)) return true;
      }
    }
    return false;
  };
  TDifference difference;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (same(ours(x, y), theirs(x, y))) continue;
      ++difference.Pixels;
      if (!nearby(theirs, x, y, ours(x, y)) && !nearby(ours, x, y, theirs(x, y)))
        ++difference.BeyondOnePixel;
    }
  }
  return difference;
}

void RunCairo(benchmark::State& State, int Width, int Height, TCairoFigure Figure) {
  TCairoImage image(Width, Height);
  for (auto _ : State) {
    Figure(image.Context, Width, Height);
    cairo_surface_flush(image.Surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(image.Surface));
    benchmark::ClobberMemory();
  }
}
#endif

// A drawing window of kind A or B with a client area of Width by Height, opened by the
// launcher's handler on the headless backend and painted once by the loop.
class TDrawingWindow {
 public:
  TDrawingWindow(int Width, int Height, char Kind) {
    auto backend = std::make_unique<THeadlessPlatform>(TRect{0, 0, 2000, 1200});
    FBackend = backend.get();
    FSession = std::make_unique<TProgramSession>(std::move(backend));
    Application->CreateForm(frmMain);
    if (Kind == 'A')
      frmMain->btnNewFormAClick(frmMain);
    else
      frmMain->btnNewFormBClick(frmMain);
    FForm = Screen->Forms(Screen->FormCount() - 1);
    FForm->SetBounds(0, 0, Width + 8, Height + 27);
    Application->ProcessMessages();
  }
  ~TDrawingWindow() {
    delete frmMain;
    frmMain = nullptr;
  }
  TDrawingWindow(const TDrawingWindow&) = delete;
  TDrawingWindow& operator=(const TDrawingWindow&) = delete;

  TForm& Form() const { return *FForm; }
  const TSurface& Presented() const { return FBackend->Window(FForm->Handle())->Pixels; }
  int PresentCount() const { return FBackend->Window(FForm->Handle())->PresentCount; }
  TRect Client() const { return Look::ClientRectInWindow(FForm->Width(), FForm->Height()); }

 private:
  THeadlessPlatform* FBackend = nullptr;
  std::unique_ptr<TProgramSession> FSession;
  TForm* FForm = nullptr;
};

// What the loop does for an invalid window, again and again: the frame, the erase, the
// program's paint and the present, as Application->ProcessMessages() runs them.
void RunTessera(benchmark::State& State, int Width, int Height, char Kind, TCairoFigure Figure) {
  TDrawingWindow window(Width, Height, Kind);
  TForm& form = window.Form();
  if (form.ClientWidth() != Width || form.ClientHeight() != Height) {
    State.SkipWithError("the window did not take the client size");
    return;
  }
#ifdef PAINT_BENCH_CAIRO
  // The picture the timed paint makes, checked once before timing it.
  form.Invalidate();
  Application->ProcessMessages();
  const TDifference difference = CompareWithPeer(window.Presented(), window.Client(), Figure);
  State.counters["differing_pixels"] = double(difference.Pixels);
  State.counters["differing_beyond_1px"] = double(difference.BeyondOnePixel);
  if (Kind == 'A' && difference.Pixels != 0) {
    State.SkipWithError("the picture differs from the peer's");
    return;
  }
#else
  (void)Figure;
#endif
  const int presentsBefore = window.PresentCount();
  for (auto _ : State) {
    form.Invalidate();
    Application->ProcessMessages();
    benchmark::DoNotOptimize(window.Presented().Data());
    benchmark::ClobberMemory();
  }
  if (window.PresentCount() - presentsBefore != int(State.iterations()))
    State.SkipWithError("a paint was not presented");
}

bool RegisterPaintBenchmarks() {
  struct TSize {
    int Width;
    int Height;
  };
  for (char kind : {'A', 'B'}) {
    TCairoFigure figure = nullptr;
#ifdef PAINT_BENCH_CAIRO
    figure = kind == 'A' ? CairoFigureA : CairoFigureB;
#endif
    for (TSize size : {TSize{292, 273}, TSize{1920, 1080}}) {
      const std::string prefix = std::string("paint/") + kind + "/" + std::to_string(size.Width) +
                                 "x" + std::to_string(size.Height) + "/";
      benchmark::RegisterBenchmark((prefix + "tessera").c_str(), RunTessera, size.Width,
                                   size.Height, kind, figure)
          ->Unit(benchmark::kMillisecond);
#ifdef PAINT_BENCH_CAIRO
      benchmark::RegisterBenchmark((prefix + "cairo").c_str(), RunCairo, size.Width, size.Height,
                                   figure)
          ->Unit(benchmark::kMillisecond);
#endif
      // The paint writes the whole window, frame included, and reads nothing.
      BenchFloor::Register(prefix + "floor", size_t(size.Width + 8) * (size.Height + 27) * 4, 0);
    }
  }
  return true;
}

const bool Registered = RegisterPaintBenchmarks();

}  // namespace
