// Drawing window D, which loads BACK1.BMP (4000x3000, 24 bits) into an image control once and
// shows it stretched over the client area, beside pixman scaling the same decoded pixels
// nearest-neighbour (PIXMAN_OP_SRC, PIXMAN_FILTER_NEAREST, a scale transform).
//
// paintD: the loop's repaint of an invalid window of 1920x1080 client pixels, form.Invalidate()
// and Application->ProcessMessages(): the frame, the client area, the image control and the present
// to the (headless) backend, whose pixels the library paints into. The peer scales into one
// 1920x1080 image.
//
// resizeD: a resize drag, 20 size changes of a window of 1280x960 client pixels (10 steps of
// 10 pixels down to 1180x860 and back), each followed by the loop's paint, which makes the
// window's picture anew at its new size. The peer makes an image of each size and scales into
// it. Both sides begin after the window has been painted twice, so the picture's one-time
// decoding at load is not part of the figures.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicalFloor.h"
#include "PictureFolders.h"
#include "fFunc2.h"
#include "fMain.h"
#include "forms/Look.h"
#include "imaging/BmpReader.h"
#include "imaging/FileBytes.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr int PictureWidth = 4000;
constexpr int PictureHeight = 3000;

std::filesystem::path PictureFolder() {
  static BenchBmp::TPictureFolders folders("paintd");
  return folders.FolderOf(PictureWidth, PictureHeight);
}

// The picture as the library decodes it, the peer's source.
const TSurface& DecodedPicture() {
  static const TSurface pixels =
      DecodeBmp(ReadFileBytes((PictureFolder() / "BACK1.BMP").string())).Pixels;
  return pixels;
}

struct TSize {
  int Width;
  int Height;
};

// The client sizes of the drag: 10 pixels smaller each step down to 100 smaller, then back.
std::vector<TSize> DragSizes(TSize Start) {
  std::vector<TSize> sizes;
  for (int step = 1; step <= 20; ++step) {
    const int less = 10 * std::min(step, 20 - step);
    sizes.push_back(TSize{Start.Width - less, Start.Height - less});
  }
  return sizes;
}

// Window D opened by the launcher's handler on the headless backend, in the picture's folder,
// with the given client size, painted by the loop.
class TWindowD {
 public:
  explicit TWindowD(TSize Client) : FHere(PictureFolder()) {
    auto backend = std::make_unique<THeadlessPlatform>(TRect{0, 0, 2000, 1200});
    FBackend = backend.get();
    FSession = std::make_unique<TProgramSession>(std::move(backend));
    Application->CreateForm(frmMain);
    frmMain->btnNewFormDClick(frmMain);
    FForm = Screen->Forms(Screen->FormCount() - 1);
    SetClientSize(Client);
  }
  ~TWindowD() {
    delete frmMain;
    frmMain = nullptr;
  }
  TWindowD(const TWindowD&) = delete;
  TWindowD& operator=(const TWindowD&) = delete;

  TForm& Form() const { return *FForm; }
  void SetClientSize(TSize Client) {
    FForm->SetBounds(0, 0, Client.Width + 8, Client.Height + 27);
    Application->ProcessMessages();
  }
  bool HasClientSize(TSize Client) const {
    return FForm->ClientWidth() == Client.Width && FForm->ClientHeight() == Client.Height;
  }
  bool ShowsPicture() const {
    const TImage* image =
        FForm->ControlCount() ? dynamic_cast<TImage*>(FForm->Controls(0)) : nullptr;
    return image && image->Picture()->Graphic() &&
           image->Picture()->Graphic()->Width() == PictureWidth;
  }
  const TSurface& Presented() const { return FBackend->Window(FForm->Handle())->Pixels; }
  int PresentCount() const { return FBackend->Window(FForm->Handle())->PresentCount; }
  TRect Client() const { return Look::ClientRectInWindow(FForm->Width(), FForm->Height()); }

 private:
  BenchBmp::TInFolder FHere;
  THeadlessPlatform* FBackend = nullptr;
  std::unique_ptr<TProgramSession> FSession;
  TForm* FForm = nullptr;
};

// pixman's nearest-neighbour scaling of the decoded picture onto whole images.
class TPixmanScaler {
 public:
  explicit TPixmanScaler(const TSurface& Source)
      : FWidth(Source.Width()),
        FHeight(Source.Height()),
        FSource(pixman_image_create_bits(PIXMAN_a8r8g8b8, FWidth, FHeight,
                                         const_cast<uint32_t*>(Source.Data()), FWidth * 4)) {
    pixman_image_set_filter(FSource, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  ~TPixmanScaler() { pixman_image_unref(FSource); }
  TPixmanScaler(const TPixmanScaler&) = delete;
  TPixmanScaler& operator=(const TPixmanScaler&) = delete;

  // pixman samples the source at the centre of each destination pixel; moving that back by
  // half a step (less a sliver, since nearest sampling rounds half down) picks the source
  // pixel floor(x * source / destination) that the library picks, but for rounding of
  // the 16.16 scale.
  void Scale(pixman_image_t* Dest, int Width, int Height) const {
    const double scaleX = double(FWidth) / Width, scaleY = double(FHeight) / Height;
    pixman_transform_t transform;
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(scaleX);
    transform.matrix[1][1] = pixman_double_to_fixed(scaleY);
    transform.matrix[0][2] = pixman_double_to_fixed(-0.5 * scaleX + 0.5 / Width) + 1;
    transform.matrix[1][2] = pixman_double_to_fixed(-0.5 * scaleY + 0.5 / Height) + 1;
    pixman_image_set_transform(FSource, &transform);
    pixman_image_composite32(PIXMAN_OP_SRC, FSource, nullptr, Dest, 0, 0, 0, 0, 0, 0, Width,
                             Height);
  }

 private:
  int FWidth;
  int FHeight;
  pixman_image_t* FSource;
};

// How the presented client area differs from what it must show. The library documents its
// mapping: client pixel x takes picture column floor(x * pictureWidth / clientWidth), rows alike;
// a plain loop of it over the decoded picture is the reference, and no pixel may differ from it.
// Beside it, pixman's picture of the same size: its 16.16 scale now and then samples the picture
// pixel next to the library's, so some pixels differ from it, each by the colour of a
// neighbouring picture pixel. A pixel of pixman's that is no picture pixel within one of the
// library's pick in either direction would mean the two do not do the same work. (Within one
// pixel of the client area is not a fit measure here: scaled down about twice, neighbouring
// client pixels sample picture pixels two apart, and in the speckled band the one between them
// is found nowhere near.)
struct TDifference {
  int64_t FromMapping = 0;
  int64_t FromPeer = 0;
  int64_t PeerBeyondOnePixel = 0;
};

TDifference Compare(const TWindowD& Window, const TPixmanScaler& Peer) {
  const TRect client = Window.Client();
  const int width = client.Width(), height = client.Height();
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, nullptr, 0);
  Peer.Scale(image, width, height);
  const uint32_t* peer = pixman_image_get_data(image);
  const int stride = pixman_image_get_stride(image) / 4;
  const TSurface& picture = DecodedPicture();
  const TSurface& presented = Window.Presented();
  auto pickedNearby = [&](int SourceX, int SourceY, uint32_t Pixel) {
    for (int y = std::max(0, SourceY - 1); y <= std::min(picture.Height() - 1, SourceY + 1); ++y)
      for (int x = std::max(0, SourceX - 1); x <= std::min(picture.Width() - 1, SourceX + 1); ++x)
        if (picture.At(x, y) == Pixel) return true;
    return false;
  };
  TDifference difference;
  for (int y = 0; y < height; ++y) {
    const int sourceY = int(int64_t(y) * picture.Height() / height);
    for (int x = 0; x < width; ++x) {
      const int sourceX = int(int64_t(x) * picture.Width() / width);
      const TPixel ours = presented.At(client.Left + x, client.Top + y);
      const uint32_t theirs = peer[size_t(y) * stride + x];
      difference.FromMapping += ours != picture.At(sourceX, sourceY);
      if (ours == theirs) continue;
      ++difference.FromPeer;
      difference.PeerBeyondOnePixel += !pickedNearby(sourceX, sourceY, theirs);
    }
  }
  pixman_image_unref(image);
  return difference;
}

// Checks the presented window, reports the counts under the names given Prefix, and fails the
// benchmark on any pixel unlike the mapping's, or any of pixman's beyond one picture pixel.
bool Matches(benchmark::State& State, const TWindowD& Window, const std::string& Prefix) {
  const TPixmanScaler peer(DecodedPicture());
  const TDifference difference = Compare(Window, peer);
  State.counters[Prefix + "differing_from_mapping"] = double(difference.FromMapping);
  State.counters[Prefix + "differing_pixels"] = double(difference.FromPeer);
  State.counters[Prefix + "pixman_beyond_1px"] = double(difference.PeerBeyondOnePixel);
  if (difference.FromMapping > 0) {
    State.SkipWithError((std::to_string(difference.FromMapping) +
                         " client pixels differ from the nearest-neighbour mapping")
                            .c_str());
    return false;
  }
  if (difference.PeerBeyondOnePixel > 0) {
    State.SkipWithError((std::to_string(difference.PeerBeyondOnePixel) +
                         " of pixman's pixels are no picture pixel within one of the mapping's")
                            .c_str());
    return false;
  }
  return true;
}

// A window of the client size, checked, then painted once more so that what is timed is a
// repaint of a picture already loaded and shown.
bool Prepare(benchmark::State& State, TWindowD& Window, TSize Client) {
  if (!Window.HasClientSize(Client)) {
    State.SkipWithError("the window did not take the client size");
    return false;
  }
  if (!Window.ShowsPicture()) {
    State.SkipWithError("the window does not show the picture");
    return false;
  }
  Window.Form().Invalidate();
  Application->ProcessMessages();
  return Matches(State, Window, "");
}

void PaintTessera(benchmark::State& State, TSize Client) {
  TWindowD window(Client);
  if (!Prepare(State, window, Client)) return;
  TForm& form = window.Form();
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

void PaintPixman(benchmark::State& State, TSize Client) {
  const TPixmanScaler peer(DecodedPicture());
  pixman_image_t* image =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, Client.Width, Client.Height, nullptr, 0);
  for (auto _ : State) {
    peer.Scale(image, Client.Width, Client.Height);
    benchmark::DoNotOptimize(pixman_image_get_data(image));
    benchmark::ClobberMemory();
  }
  pixman_image_unref(image);
}

void ResizeTessera(benchmark::State& State, TSize Start) {
  TWindowD window(Start);
  if (!Prepare(State, window, Start)) return;
  const std::vector<TSize> sizes = DragSizes(Start);
  const int presentsBefore = window.PresentCount();
  for (auto _ : State) {
    for (TSize size : sizes) {
      window.SetClientSize(size);
      benchmark::DoNotOptimize(window.Presented().Data());
    }
    benchmark::ClobberMemory();
  }
  if (!window.HasClientSize(Start))
    State.SkipWithError("the window did not follow the drag");
  else if (window.PresentCount() - presentsBefore != int(State.iterations() * sizes.size()))
    State.SkipWithError("a size was not painted");
  else
    Matches(State, window, "after_drag_");
}

void ResizePixman(benchmark::State& State, TSize Start) {
  const TPixmanScaler peer(DecodedPicture());
  const std::vector<TSize> sizes = DragSizes(Start);
  for (auto _ : State) {
    for (TSize size : sizes) {
      pixman_image_t* image =
          pixman_image_create_bits(PIXMAN_a8r8g8b8, size.Width, size.Height, nullptr, 0);
      peer.Scale(image, size.Width, size.Height);
      benchmark::DoNotOptimize(pixman_image_get_data(image));
      pixman_image_unref(image);
    }
    benchmark::ClobberMemory();
  }
}

bool RegisterPaintDBenchmarks() {
  const TSize paint{1920, 1080};
  const std::string paintPrefix = "paintD/1920x1080/4000x3000/";
  benchmark::RegisterBenchmark((paintPrefix + "tessera").c_str(), PaintTessera, paint)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((paintPrefix + "pixman").c_str(), PaintPixman, paint)
      ->Unit(benchmark::kMillisecond);
  // The repaint writes the whole window and reads, of the decoded picture, every row that a
  // nearest-pixel scaling samples (one source row per client row here): at a step of about
  // two pixels each sampled row is read whole, cache line by cache line.
  const size_t sampledRows = size_t(std::min(PictureHeight, paint.Height));
  BenchFloor::Register(paintPrefix + "floor", size_t(paint.Width + 8) * (paint.Height + 27) * 4,
                       sampledRows * PictureWidth * 4);
  const TSize drag{1280, 960};
  const std::string dragPrefix = "resizeD/1280x960/";
  benchmark::RegisterBenchmark((dragPrefix + "tessera").c_str(), ResizeTessera, drag)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((dragPrefix + "pixman").c_str(), ResizePixman, drag)
      ->Unit(benchmark::kMillisecond);
  return true;
}

const bool Registered = RegisterPaintDBenchmarks();

}  // namespace
