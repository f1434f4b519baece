// pictool IN OUT.png: reads a picture file through the library's picture loader (the class
// chosen by the extension, as the image control loads it) and writes it out as PNG, or prints
// the library's error message. Exit status 0 on success, 1 for a picture the library refuses
// or one without pixels (PNG cannot hold it), 2 for bad arguments.
//
// A bitmap is written as decoded (pixels a run-length file leaves undefined transparent), an
// icon as its largest image at its highest depth with its transparency, a metafile played at
// its natural size over white.
#include <cstdio>
#include <string>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Icon.h"
#include "graphics/Metafile.h"
#include "graphics/Picture.h"
#include "imaging/PngWriter.h"
#include "objects/Exception.h"

namespace {

TSurface LargestIconImage(const TIcon& Icon) {
  const TIconImage* best = nullptr;
  for (const TIconImage& image : Icon.Images()) {
    const int64_t area = int64_t(image.Width) * image.Height;
    const int64_t bestArea = best ? int64_t(best->Width) * best->Height : -1;
    if (area > bestArea || (area == bestArea && image.BitCount > best->BitCount)) best = &image;
  }
  return best ? best->Pixels.Clone() : TSurface();
}

TSurface PlayedAtNaturalSize(const TGraphic& Graphic) {
  TSurface surface(Graphic.Width(), Graphic.Height(), PixelRGB(255, 255, 255));
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{}, surface.BoundsRect());
  Graphic.Draw(canvas, surface.BoundsRect());
  return surface;
}

TSurface LoadPicture(const std::string& FileName) {
  TPicture picture;
  picture.LoadFromFile(FileName);
  const TGraphic* graphic = picture.Graphic();
  if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic)) return bitmap->Pixels().Clone();
  if (auto* icon = dynamic_cast<const TIcon*>(graphic)) return LargestIconImage(*icon);
  if (graphic && !graphic->Empty()) return PlayedAtNaturalSize(*graphic);
  return TSurface();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || !*argv[1] || !*argv[2]) {
    std::fprintf(stderr, "usage: pictool IN OUT.png\n");
    return 2;
  }
  try {
    const TSurface picture = LoadPicture(argv[1]);
    if (picture.IsEmpty()) {
      std::fprintf(stderr, "pictool: %s holds an empty picture\n", argv[1]);
      return 1;
    }
    WritePng(picture, argv[2]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
