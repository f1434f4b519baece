// Decoding bitmap files that are already in memory: tessera's reader beside stb_image (to
// 8-bit RGBA) and SDL (its loader, then a conversion to ARGB8888), and two floors. `floor` is
// physical (PhysicalFloor.h): the decoded picture's bytes written once (memset of a buffer of
// its size) or the file's pixel bytes read once, whichever takes longer in this run.
// `copy-floor` allocates the picture and copies the file's pixel bytes into it once. Ratios
// read off the JSON output as decode/FILE/tessera over decode/FILE/floor/manual_time.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "BmpFiles.h"
#include "PhysicalFloor.h"
#include "imaging/BmpReader.h"

namespace {

using BenchBmp::TFile;

struct TNamedFile {
  const char* Name;
  TFile (*Make)(int, int);
  int Width;
  int Height;
  bool Stb;  // whether stb_image reads it
};

const TNamedFile Files[] = {
    {"24-1920x1080", BenchBmp::Rgb24, 1920, 1080, true},
    {"24-4000x3000", BenchBmp::Rgb24, 4000, 3000, true},
    {"32bf-4000x3000", BenchBmp::BitFields32, 4000, 3000, true},
    {"16bf565-1920x1080", BenchBmp::BitFields565, 1920, 1080, true},
    {"8-1920x1080", BenchBmp::Palette8, 1920, 1080, true},
    // stb_image does not read run-length encoded bitmaps.
    {"rle8-1920x1080", BenchBmp::Rle8, 1920, 1080, false},
};

const TFile& FileOf(const TNamedFile& Named) {
  static std::map<std::string, TFile> made;
  auto found = made.find(Named.Name);
  if (found == made.end())
    found = made.emplace(Named.Name, Named.Make(Named.Width, Named.Height)).first;
  return found->second;
}

void DecodeStb(benchmark::State& State, const TNamedFile* Named) {
  const TFile& file = FileOf(*Named);
  for (auto _ : State) {
    int width, height, channels;
    stbi_uc* pixels = stbi_load_from_memory(file.Bytes.data(), int(file.Bytes.size()), &width,
                                            &height, &channels, 4);
    if (!pixels) {
      State.SkipWithError(stbi_failure_reason());
      return;
    }
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
    stbi_image_free(pixels);
  }
}

void DecodeSdl(benchmark::State& State, const TNamedFile* Named) {
  const TFile& file = FileOf(*Named);
  for (auto _ : State) {
    SDL_Surface* loaded =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(file.Bytes.data(), int(file.Bytes.size())), 1);
    SDL_Surface* converted =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (!converted) {
      State.SkipWithError(SDL_GetError());
      SDL_FreeSurface(loaded);
      return;
    }
    benchmark::DoNotOptimize(converted->pixels);
    benchmark::ClobberMemory();
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
  }
}

// The larger of writing the picture (a memset of its size) and reading the file's pixels,
// each timed on its own, as every physical floor is measured.
void DecodePhysicalFloor(benchmark::State& State, const TNamedFile* Named) {
  const TFile& file = FileOf(*Named);
  BenchFloor::Run(State, size_t(file.Width) * file.Height * 4, file.PixelBytes());
}

void DecodeCopyFloor(benchmark::State& State, const TNamedFile* Named) {
  const TFile& file = FileOf(*Named);
  const size_t bytes = size_t(file.Width) * file.Height * 4;
  for (auto _ : State) {
    void* pixels = std::malloc(bytes);
    std::memcpy(pixels, file.Bytes.data() + file.PixelOffset, file.PixelBytes());
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
    std::free(pixels);
  }
}

// Tessera's pixels beside SDL's, each channel within 1 (5 and 6-bit fields are widened with
// different rounding), so that both sides are known to do the same work.
bool SameAsSdl(const TFile& File) {
  TSurface ours = DecodeBmp(File.Bytes).Pixels;
  SDL_Surface* loaded =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(File.Bytes.data(), int(File.Bytes.size())), 1);
  SDL_Surface* sdl =
      loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  bool same = sdl && sdl->w == ours.Width() && sdl->h == ours.Height();
  for (int y = 0; same && y < ours.Height(); ++y) {
    const TPixel* theirs = reinterpret_cast<const TPixel*>(
        static_cast<const uint8_t*>(sdl->pixels) + size_t(y) * sdl->pitch);
    for (int x = 0; same && x < ours.Width(); ++x)
      for (int shift = 0; shift < 24; shift += 8)
        same = same && std::abs(int((theirs[x] >> shift) & 0xFF) -
                                int((ours.At(x, y) >> shift) & 0xFF)) <= 1;
  }
  SDL_FreeSurface(sdl);
  SDL_FreeSurface(loaded);
  return same;
}

void DecodeTessera(benchmark::State& State, const TNamedFile* Named) {
  const TFile& file = FileOf(*Named);
  static std::map<const TNamedFile*, bool> checked;
  if (!checked.count(Named)) checked[Named] = SameAsSdl(file);
  if (!checked[Named]) {
    State.SkipWithError("the decoded pixels differ from SDL's");
    return;
  }
  for (auto _ : State) {
    TBmpImage image = DecodeBmp(file.Bytes);
    benchmark::DoNotOptimize(image.Pixels.Data());
    benchmark::ClobberMemory();
  }
}

bool RegisterDecodeBenchmarks() {
  for (const TNamedFile& named : Files) {
    const std::string prefix = std::string("decode/") + named.Name + "/";
    benchmark::RegisterBenchmark((prefix + "tessera").c_str(), DecodeTessera, &named)
        ->Unit(benchmark::kMillisecond);
    if (named.Stb)
      benchmark::RegisterBenchmark((prefix + "stb").c_str(), DecodeStb, &named)
          ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "sdl").c_str(), DecodeSdl, &named)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "floor").c_str(), DecodePhysicalFloor, &named)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((prefix + "copy-floor").c_str(), DecodeCopyFloor, &named)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}

const bool Registered = RegisterDecodeBenchmarks();

}  // namespace
