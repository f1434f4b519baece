#pragma once
// Folders that each hold one BACK1.BMP, the picture the drawing windows read from the current
// folder: a 24-bit file of BenchBmp's picture at a given size, written the first time it is
// asked for, under a temporary folder removed at exit.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BmpFiles.h"

namespace BenchBmp {

class TPictureFolders {
 public:
  // Prefix names the temporary folder, e.g. "paintc".
  explicit TPictureFolders(const std::string& Prefix) {
    std::string name = "/tmp/tessera-" + Prefix + "-XXXXXX";
    FRoot = mkdtemp(name.data()) ? std::filesystem::path(name) : std::filesystem::path();
  }
  ~TPictureFolders() {
    std::error_code ignored;
    if (!FRoot.empty()) std::filesystem::remove_all(FRoot, ignored);
  }
  TPictureFolders(const TPictureFolders&) = delete;
  TPictureFolders& operator=(const TPictureFolders&) = delete;

  std::filesystem::path FolderOf(int Width, int Height) {
    const std::filesystem::path folder =
        FRoot / (std::to_string(Width) + "x" + std::to_string(Height));
    if (!std::filesystem::exists(folder / "BACK1.BMP")) {
      std::filesystem::create_directories(folder);
      const TFile file = Rgb24(Width, Height);
      std::ofstream(folder / "BACK1.BMP", std::ios::binary)
          .write(reinterpret_cast<const char*>(file.Bytes.data()),
                 std::streamsize(file.Bytes.size()));
    }
    return folder;
  }

 private:
  std::filesystem::path FRoot;
};

// Runs inside a folder and returns to where it was.
class TInFolder {
 public:
  explicit TInFolder(const std::filesystem::path& Folder)
      : FPrevious(std::filesystem::current_path()) {
    std::filesystem::current_path(Folder);
  }
  ~TInFolder() { std::filesystem::current_path(FPrevious); }
  TInFolder(const TInFolder&) = delete;
  TInFolder& operator=(const TInFolder&) = delete;

 private:
  std::filesystem::path FPrevious;
};

}  // namespace BenchBmp
