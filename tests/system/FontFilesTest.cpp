// The system's font finder on the faces the build relies on (fonts-liberation2 and
// fonts-dejavu-core; on Windows their copies in the fonts folder beside the tests): the same
// files, and the same made-up styles, on every system.
#include <gtest/gtest.h>

#include <filesystem>

#include "system/FontFiles.h"

namespace {

std::string FileNameOf(const TFontLocation& Location) {
  return std::filesystem::path(Location.FilePath).filename().string();
}

TEST(FontFiles, EachStyleOfAFamilyFindsItsOwnFile) {
  const struct {
    const char* Family;
    bool Bold, Italic;
    const char* File;
  } cases[] = {
      {"Liberation Sans", false, false, "LiberationSans-Regular.ttf"},
      {"Liberation Sans", true, false, "LiberationSans-Bold.ttf"},
      {"Liberation Sans", false, true, "LiberationSans-Italic.ttf"},
      {"Liberation Sans", true, true, "LiberationSans-BoldItalic.ttf"},
      {"liberation serif", false, false, "LiberationSerif-Regular.ttf"},
      // Not the extra-light or the condensed face of the same family.
      {"DejaVu Sans", false, false, "DejaVuSans.ttf"},
      {"DejaVu Sans", true, true, "DejaVuSans-BoldOblique.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Family + std::string(c.Bold ? " bold" : "") + (c.Italic ? " italic" : ""));
    const std::optional<TFontLocation> found = FindFontFile(c.Family, c.Bold, c.Italic, true);
    ASSERT_TRUE(found);
    EXPECT_EQ(FileNameOf(*found), c.File);
    EXPECT_FALSE(found->Embolden);
    EXPECT_EQ(found->Shear, 0);
  }
}

TEST(FontFiles, AStyleTheFamilyLacksIsMadeUpFromItsRegularFace) {
  // This family has one upright regular face only.
  const char* family = "DejaVu Math TeX Gyre";
  for (const bool bold : {false, true}) {
    for (const bool italic : {false, true}) {
      SCOPED_TRACE(std::string(bold ? "bold" : "") + (italic ? " italic" : ""));
      const std::optional<TFontLocation> found = FindFontFile(family, bold, italic, true);
      ASSERT_TRUE(found);
      EXPECT_EQ(FileNameOf(*found), "DejaVuMathTeXGyre.ttf");
      EXPECT_EQ(found->Embolden, bold);
      EXPECT_DOUBLE_EQ(found->Shear, italic ? 0.2 : 0);
    }
  }
}

TEST(FontFiles, AnUnknownFamilyIsNothingWhenExactAndTheDefaultSansOtherwise) {
  EXPECT_FALSE(FindFontFile("No Such Family At All", false, false, true));
  const std::optional<TFontLocation> fallback =
      FindFontFile("No Such Family At All", false, false, false);
  const std::optional<TFontLocation> sans = FindDefaultSansFile(false, false);
  ASSERT_TRUE(fallback);
  ASSERT_TRUE(sans);
  EXPECT_EQ(*fallback, *sans);
  EXPECT_EQ(FileNameOf(*sans), "DejaVuSans.ttf");
}

}  // namespace
