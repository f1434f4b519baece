// The paint of drawing windows A and B and, beside it, the same figure drawn by cairo
// without antialiasing, at the program's client size and at full HD.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>

#include "fMain.h"
#include "objects/Rect.h"
#include "platform/headless/HeadlessPlatform.h"

#if __has_include(<cairo.h>)
#include <cairo.h>
#define PAINT_BENCH_CAIRO 1
#endif

namespace {

// The program's own paint of a drawing window of kind A or B, at a client area of Width by
// Height: the window is opened by the launcher's handler on the headless backend, sized,
// painted once by the loop, and then its paint handler runs again and again.
void RunTessera(benchmark::State& State, int Width, int Height, char Kind) {
  TProgramSession session(std::make_unique<THeadlessPlatform>(TRect{0, 0, 2000, 1200}));
  Application->CreateForm(frmMain);
  if (Kind == 'A')
    frmMain->btnNewFormAClick(frmMain);
  else
    frmMain->btnNewFormBClick(frmMain);
  TForm* form = Screen->Forms(Screen->FormCount() - 1);
  form->SetBounds(0, 0, Width + 8, Height + 27);
  Application->ProcessMessages();
  if (form->ClientWidth() != Width || form->ClientHeight() != Height) {
    State.SkipWithError("the window did not take the client size");
    return;
  }
  for (auto _ : State) {
    form->OnPaint(form);
    benchmark::DoNotOptimize(form->Surface().Data());
    benchmark::ClobberMemory();
  }
  delete frmMain;
  frmMain = nullptr;
}

#ifdef PAINT_BENCH_CAIRO
void CairoBackground(cairo_t* Cairo) {
  cairo_set_source_rgb(Cairo, 240 / 255.0, 240 / 255.0, 240 / 255.0);
}

void CairoFigureA(cairo_t* Cairo, int Width, int Height) {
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

void CairoFigureB(cairo_t* Cairo, int Width, int Height) {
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

void RunCairo(benchmark::State& State, int Width, int Height, void (*Paint)(cairo_t*, int, int)) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
  cairo_t* cairo = cairo_create(surface);
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
  for (auto _ : State) {
    Paint(cairo, Width, Height);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    benchmark::ClobberMemory();
  }
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
}
#endif

bool RegisterPaintBenchmarks() {
  struct TSize {
    int Width;
    int Height;
  };
  for (char kind : {'A', 'B'}) {
    for (TSize size : {TSize{292, 273}, TSize{1920, 1080}}) {
      const std::string prefix = std::string("paint/") + kind + "/" + std::to_string(size.Width) +
                                 "x" + std::to_string(size.Height) + "/";
      benchmark::RegisterBenchmark((prefix + "tessera").c_str(), RunTessera, size.Width,
                                   size.Height, kind)
          ->Unit(benchmark::kMillisecond);
#ifdef PAINT_BENCH_CAIRO
      auto* cairo = kind == 'A' ? CairoFigureA : CairoFigureB;
      benchmark::RegisterBenchmark((prefix + "cairo").c_str(), RunCairo, size.Width, size.Height,
                                   cairo)
          ->Unit(benchmark::kMillisecond);
#endif
    }
  }
  return true;
}

const bool Registered = RegisterPaintBenchmarks();

}  // namespace
