// The whole paint of drawing window C as the message loop runs it (form.Invalidate() and
// Application->ProcessMessages(): the window's frame, the erase, the program's paint, which opens,
// reads and decodes BACK1.BMP from the current folder, stretches it over the client area and draws
// its frames, and the present); beside it a copy floor that only reads the same file (open,
// read into a buffer, close) and writes every client pixel once, and the physical floor of
// writing the window's bytes or reading the file's at the machine's memory speed. Pictures of
// 640x480 and 4000x3000 at 24 bits, each in a temporary folder of its own, shown at the program's
// client size and at full HD. Before timing, the painted client area is checked pixel for pixel
// against a picture the benchmark makes itself from the colours the file was written with.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PhysicalFloor.h"
#include "PictureFolders.h"
#include "fFunc2.h"
#include "fMain.h"
#include "forms/Look.h"
#include "pixels/SpanFill.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

namespace fs = std::filesystem;

struct TPicture {
  const char* Name;
  int Width;
  int Height;
};

const TPicture Pictures[] = {{"640x480", 640, 480}, {"4000x3000", 4000, 3000}};

BenchBmp::TPictureFolders& Folders() {
  static BenchBmp::TPictureFolders folders("paintc");
  return folders;
}

fs::path FolderOf(const TPicture& Picture) {
  return Folders().FolderOf(Picture.Width, Picture.Height);
}

// What window C must show in a client area of Width x Height, made without the library: the
// picture's colours (the file holds them exactly, at 24 bits) stretched nearest-neighbour, client
// pixel x taking picture column floor(x * pictureWidth / Width) and rows alike, under black
// one-pixel frames, the first on the client area's edge and each next one 5 pixels further in
// while the rectangle left is not empty.
std::vector<TPixel> ReferencePicture(const TPicture& Picture, int Width, int Height) {
  std::vector<TPixel> pixels(size_t(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    const int sy = int(int64_t(y) * Picture.Height / Height);
    for (int x = 0; x < Width; ++x) {
      const int sx = int(int64_t(x) * Picture.Width / Width);
      uint8_t r, g, b;
      BenchBmp::ColourAt(sx, sy, Picture.Width, Picture.Height, r, g, b);
      pixels[size_t(y) * Width + x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
  }
  const TPixel black = 0xFF000000u;
  for (int left = 0, top = 0, right = Width, bottom = Height; right > left && bottom > top;
       left += 5, top += 5, right -= 5, bottom -= 5) {
    for (int x = left; x < right; ++x)
      pixels[size_t(top) * Width + x] = pixels[size_t(bottom - 1) * Width + x] = black;
    for (int y = top; y < bottom; ++y)
      pixels[size_t(y) * Width + left] = pixels[size_t(y) * Width + right - 1] = black;
  }
  return pixels;
}

// Client pixels of the painted window unlike the reference.
int64_t DifferingPixels(TForm& Form, const TPicture& Picture, int Width, int Height) {
  const TSurface& window = Platform().WindowPixels(Form.Handle());
  const TRect client = Look::ClientRectInWindow(Form.Width(), Form.Height());
  const std::vector<TPixel> reference = ReferencePicture(Picture, Width, Height);
  int64_t differing = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      differing += window.At(client.Left + x, client.Top + y) != reference[size_t(y) * Width + x];
  return differing;
}

void PaintTessera(benchmark::State& State, const TPicture* Picture, int Width, int Height) {
  BenchBmp::TInFolder here(FolderOf(*Picture));
  TProgramSession session(std::make_unique<THeadlessPlatform>(TRect{0, 0, 2000, 1200}));
  Application->CreateForm(frmMain);
  frmMain->btnNewFormCClick(frmMain);
  TForm* form = Screen->Forms(Screen->FormCount() - 1);
  form->SetBounds(0, 0, Width + 8, Height + 27);
  Application->ProcessMessages();
  int64_t differing = -1;
  if (form->ClientWidth() == Width && form->ClientHeight() == Height) {
    form->Invalidate();
    Application->ProcessMessages();
    differing = DifferingPixels(*form, *Picture, Width, Height);
    State.counters["differing_pixels"] = double(differing);
  }
  // The reference follows the library's documented mapping, so every pixel must match.
  if (differing < 0) {
    State.SkipWithError("the window did not take the client size");
  } else if (differing > 0) {
    State.SkipWithError((std::to_string(differing) +
                         " client pixels of the painted window differ from the reference")
                            .c_str());
  } else {
    for (auto _ : State) {
      form->Invalidate();
      Application->ProcessMessages();
      benchmark::DoNotOptimize(Platform().WindowPixels(form->Handle()).Data());
      benchmark::ClobberMemory();
    }
  }
  delete frmMain;
  frmMain = nullptr;
}

void PaintFloor(benchmark::State& State, const TPicture* Picture, int Width, int Height) {
  BenchBmp::TInFolder here(FolderOf(*Picture));
  TSurface window(Width + 8, Height + 27, 0, TPixelMemory::Mapped);
  for (auto _ : State) {
    const int file = open("BACK1.BMP", O_RDONLY | O_CLOEXEC);
    const off_t size = lseek(file, 0, SEEK_END);
    lseek(file, 0, SEEK_SET);
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(size_t(size)));
    for (off_t done = 0; done < size;) {
      const ssize_t count = read(file, bytes + done, size_t(size - done));
      if (count <= 0) break;
      done += count;
    }
    close(file);
    const TPixel colour = 0xFF000000u | bytes[size / 2];
    for (int y = 0; y < Height; ++y)
      Raster::FillSpan(window.Row(y + 23) + 4, size_t(Width), colour);
    benchmark::DoNotOptimize(window.Data());
    benchmark::ClobberMemory();
    std::free(bytes);
  }
}

bool RegisterPaintCBenchmarks() {
  struct TSize {
    int Width;
    int Height;
  };
  for (TSize size : {TSize{292, 273}, TSize{1920, 1080}}) {
    for (const TPicture& picture : Pictures) {
      const std::string prefix = "paintC/" + std::to_string(size.Width) + "x" +
                                 std::to_string(size.Height) + "/" + picture.Name + "/";
      benchmark::RegisterBenchmark((prefix + "tessera").c_str(), PaintTessera, &picture, size.Width,
                                   size.Height)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark((prefix + "copy_floor").c_str(), PaintFloor, &picture,
                                   size.Width, size.Height)
          ->Unit(benchmark::kMillisecond);
      // The paint writes the whole window and reads the file: 54 bytes of headers and the
      // rows, 4-byte aligned, of 24-bit pixels.
      const size_t fileBytes = 54 + size_t((picture.Width * 3 + 3) / 4 * 4) * picture.Height;
      BenchFloor::Register(prefix + "floor", size_t(size.Width + 8) * (size.Height + 27) * 4,
                           fileBytes);
    }
  }
  return true;
}

const bool Registered = RegisterPaintCBenchmarks();

}  // namespace
