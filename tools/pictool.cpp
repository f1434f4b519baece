// pictool IN OUT.png: reads a picture file through the library's readers and writes it out as
// PNG, or prints the library's error message. Exit status 0 on success, 1 for a picture the
// library refuses or one without pixels (PNG cannot hold it), 2 for bad arguments.
#include <cstdio>
#include <string>

#include "graphics/Surface.h"
#include "imaging/BmpReader.h"
#include "imaging/FileBytes.h"
#include "imaging/PngWriter.h"
#include "objects/Exception.h"

namespace {

// Bitmaps only for now; the readers for other formats join here. PNG output is opaque, so
// pixels a run-length file leaves undefined come out black.
TSurface LoadPicture(const std::string& FileName) {
  return DecodeBmp(ReadFileBytes(FileName)).Pixels;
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
