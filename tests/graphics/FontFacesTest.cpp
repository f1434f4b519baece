// What the loaded faces keep: faces no font holds stay within a bound on their glyphs' bytes,
// and a freed picture lets go of those its text asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/FontEngine.h"
#include "graphics/MetafileCases.h"

namespace {

constexpr uint32_t EmfCreateFont = 82, EmfExtTextOutA = 83;

// Every printable 8-bit character, so a face renders all its glyphs.
std::string Printable() {
  std::string text;
  for (int c = 0x21; c < 0x100; ++c)
    if (c < 0x7F || c > 0xA0) text.push_back(char(c));
  return text;
}

// EMR_EXTCREATEFONTINDIRECTW of a family that no machine has, at Height logical units.
std::vector<uint32_t> FontRecord(uint32_t Slot, int32_t Height, const std::string& Face) {
  std::vector<uint32_t> values = {Slot, uint32_t(Height), 0, 0, 0, 400, 0, 0};
  std::vector<uint16_t> name(32, 0);
  for (size_t i = 0; i < Face.size() && i < 31; ++i) name[i] = uint8_t(Face[i]);
  for (size_t i = 0; i < name.size(); i += 2)
    values.push_back(name[i] | uint32_t(name[i + 1]) << 16);
  return values;
}

// EMR_EXTTEXTOUTA of Text at the origin, without advances.
std::vector<uint32_t> TextRecord(const std::string& Text) {
  const uint32_t stringOffset = 76;
  std::vector<uint32_t> values = {0, 0, 0, 0, 1, 0, 0, 0, 0, uint32_t(Text.size()), stringOffset,
                                  0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < Text.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4 && i + k < Text.size(); ++k)
      word |= uint32_t(uint8_t(Text[i + k])) << (8 * k);
    values.push_back(word);
  }
  return values;
}

TEST(FontFaces, UnusedFacesGoByTheBytesOfTheirGlyphs) {
  std::shared_ptr<TFontFace> held = TFontFace::Get(TFontRequest{"DejaVu Sans", -400});
  held->TextWidth(Printable());
  std::vector<std::weak_ptr<TFontFace>> unused;
  for (int em = 399; em > 395; --em) {
    std::shared_ptr<TFontFace> face = TFontFace::Get(TFontRequest{"DejaVu Sans", -em});
    face->TextWidth(Printable());
    unused.push_back(face);
  }
  // One face at the largest em holds megabytes: fewer than the count allows stay.
  ASSERT_GT(held->GlyphBytes(), size_t(4) << 20);
  TFontFace::Get(TFontRequest{"DejaVu Sans", -11});
  EXPECT_TRUE(unused.front().expired()) << "the oldest unused face stayed";
  EXPECT_LE(TFontFace::LoadedGlyphBytes(), held->GlyphBytes() + TFontFace::MaxUnusedGlyphBytes);
  TFontFace::ReleaseUnused();
  for (const std::weak_ptr<TFontFace>& face : unused) EXPECT_TRUE(face.expired());
  EXPECT_EQ(TFontFace::Get(TFontRequest{"DejaVu Sans", -400}), held);
}

// A 13 kB file of 32 fonts at the largest em, each drawing every character: all their glyphs,
// over 300 MB, stayed loaded after the picture was played and freed.
TEST(FontFaces, AFreedPictureLeavesNoneOfItsFacesLoaded) {
  TEmfWriter emf = EmfOfSize(1024, 768);
  emf.Handles(40);
  for (uint32_t font = 1; font <= 32; ++font)
    emf.Record(EmfCreateFont, FontRecord(font, -400, "Unknown Face " + std::to_string(font)))
        .Select(font)
        .Record(EmfExtTextOutA, TextRecord(Printable()));
  const size_t before = TFontFace::LoadedGlyphBytes();
  auto picture = std::make_unique<TMetafile>();
  picture->LoadFromBytes(emf.Bytes());
  TSurface surface(1024, 768, Back);
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
  picture->Draw(canvas, surface.BoundsRect());
  EXPECT_LE(TFontFace::LoadedGlyphBytes(), before + (size_t(64) << 20))
      << "after the picture was played";
  picture.reset();
  EXPECT_LE(TFontFace::LoadedGlyphBytes(), before) << "once it is freed";
}

}  // namespace
