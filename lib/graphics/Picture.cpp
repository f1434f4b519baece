#include "graphics/Picture.h"

#include <string>
#include <string_view>

#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/Metafile.h"
#include "objects/Exception.h"
#include "objects/Format.h"
#include "system/Paths.h"

TESSERA_PLAIN_CLASS(TPicture)

namespace {

struct TPictureFormat {
  const char* Extension;  // lower case, without the dot
  std::unique_ptr<TGraphic> (*Make)();
};

template <class TKind>
std::unique_ptr<TGraphic> Make() {
  return std::make_unique<TKind>();
}

// The graphic class for each extension a picture file may have.
constexpr TPictureFormat Formats[] = {
    {"bmp", Make<TBitmap>},
    {"ico", Make<TIcon>},
    {"wmf", Make<TMetafile>},
    {"emf", Make<TMetafile>},
};

std::unique_ptr<TGraphic> GraphicFor(std::string_view Extension) {
  for (const TPictureFormat& format : Formats)
    if (SameText(Extension, format.Extension)) return format.Make();
  throw EInvalidGraphic(Format(Messages::UnknownExtension, std::string(Extension).c_str()));
}

// The extension of the last part of a path, without its dot and as written: "BMP" for
// "pics.old/BACK1.BMP" (and "pics.old\\BACK1.BMP" on Windows); empty when that part has no dot.
std::string_view FileExtension(std::string_view FileName) {
  const size_t slash = FileName.find_last_of(PathSeparators);
  const std::string_view last =
      slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
  const size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot + 1);
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> Value) {
  FGraphic = std::move(Value);
  if (OnChange) OnChange(this);
}

void TPicture::LoadFromFile(const AnsiString& FileName) {
  std::unique_ptr<TGraphic> graphic = GraphicFor(FileExtension(FileName.View()));
  graphic->LoadFromFile(FileName);
  SetGraphic(std::move(graphic));
}
