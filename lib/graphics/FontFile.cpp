#include "graphics/FontFile.h"

#include <map>
#include <utility>

// The FreeType library instance. Faces hold a reference, so it is freed only after the last
// face that uses it, even when a face outlives the caches at program exit.
class TFontLibrary {
 public:
  TFontLibrary() {
    if (FT_Init_FreeType(&FLibrary) != 0) FLibrary = nullptr;
  }
  ~TFontLibrary() {
    if (FLibrary) FT_Done_FreeType(FLibrary);
  }
  TFontLibrary(const TFontLibrary&) = delete;
  TFontLibrary& operator=(const TFontLibrary&) = delete;

  FT_Library Handle() const { return FLibrary; }

 private:
  FT_Library FLibrary = nullptr;
};

namespace {

std::shared_ptr<TFontLibrary> SharedLibrary() {
  static std::shared_ptr<TFontLibrary> library = std::make_shared<TFontLibrary>();
  return library;
}

using TFileKey = std::pair<std::string, int>;

std::map<TFileKey, std::shared_ptr<TFontFile>>& OpenFiles() {
  static std::map<TFileKey, std::shared_ptr<TFontFile>> files;
  return files;
}

}  // namespace

TFontFile::TFontFile(std::shared_ptr<TFontLibrary> Library, FT_Face Face, std::string Path)
    : FLibrary(std::move(Library)), FFace(Face), FPath(std::move(Path)) {}

TFontFile::~TFontFile() {
  if (FFace) FT_Done_Face(FFace);
}

std::shared_ptr<TFontFile> TFontFile::Open(const std::string& Path, int Index) {
  TFileKey key{Path, Index};
  auto found = OpenFiles().find(key);
  if (found != OpenFiles().end()) return found->second;

  std::shared_ptr<TFontLibrary> library = SharedLibrary();
  if (!library->Handle() || Path.empty() || Index < 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library->Handle(), Path.c_str(), Index, &face) != 0) return nullptr;
  auto file = std::make_shared<TFontFile>(library, face, Path);
  // Bitmap-only faces cannot be drawn at an arbitrary em; the caller falls back instead.
  if (!FT_IS_SCALABLE(face)) return nullptr;
  OpenFiles().emplace(key, file);
  return file;
}
