// write_cost_seeds DIR: writes the hostile metafiles of tests/support/HostileMetafiles.h into
// DIR at moderate sizes (each under a megabyte), named emf-*.emf and wmf-*.wmf, to seed the
// metafile fuzz targets' corpora with files that make a player's work or memory explode.
// Exit status 0 when every file was written, 1 naming the one that failed, 2 for bad
// arguments.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/HostileMetafiles.h"

namespace {

struct TSeed {
  const char* Name;
  std::vector<uint8_t> Bytes;
};

std::vector<TSeed> Seeds() {
  return {
      {"emf-clip-storm.emf", Hostile::EmfClipStorm(40'000)},
      {"wmf-clip-storm.wmf", Hostile::WmfClipStorm(60'000)},
      {"emf-saved-region.emf", Hostile::EmfSavedRegion(512, 384, 1024)},
      {"emf-figures-under-grid.emf", Hostile::EmfFiguresUnderGrid(20'000, false)},
      {"emf-lines-under-grid.emf", Hostile::EmfFiguresUnderGrid(30'000, true)},
      {"emf-overdraw.emf", Hostile::EmfOverdraw(40'000)},
      {"emf-dashed-pen.emf", Hostile::EmfDashedPenSaves(200'000, 1024)},
      {"wmf-objects.wmf", Hostile::WmfManyObjects(65'535)},
      {"emf-tangled-polygon.emf", Hostile::EmfTangledPolygon(100'000)},
      {"wmf-tangled-polygon.wmf", Hostile::WmfTangledPolygon(32'767)},
      {"emf-big-fonts.emf", Hostile::EmfBigFonts(32, 400)},
      {"emf-huge-frame.emf", Hostile::EmfHugeFrame()},
      {"wmf-huge-frame.wmf", Hostile::WmfHugeFrame()},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !*argv[1]) {
    std::fprintf(stderr, "usage: write_cost_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const TSeed& seed : Seeds()) {
    const std::filesystem::path path = folder / seed.Name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(seed.Bytes.data()),
               std::streamsize(seed.Bytes.size()));
    file.close();
    if (!file) {
      std::fprintf(stderr, "write_cost_seeds: cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
