// The faces loaded so far, shared by every font that asks for the same one. Faces no font
// holds stay for later requests, the least recently asked for going first once they hold too
// many glyphs or are too many: one file after another may ask for new names and heights, and
// a face at the largest em holds megabytes of glyphs.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/FontEngine.h"
#include "graphics/FontSource.h"
#include "imaging/ReadNotice.h"

namespace {

using TFaceKey = std::tuple<std::string, int, bool, bool, bool, bool>;

struct TLoadedFace {
  explicit TLoadedFace(std::shared_ptr<TFontFace> Loaded) : Face(std::move(Loaded)) {}
  std::shared_ptr<TFontFace> Face;
  uint64_t LastAsked = 0;  // Get's count of requests at the last one for this face
};

struct TLoadedFaces {
  std::map<TFaceKey, TLoadedFace> Faces;
  uint64_t Requests = 0;
  TFontFace::TSources Sources = TFontFace::TSources::System;
};

TLoadedFaces& Loaded() {
  static TLoadedFaces loaded;
  return loaded;
}

// Lets go of the faces no font holds, the least recently asked for first, until at most
// MostFaces of them are left holding at most MostBytes of glyphs together.
void ReleaseUnusedBeyond(size_t MostFaces, size_t MostBytes) {
  auto& faces = Loaded().Faces;
  std::vector<decltype(faces.begin())> unused;
  size_t bytes = 0;
  for (auto entry = faces.begin(); entry != faces.end(); ++entry)
    if (entry->second.Face.use_count() == 1) {
      unused.push_back(entry);
      bytes += entry->second.Face->GlyphBytes();
    }
  if (unused.size() <= MostFaces && bytes <= MostBytes) return;
  std::sort(unused.begin(), unused.end(),
            [](const auto& A, const auto& B) { return A->second.LastAsked < B->second.LastAsked; });
  for (size_t left = unused.size(); auto entry : unused) {
    if (left <= MostFaces && bytes <= MostBytes) break;
    bytes -= entry->second.Face->GlyphBytes();
    --left;
    faces.erase(entry);
  }
}

std::unique_ptr<TFontSource> FirstThatLoads(const TFontRequest& Request,
                                            const std::vector<TFontLocation>& Candidates) {
  for (const TFontLocation& where : Candidates)
    if (auto source = OpenFontFileSource(Request, where)) return source;
  return nullptr;
}

std::unique_ptr<TFontSource> SystemSource(const TFontRequest& Request) {
  // Files at known places first: they spare the program fontconfig's start-up.
  if (auto source =
          FirstThatLoads(Request, KnownFontFiles(Request.Name, Request.Bold, Request.Italic)))
    return source;
  return FirstThatLoads(Request, LocateFont(Request.Name, Request.Bold, Request.Italic));
}

// Says once which face the built-in one stands in for, by name and style, so that the line
// tells what is really drawn in it: a machine may have some faces and lack others.
void SayBuiltinFaceIsUsed(const TFontRequest& Request, TFontFace::TSources Sources) {
  if (Sources == TFontFace::TSources::BuiltinOnly) {
    static bool said = false;
    if (!said)
      std::fprintf(stderr, "tessera: fonts left unused; text is drawn in the built-in face\n");
    said = true;
    return;
  }
  static std::set<std::tuple<std::string, bool, bool>> said;
  if (!said.emplace(Request.Name, Request.Bold, Request.Italic).second) return;
  const std::string style =
      std::string(Request.Bold ? " bold" : "") + (Request.Italic ? " italic" : "");
  const std::string name =
      Request.Name.empty() ? std::string("the interface font") : "\"" + Request.Name + "\"";
  std::fprintf(stderr, "tessera: no font file found for %s%s; it is drawn in the built-in face\n",
               name.c_str(), style.c_str());
}

std::shared_ptr<TFontFace> LoadFace(const TFontRequest& Request) {
  std::unique_ptr<TFontSource> source;
  const TFontFace::TSources sources = Loaded().Sources;
  if (sources == TFontFace::TSources::System) source = SystemSource(Request);
  if (!source) {
    SayBuiltinFaceIsUsed(Request, sources);
    source = BuiltinFontSource(Request);
  }
  auto face = std::make_shared<TFontFace>(std::move(source));
  if (IReadListener* listener = ReadListener(); listener && !face->IsBuiltin())
    listener->FontFileOpened(face->FilePath());
  return face;
}

}  // namespace

std::shared_ptr<TFontFace> TFontFace::Get(const TFontRequest& Request) {
  TLoadedFaces& loaded = Loaded();
  const TFaceKey key{Request.Name,   Request.Height,    Request.Bold,
                     Request.Italic, Request.Underline, Request.StrikeOut};
  auto found = loaded.Faces.find(key);
  if (found == loaded.Faces.end()) found = loaded.Faces.emplace(key, LoadFace(Request)).first;
  TLoadedFace& entry = found->second;
  entry.LastAsked = ++loaded.Requests;
  // Held here, the face asked for is not among those let go; the glyphs the last one drew
  // since it was asked for are counted now.
  std::shared_ptr<TFontFace> face = entry.Face;
  ReleaseUnusedBeyond(MaxUnusedFaces, MaxUnusedGlyphBytes);
  return face;
}

void TFontFace::ReleaseUnused() { ReleaseUnusedBeyond(0, 0); }

size_t TFontFace::LoadedGlyphBytes() {
  size_t bytes = 0;
  for (const auto& [key, entry] : Loaded().Faces) bytes += entry.Face->GlyphBytes();
  return bytes;
}

void TFontFace::UseSources(TSources Value) {
  if (Loaded().Sources == Value) return;
  Loaded().Sources = Value;
  Loaded().Faces.clear();
}
