#pragma once
// One FreeType face per font file, shared by every size and style drawn from it. The file is
// opened once for the whole run; each TFontFace keeps its own FT_Size on the shared face.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

class TFontLibrary;

class TFontFile {
 public:
  // The face at Index in the file at Path, opened on first use and shared afterwards;
  // null when FreeType cannot open it or it has no scalable outlines.
  static std::shared_ptr<TFontFile> Open(const std::string& Path, int Index);

  TFontFile(std::shared_ptr<TFontLibrary> Library, FT_Face Face, std::string Path);
  ~TFontFile();
  TFontFile(const TFontFile&) = delete;
  TFontFile& operator=(const TFontFile&) = delete;

  FT_Face Face() const { return FFace; }
  const std::string& Path() const { return FPath; }

 private:
  std::shared_ptr<TFontLibrary> FLibrary;  // outlives the face, whatever the order of exit
  FT_Face FFace = nullptr;
  std::string FPath;
};
