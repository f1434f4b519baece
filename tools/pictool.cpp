// pictool [--size WxH] IN OUT.png: reads a picture file through the library's picture loader
// (the class chosen by the extension, as the image control loads it) and writes it out as PNG,
// or prints the library's error message. Exit status 0 on success, 1 for a picture the library
// refuses or one without pixels (PNG cannot hold it), 2 for bad arguments.
//
// A bitmap is written as decoded (pixels a run-length file leaves undefined transparent), an
// icon as its largest image at its highest depth with its transparency, a metafile played at
// its natural size over white. With --size, the picture is WxH pixels: a metafile played onto
// it, a bitmap or icon stretched over it. A natural size of more pixels than a bitmap may have
// (a few bytes of metafile header can ask for a billion a side) is refused: --size chooses one.
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Icon.h"
#include "graphics/Metafile.h"
#include "graphics/Picture.h"
#include "graphics/Raster.h"
#include "imaging/BmpHeader.h"
#include "imaging/PngWriter.h"
#include "objects/Exception.h"

namespace {

constexpr const char* Usage = "usage: pictool [--size WxH] IN OUT.png";
constexpr const char* Help =
    "Reads the picture IN through the library's loader, chosen by its extension (.bmp, .ico,\n"
    ".wmf, .emf), and writes it to OUT.png: a bitmap as decoded, an icon as its largest image,\n"
    "a metafile played over white at its natural size.\n"
    "  --size WxH  a picture of WxH pixels instead: a metafile played onto it, a bitmap or\n"
    "              icon stretched over it\n"
    "Exit status: 0 written, 1 a picture the library refuses (its message is printed),\n"
    "2 a wrong command line.\n";

// True when the last part of Path has an extension to choose the picture's class by.
bool HasExtension(const std::string& Path) {
  const size_t slash = Path.find_last_of("/\\");
  const size_t dot = Path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
         dot + 1 < Path.size();
}

struct TSize {
  int Width = 0, Height = 0;
};

bool TooManyPixels(int64_t Width, int64_t Height) {
  return uint64_t(Width) * uint64_t(Height) > MaxBitmapPixels;
}

// Digits only, at most nine of them, not all zero.
bool ParseSide(const std::string& Text, int& Value) {
  if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != Text.npos)
    return false;
  Value = std::stoi(Text);
  return Value > 0;
}

// WIDTHxHEIGHT with at most as many pixels as a bitmap may have.
std::optional<TSize> ParseSize(const std::string& Text) {
  TSize size;
  const size_t x = Text.find('x');
  if (x == Text.npos || !ParseSide(Text.substr(0, x), size.Width) ||
      !ParseSide(Text.substr(x + 1), size.Height) || TooManyPixels(size.Width, size.Height))
    return std::nullopt;
  return size;
}

TSurface LargestIconImage(const TIcon& Icon) {
  const TIconImage* best = nullptr;
  for (const TIconImage& image : Icon.Images()) {
    const int64_t area = int64_t(image.Width) * image.Height;
    const int64_t bestArea = best ? int64_t(best->Width) * best->Height : -1;
    if (area > bestArea || (area == bestArea && image.BitCount > best->BitCount)) best = &image;
  }
  return best ? best->Pixels.Clone() : TSurface();
}

TSurface Played(const TGraphic& Graphic, TSize Size) {
  TSurface surface(Size.Width, Size.Height, PixelRGB(255, 255, 255));
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{}, surface.BoundsRect());
  Graphic.Draw(canvas, surface.BoundsRect());
  return surface;
}

TSurface Stretched(const TSurface& Pixels, std::optional<TSize> Size) {
  if (!Size || Pixels.IsEmpty()) return Pixels.Clone();
  TSurface surface(Size->Width, Size->Height, 0);
  Raster::StretchCopy(surface, surface.BoundsRect(), surface.BoundsRect(), Pixels);
  return surface;
}

TSurface LoadPicture(const std::string& FileName, std::optional<TSize> Size) {
  TPicture picture;
  picture.LoadFromFile(FileName);
  const TGraphic* graphic = picture.Graphic();
  if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic))
    return Stretched(bitmap->Pixels(), Size);
  if (auto* icon = dynamic_cast<const TIcon*>(graphic))
    return Stretched(LargestIconImage(*icon), Size);
  if (!graphic || graphic->Empty()) return TSurface();
  if (Size) return Played(*graphic, *Size);
  const int width = graphic->Width(), height = graphic->Height();
  if (TooManyPixels(width, height))
    throw Exception("pictool: " + FileName + " is " + std::to_string(width) + "x" +
                    std::to_string(height) + " pixels, more than " +
                    std::to_string(MaxBitmapPixels) + "; choose a size with --size WxH");
  return Played(*graphic, TSize{width, height});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s\n%s", Usage, Help);
    return 0;
  }
  std::optional<TSize> size;
  int first = 1;
  if (argc == 5 && std::string(argv[1]) == "--size") {
    size = ParseSize(argv[2]);
    if (!size) {
      std::fprintf(stderr, "pictool: --size wants WIDTHxHEIGHT of at most %llu pixels, got %s\n",
                   static_cast<unsigned long long>(MaxBitmapPixels), argv[2]);
      return 2;
    }
    first = 3;
  }
  if (argc != first + 2 || !*argv[first] || !*argv[first + 1]) {
    std::fprintf(stderr, "%s\n", Usage);
    return 2;
  }
  const std::string in = argv[first], out = argv[first + 1];
  if (!HasExtension(in)) {
    // The library's own message would read "Unknown picture file extension (.)".
    std::fprintf(stderr,
                 "pictool: %s has no extension; the extension (.bmp, .ico, .wmf, .emf) chooses "
                 "how the picture is read\n",
                 in.c_str());
    return 1;
  }
  try {
    const TSurface picture = LoadPicture(in, size);
    if (picture.IsEmpty()) {
      std::fprintf(stderr, "pictool: %s holds an empty picture\n", in.c_str());
      return 1;
    }
    WritePng(picture, out);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "pictool: not enough memory for %s\n", in.c_str());
    return 1;
  }
  return 0;
}
