#include "system/FontFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwctype>
#include <string_view>
#include <tuple>

#include "WidePath.h"

// Windows has no font matcher for plain files: the faces of the fonts folder beside the
// program and of the system's fonts folder are read once with FreeType into a small index
// (family and style of every face), and a request picks the nearest style of its family,
// making up bold and italic from the regular face as fontconfig would.

namespace {

// fontconfig's slant for a made-up italic.
constexpr double SyntheticShear = 0.2;

// Families to take as the default sans, in order: what Linux would answer, then Windows'.
constexpr const char* DefaultSansFamilies[] = {"DejaVu Sans", "Liberation Sans", "Arial",
                                               "Segoe UI",    "Tahoma",          "Verdana"};

constexpr int RegularWeight = 400, BoldWeight = 700, NormalWidth = 5;
// A face this light or lighter is thickened when bold is asked for.
constexpr int EmboldenBelowWeight = 600;

struct TFace {
  std::string Family;
  int Weight = RegularWeight;  // 100 to 900
  int Width = NormalWidth;     // 1 (ultra-condensed) to 9 (ultra-expanded)
  bool Italic = false;
  std::string FilePath;
  int Index = 0;
};

bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
    return std::tolower(static_cast<unsigned char>(X)) ==
           std::tolower(static_cast<unsigned char>(Y));
  });
}

bool IsFontFileName(std::wstring_view Name) {
  const size_t dot = Name.rfind(L'.');
  if (dot == std::wstring_view::npos) return false;
  std::wstring extension(Name.substr(dot + 1));
  for (wchar_t& c : extension) c = wchar_t(std::towlower(c));
  return extension == L"ttf" || extension == L"otf" || extension == L"ttc" || extension == L"otc";
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring SystemFontFolder() {
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\Fonts\\";
}

std::vector<std::wstring> FontFolders() {
  std::vector<std::wstring> folders;
  if (std::wstring program = ProgramFolder(); !program.empty())
    folders.push_back(program + L"fonts\\");
  if (std::wstring system = SystemFontFolder(); !system.empty()) folders.push_back(system);
  return folders;
}

// Every face of one file; a file FreeType cannot read adds nothing.
void AddFaces(FT_Library Library, const std::string& Path, std::vector<TFace>& Faces) {
  FT_Long count = 1;
  for (FT_Long index = 0; index < count; ++index) {
    FT_Face face = nullptr;
    if (FT_New_Face(Library, Path.c_str(), index, &face) != 0) return;
    count = face->num_faces;
    if (face->family_name && FT_IS_SCALABLE(face)) {
      TFace entry{face->family_name};
      entry.Weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? BoldWeight : RegularWeight;
      // The OS/2 table tells an extra-light or condensed face from the regular one, which the
      // style flags do not.
      if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
          os2 && os2->version != 0xFFFF) {
        if (os2->usWeightClass >= 100 && os2->usWeightClass <= 900)
          entry.Weight = os2->usWeightClass;
        if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9) entry.Width = os2->usWidthClass;
      }
      entry.Italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      entry.FilePath = Path;
      entry.Index = int(index);
      Faces.push_back(entry);
    }
    FT_Done_Face(face);
  }
}

void AddFolder(FT_Library Library, const std::wstring& Folder, std::vector<TFace>& Faces) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((Folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  std::vector<std::wstring> names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsFontFileName(found.cFileName))
      names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // The system lists a folder in no promised order; the index must not depend on it.
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) AddFaces(Library, Utf8Path(Folder + name), Faces);
}

const std::vector<TFace>& FaceIndex() {
  static const std::vector<TFace> faces = [] {
    std::vector<TFace> index;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return index;
    for (const std::wstring& folder : FontFolders()) AddFolder(library, folder, index);
    FT_Done_FreeType(library);
    return index;
  }();
  return faces;
}

// The face nearest the style, in fontconfig's order: the normal width first, then the slant,
// then the weight. What is missing is made up from it: a bold by thickening a light face, an
// italic by slanting an upright one.
TFontLocation Nearest(const std::vector<const TFace*>& Faces, bool Bold, bool Italic) {
  const int weight = Bold ? BoldWeight : RegularWeight;
  auto cost = [&](const TFace* Face) {
    return std::make_tuple(std::abs(Face->Width - NormalWidth), Face->Italic != Italic,
                           std::abs(Face->Weight - weight));
  };
  const TFace* best =
      *std::min_element(Faces.begin(), Faces.end(),
                        [&](const TFace* A, const TFace* B) { return cost(A) < cost(B); });
  TFontLocation location{best->FilePath, best->Index};
  location.Embolden = Bold && best->Weight < EmboldenBelowWeight;
  location.Shear = Italic && !best->Italic ? SyntheticShear : 0;
  return location;
}

}  // namespace

std::optional<TFontLocation> FindFontFile(const std::string& Family, bool Bold, bool Italic,
                                          bool ExactFamily) {
  std::vector<const TFace*> faces;
  for (const TFace& face : FaceIndex())
    if (SameNameIgnoringCase(face.Family, Family)) faces.push_back(&face);
  if (!faces.empty()) return Nearest(faces, Bold, Italic);
  if (ExactFamily) return std::nullopt;
  return FindDefaultSansFile(Bold, Italic);
}

std::optional<TFontLocation> FindDefaultSansFile(bool Bold, bool Italic) {
  for (const char* family : DefaultSansFamilies)
    if (std::optional<TFontLocation> file = FindFontFile(family, Bold, Italic, true)) return file;
  const std::vector<TFace>& index = FaceIndex();
  if (index.empty()) return std::nullopt;
  return FindFontFile(index.front().Family, Bold, Italic, true);
}

std::vector<std::string> KnownFontFolders() {
  std::vector<std::string> folders;
  for (const std::wstring& folder : FontFolders()) folders.push_back(Utf8Path(folder));
  return folders;
}
