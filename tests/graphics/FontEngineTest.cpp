/*
 * Checks how fonts are looked up, measured and drawn by comparing numbers from face objects and by
 * inspecting pixels of small white surfaces. Tests get a shared face for a request, ask it for
 * metrics or widths, then draw with it and look at where the ink landed. Most pixel positions
 * follow from one fixed text origin plus the face's ascent, text height or text width. The first
 * groups use fonts installed on the machine, so exact numbers hold only with those fonts present.
 * The fixture-based group switches a process-wide font source to the built-in face and must switch
 * it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/FontEngine.h"
#include "support/PixelCompare.h"
#include "support/SurfaceBounds.h"

namespace {

constexpr TPixel White = PixelRGB(255, 255, 255);
constexpr TPixel Black = PixelRGB(0, 0, 0);

// The sign of Height matters: negative is an em size in pixels, positive is a cell height the text
// must fit in, and zero picks the default em. The default of -11 gives Liberation Sans a text
// height of 13.
std::shared_ptr<TFontFace> Face(const std::string& Name, int Height = -11) {
  return TFontFace::Get(TFontRequest{Name, Height});
}

// The text origin is always 3, 4. Tests that add 3 or 4 to a width, ascent or row depend on it, so
// changing the origin here means changing them too.
TSurface Drawn(const TFontFace& Font, std::string_view Text, int Width = 200, int Height = 30) {
  TSurface surface(Width, Height, White);
  Font.DrawText(surface, surface.BoundsRect(), 3, 4, Text, Black);
  return surface;
}

}  // namespace

// Expected pixel metrics of one face at an em of 11.
struct TMeasuredFace {
  const char* Name;
  int Ascent, Descent;
};

TEST(FontEngineMetrics, TextHeightAtElevenPixelEmIsAscentPlusDescent) {
  for (const TMeasuredFace& face :
       {TMeasuredFace{"Liberation Sans", 10, 3}, TMeasuredFace{"DejaVu Sans", 11, 3}}) {
    SCOPED_TRACE(face.Name);
    auto font = Face(face.Name, -11);
    // Fontconfig answers with a substitute when a family is absent, and its metrics would fail for
    // the wrong reason, so the test stops here.
    ASSERT_EQ(font->FamilyName(), face.Name) << "font not installed";
    EXPECT_EQ(font->EmPixels(), 11);
    EXPECT_EQ(font->Ascent(), face.Ascent);
    EXPECT_EQ(font->Descent(), face.Descent);
    EXPECT_EQ(font->TextHeight(), face.Ascent + face.Descent);
  }
}

TEST(FontEngineMetrics, NegativeHeightIsTheEmSize) {
  // The em sizes below must stay in ascending order, because each text height is compared with the
  // one before it.
  int previousCell = 0;
  for (int em : {6, 8, 11, 12, 16, 24, 40, 72}) {
    auto font = Face("Liberation Sans", -em);
    EXPECT_EQ(font->EmPixels(), em);
    EXPECT_GE(font->TextHeight(), previousCell) << em;
    EXPECT_GE(font->TextHeight(), em) << em;
    previousCell = font->TextHeight();
  }
}

// Two checks pin the result: the chosen em fits the cell, and the next em up does not. For
// Liberation Sans a cell of 13 gives em 11, whose ascent 10 and descent 3 fill it exactly; DejaVu
// Sans needs 14 for the same em, being 11 plus 3.
TEST(FontEngineMetrics, PositiveHeightPicksTheLargestEmWhoseCellFits) {
  for (const char* name : {"Liberation Sans", "DejaVu Sans"}) {
    for (int cell = 4; cell <= 60; ++cell) {
      SCOPED_TRACE(std::string(name) + " cell " + std::to_string(cell));
      auto font = Face(name, cell);
      EXPECT_LE(font->TextHeight(), cell);
      // Asking for the next em needs a negative height; a positive one would be fitted to a cell
      // again.
      EXPECT_GT(Face(name, -(font->EmPixels() + 1))->TextHeight(), cell);
    }
  }
  EXPECT_EQ(Face("Liberation Sans", 13)->EmPixels(), 11);
  EXPECT_EQ(Face("DejaVu Sans", 14)->EmPixels(), 11);
}

TEST(FontEngineMetrics, ExtremeHeightsStayWithinTheEmLimits) {
  // INT_MIN has no positive counterpart in an int, so getting the em by plain negation would
  // overflow. The huge values must end up clamped to the limits.
  for (int height : {INT_MIN, -1000000, -1, 0, 1, 1000000, INT_MAX}) {
    auto font = Face("Liberation Sans", height);
    EXPECT_GE(font->EmPixels(), 1) << height;
    EXPECT_LE(font->EmPixels(), TFontFace::MaxEmPixels) << height;
  }
  EXPECT_EQ(Face("Liberation Sans", 0)->EmPixels(), TFontFace::DefaultEmPixels);
}

TEST(FontEngineLookup, ClassicInterfaceNamesUseLiberationSans) {
  auto liberation = Face("Liberation Sans");
  for (const char* name : {"MS Sans Serif", "MS Shell Dlg", "Tahoma", "Arial",
                           "Microsoft Sans Serif", "ms sans serif", "TAHOMA", ""}) {
    SCOPED_TRACE(name);
    auto font = Face(name);
    EXPECT_EQ(font->FamilyName(), "Liberation Sans");
    // Equal paths show that the same file is used, which an equal family name alone would not.
    EXPECT_EQ(font->FilePath(), liberation->FilePath());
    EXPECT_EQ(font->TextHeight(), 13);
  }
}

TEST(FontEngineLookup, OfficeFamiliesUseTheirMetricCompatibleFaces) {
  const std::pair<const char*, const char*> cases[] = {{"Times New Roman", "Liberation Serif"},
                                                       {"times new roman", "Liberation Serif"},
                                                       {"Courier New", "Liberation Mono"}};
  for (const auto& [name, family] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Face(name)->FamilyName(), family);
    EXPECT_EQ(Face(name, -11)->FilePath(), Face(family, -11)->FilePath());
  }
}

TEST(FontEngineLookup, StylesChooseTheMatchingFile) {
  auto regular = TFontFace::Get(TFontRequest{"MS Sans Serif", -11});
  // After the name and height the fields are bold, italic, underline and strike-out, in that
  // order.
  auto bold = TFontFace::Get(TFontRequest{"MS Sans Serif", -11, true});
  auto italic = TFontFace::Get(TFontRequest{"MS Sans Serif", -11, false, true});
  EXPECT_NE(bold->FilePath(), regular->FilePath());
  EXPECT_NE(italic->FilePath(), regular->FilePath());
  EXPECT_NE(italic->FilePath(), bold->FilePath());
  EXPECT_GT(bold->TextWidth("Hello, World"), regular->TextWidth("Hello, World"));
}

TEST(FontEngineLookup, OtherNamesGoToFontconfigAndFallBackToTheDefaultSans) {
  EXPECT_EQ(Face("DejaVu Serif")->FamilyName(), "DejaVu Serif");
  EXPECT_EQ(Face("Liberation Mono")->FamilyName(), "Liberation Mono");
  auto defaultSans = Face("sans-serif");
  // A colon starts a property in fontconfig's pattern syntax, but here the whole string counts as
  // a family name, so "Arial:bold" is unknown rather than a bold Arial. The third name is not
  // valid UTF-8 and must also end at the default.
  for (const char* name : {"No Such Family 7q", "Arial:bold", "\x01\xff", "  "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Face(name)->FilePath(), defaultSans->FilePath());
  }
}

TEST(FontEngineLookup, FacesAreSharedPerRequest) {
  TFontRequest request{"Tahoma", -13, false, false, true};
  // This compares object identity, not content. Both returned pointers are alive during each
  // comparison, so two distinct faces cannot happen to show the same address.
  EXPECT_EQ(TFontFace::Get(request), TFontFace::Get(request));
  TFontRequest other = request;
  other.Underline = false;
  EXPECT_NE(TFontFace::Get(request), TFontFace::Get(other));
  EXPECT_EQ(TFontFace::Get(request)->Request(), request);
}

TEST(FontEngineMeasure, WidthGrowsWithEveryCharacter) {
  auto font = Face("Liberation Sans");
  EXPECT_EQ(font->TextWidth(""), 0);
  const std::string text = "The quick brown fox, jumps over 12 lazy dogs!";
  // Each prefix must be strictly wider than the one before, so kerning may narrow a pair but never
  // cancel a whole advance. CharsThatFit relies on the same property to have one clear answer per
  // width.
  for (size_t n = 1; n <= text.size(); ++n)
    EXPECT_GT(font->TextWidth(text.substr(0, n)), font->TextWidth(text.substr(0, n - 1))) << n;
}

TEST(FontEngineMeasure, ControlCharactersHaveNoWidth) {
  auto font = Face("Liberation Sans");
  EXPECT_EQ(font->TextWidth("\x01\t\r\n\x1f\x7f\x81\x8d"), 0);
  // Control characters inside the text must leave the total as if they were absent, not merely
  // measure zero on their own.
  EXPECT_EQ(font->TextWidth("a\x01\tb\r\n"), font->TextWidth("ab"));
}

TEST(FontEngineMeasure, KerningIsAppliedWhereTheFaceHasIt) {
  for (const char* name : {"Liberation Sans", "DejaVu Sans"}) {
    auto font = Face(name);
    // Counts the pairs that are narrower together than their two letters measured apart. One is
    // enough, since which pairs are kerned, and whether whole pixels show it, depends on the face.
    int kernedPairs = 0;
    for (std::string pair : {"LT", "To", "Ta", "Yo", "P,", "AV"})
      kernedPairs += font->TextWidth(pair) <
                     font->TextWidth(pair.substr(0, 1)) + font->TextWidth(pair.substr(1));
    EXPECT_GT(kernedPairs, 0) << name;
  }
}

TEST(FontEngineMeasure, CharsThatFitMatchesPrefixWidths) {
  auto font = Face("DejaVu Sans");
  const std::string text = "Caption text that is cut";
  // CharsThatFit is tested as the inverse of TextWidth: the exact width of n characters admits n,
  // and one pixel less admits only n - 1.
  for (size_t n = 1; n <= text.size(); ++n) {
    int width = font->TextWidth(text.substr(0, n));
    EXPECT_EQ(font->CharsThatFit(text, width), int(n));
    EXPECT_EQ(font->CharsThatFit(text, width - 1), int(n - 1));
  }
  EXPECT_EQ(font->CharsThatFit(text, -5), 0);
  EXPECT_EQ(font->CharsThatFit(text, INT_MAX), int(text.size()));
  EXPECT_EQ(font->CharsThatFit("", 100), 0);
}

TEST(FontEngineDraw, BaselineIsAscentBelowTheTop) {
  for (const char* name : {"Liberation Sans", "DejaVu Sans"}) {
    for (int em : {11, 17, 30}) {
      SCOPED_TRACE(std::string(name) + " em " + std::to_string(em));
      auto font = Face(name, -em);
      TSurface surface(100, 60, White);
      font->DrawText(surface, surface.BoundsRect(), 7, 5, "H", Black);
      TRect ink = InkBounds(surface, White);
      // "H" stands flat on the baseline with nothing below it, and rectangle edges are exclusive.
      // With an ascent of 10 the bottom is 15, so the last ink row is 14.
      EXPECT_EQ(ink.Bottom, 5 + font->Ascent());
      EXPECT_GE(ink.Top, 5);
      EXPECT_GE(ink.Left, 7);
      EXPECT_LE(ink.Right, 7 + font->TextWidth("H"));
    }
  }
}

TEST(FontEngineDraw, ClippingChangesNothingOutsideAndNothingInside) {
  auto font = Face("Liberation Sans", -15);
  const std::string text = "Clipped Wg";
  // The origins put the text inside the surface, cut at its top left, and cut at its bottom right.
  for (TPoint origin : {TPoint{2, 1}, TPoint{-9, -6}, TPoint{40, 20}}) {
    TSurface reference(60, 30, White);
    // This clip limits nothing, so only the surface's own bounds apply. Its width does not fit in
    // an int, so drawing must intersect the edges rather than subtract them.
    font->DrawText(reference, TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, origin.X, origin.Y,
                   text, Black);
    // Besides ordinary overlaps these cover a clip reaching past each side, an empty one, an
    // inverted one whose right lies left of its left, and one wholly beyond the surface.
    for (TRect clip : {TRect{10, 5, 30, 12}, TRect{-50, -50, 13, 100}, TRect{55, 25, 500, 500},
                       TRect{0, 0, 0, 0}, TRect{20, 20, 10, 10}, TRect{100, 0, 200, 30}}) {
      TSurface surface(60, 30, White);
      font->DrawText(surface, clip, origin.X, origin.Y, text, Black);
      // The expected picture is the unclipped drawing copied only where the clip contains the
      // pixel, so a glyph cut by the clip must keep exactly the coverage it has when whole.
      TSurface expected(60, 30, White);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
          if (clip.Contains({x, y})) expected.At(x, y) = reference.At(x, y);
      EXPECT_TRUE(SurfacesEqual(expected, surface, "text-clipped"))
          << "origin " << origin.X << "," << origin.Y << ", clip " << clip.Left << "," << clip.Top
          << "," << clip.Right << "," << clip.Bottom;
    }
  }
}

TEST(FontEngineDraw, TextFarOffTheSurfaceDrawsNothing) {
  auto font = Face("Liberation Sans");
  // At an em of 11 this text is about a million pixels wide, so a start at -10000000 still ends
  // far left of the surface. The starts near the int limits would overflow if advances or the
  // ascent were added without care.
  std::string longText(100000, 'W');
  for (TPoint origin : {TPoint{INT_MAX - 5, 0}, TPoint{INT_MIN, 0}, TPoint{0, INT_MAX},
                        TPoint{0, INT_MIN}, TPoint{-10000000, 5}}) {
    TSurface surface(50, 20, White);
    font->DrawText(surface, surface.BoundsRect(), origin.X, origin.Y, longText, Black);
    EXPECT_TRUE(InkBounds(surface, White).IsEmpty()) << origin.X << "," << origin.Y;
  }
}

TEST(FontEngineDraw, CoverageIsBlendedOverWhatIsThere) {
  // The channels move in different directions from background to text: red 200 to 10, green 40 to
  // 250, blue 90 to 30. A half-covered pixel is therefore near 105, 145, 60, and each channel must
  // stay between its two ends.
  constexpr TPixel background = PixelRGB(200, 40, 90);
  constexpr TPixel color = PixelRGB(10, 250, 30);
  TSurface surface(80, 40, background);
  Face("Liberation Sans", -24)->DrawText(surface, surface.BoundsRect(), 1, 1, "Hill", color);
  int full = 0, partial = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      TPixel p = surface.At(x, y);
      if (p == background) continue;
      (p == color ? full : partial)++;
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      EXPECT_TRUE(r <= 200 && r >= 10 && g >= 40 && g <= 250 && b <= 90 && b >= 30);
      // Blending must leave the pixel opaque.
      EXPECT_EQ(p >> 24, 0xFFu);
    }
  // Without these counts the loop would pass on a surface where nothing was drawn. They also prove
  // that both solid ink and softened edges occur.
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);
}

TEST(FontEngineDraw, RenderingIsDeterministic) {
  auto font = Face("Liberation Sans");
  const std::string text = "Determinism: 0123 AVWg";
  TSurface first = Drawn(*font, text);
  // Another size of the same file in between must not disturb this one's size.
  Drawn(*Face("Liberation Sans", -23), text);
  int width = font->TextWidth(text);
  EXPECT_TRUE(SurfacesEqual(first, Drawn(*font, text), "text-again"));
  // "Arial" is a separate face object with its own glyph cache on the same file.
  EXPECT_TRUE(SurfacesEqual(first, Drawn(*Face("Arial"), text), "text-as-arial"));
  EXPECT_EQ(font->TextWidth(text), width);
  // Two blank pictures would also be equal, so the comparisons above mean something only if there
  // is ink.
  EXPECT_FALSE(InkBounds(first, White).IsEmpty());
}

TEST(FontEngineDraw, EightBitCharactersAreWindows1252) {
  auto font = Face("Liberation Sans", -20);
  std::string everyByte;
  for (int c = 1; c < 256; ++c) everyByte += char(c);
  EXPECT_GT(font->TextWidth(everyByte), 0);
  // The picture is discarded; the point is that every non-zero byte value can be drawn in one
  // string.
  Drawn(*font, everyByte, 300, 40);

  TRect e = InkBounds(Drawn(*font, "e", 40, 40), White);
  TRect eAcute = InkBounds(Drawn(*font, "\xe9", 40, 40), White);
  // The accent raises the top of the ink while the letter keeps its foot on the same baseline,
  // which shows the byte was read as one accented letter.
  EXPECT_LT(eAcute.Top, e.Top);
  EXPECT_EQ(eAcute.Bottom, e.Bottom);
  EXPECT_FALSE(InkBounds(Drawn(*font, "\x80", 40, 40), White).IsEmpty());  // euro sign
  EXPECT_GT(font->TextWidth("\x85"), font->TextWidth("."));                // ellipsis
  // Windows-1252 assigns no character to 0x81 and 0x90, so they draw nothing, like the control
  // characters.
  EXPECT_TRUE(InkBounds(Drawn(*font, "\x01\x1f\x7f\x81\x90\t"), White).IsEmpty());
}

TEST(FontEngineDraw, GlyphsMissingFromTheFaceShowTheMissingGlyph) {
  auto font = Face("Droid Sans Fallback");
  // A missing family is replaced by another one, so the name reported back is the way to tell
  // whether it is installed.
  if (font->FamilyName() != "Droid Sans Fallback")
    GTEST_SKIP() << "Droid Sans Fallback not installed";
  // It has no accented Latin letters: each of these is its missing-glyph box.
  EXPECT_EQ(font->TextWidth("\xe9"), font->TextWidth("\xe8"));
  EXPECT_GT(font->TextWidth("\xe9\xe8\xc4"), 0);
  EXPECT_TRUE(SurfacesEqual(Drawn(*font, "\xe9"), Drawn(*font, "\xe8"), "missing-glyph"));
}

TEST(FontEngineDraw, UnderlineAndStrikeOutAreRowsAcrossTheText) {
  const std::string text = "Lines";
  auto plain = TFontFace::Get(TFontRequest{"Liberation Sans", -16});
  TSurface plainDrawn = Drawn(*plain, text);
  for (bool underline : {true, false}) {
    SCOPED_TRACE(underline ? "underline" : "strike-out");
    // Exactly one of the two lines is on in each pass, so any difference from the plain drawing
    // belongs to that line.
    auto lined =
        TFontFace::Get(TFontRequest{"Liberation Sans", -16, false, false, underline, !underline});
    TSurface drawn = Drawn(*lined, text);
    int baseline = 4 + lined->Ascent(), left = 3, right = 3 + lined->TextWidth(text);
    std::vector<int> lineRows;
    for (int y = 0; y < drawn.Height(); ++y) {
      // A row belongs to a line if it differs from the plain drawing. It is full only if it is
      // black from the text's left edge to its measured right edge and unchanged outside that
      // span, so a line that is too short or too long fails.
      bool differs = false, full = true;
      for (int x = 0; x < drawn.Width(); ++x) {
        differs |= drawn.At(x, y) != plainDrawn.At(x, y);
        if (x >= left && x < right)
          full &= drawn.At(x, y) == Black;
        else if (drawn.At(x, y) != plainDrawn.At(x, y))
          full = false;
      }
      if (differs) {
        EXPECT_TRUE(full) << "row " << y;
        lineRows.push_back(y);
      }
    }
    // With no line drawn at all, the loop below would have nothing to check and would pass.
    ASSERT_FALSE(lineRows.empty());
    for (int y : lineRows) {
      // An underline lies from the baseline down to the cell's bottom; a strike-out lies between
      // the cell's top and the baseline.
      if (underline)
        EXPECT_TRUE(y >= baseline && y < 4 + lined->TextHeight()) << y;
      else
        EXPECT_TRUE(y >= 4 && y < baseline) << y;
    }
  }
}

namespace {

// Every face comes from the built-in one while a test of this suite runs.
class BuiltinFace : public ::testing::Test {
 protected:
  void SetUp() override { TFontFace::UseSources(TFontFace::TSources::BuiltinOnly); }
  // The source setting is static and outlives the test, so without this the tests that follow
  // would get the built-in face in place of installed fonts. GoogleTest runs this even after a
  // failed assertion.
  void TearDown() override { TFontFace::UseSources(TFontFace::TSources::System); }
};

// Surface scaled up Factor times, each pixel a Factor by Factor block.
TSurface Enlarged(const TSurface& Surface, int Factor) {
  // Created without a fill colour, since the loop writes each pixel.
  TSurface out(Surface.Width() * Factor, Surface.Height() * Factor);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.At(x, y) = Surface.At(x / Factor, y / Factor);
  return out;
}

}  // namespace

TEST_F(BuiltinFace, StandsInForEveryRequestWithTheInterfaceFontsTextHeight) {
  for (const char* name : {"MS Sans Serif", "Liberation Sans", "DejaVu Serif", ""}) {
    SCOPED_TRACE(name);
    auto font = Face(name, -11);
    EXPECT_TRUE(font->IsBuiltin());
    EXPECT_EQ(font->FamilyName(), "Built-in");
    EXPECT_EQ(font->FilePath(), "");
    EXPECT_EQ(font->EmPixels(), 11);
    EXPECT_EQ(font->Ascent(), 10);
    EXPECT_EQ(font->Descent(), 3);
  }
  // The same name and height was requested above under the other setting, so a face remembered
  // from then must not be returned now. TearDown then merely repeats this call.
  TFontFace::UseSources(TFontFace::TSources::System);
  EXPECT_FALSE(Face("MS Sans Serif")->IsBuiltin());  // the machine's fonts are back
}

TEST_F(BuiltinFace, HeightsFollowTheClassicConvention) {
  // Ascent and descent are the design's 10 and 3 pixels scaled by em / 11, each rounded; an
  // em within a pixel of a multiple of 11 is drawn at that multiple.
  for (auto [em, height] : {std::pair{6, 7},
                            {9, 10},
                            {10, 13},
                            {11, 13},
                            {12, 13},
                            {13, 16},
                            {17, 20},
                            {21, 26},
                            {22, 26},
                            {23, 26},
                            {24, 29},
                            {33, 39}}) {
    auto font = Face("", -em);
    // The em reported is the one asked for, even where drawing uses a nearby multiple of 11.
    EXPECT_EQ(font->EmPixels(), em);
    // At em 17, for example, the ascent is 15.45 rounded to 15 and the descent 4.64 rounded to 5,
    // which makes 20. Rounding the sum of 20.09 would hide errors in the parts at other sizes: at
    // em 13 the parts give 12 + 4 = 16, the sum only 15.
    EXPECT_EQ(font->TextHeight(), height) << em;
  }
  for (int cell = 4; cell <= 60; ++cell) {
    SCOPED_TRACE(cell);
    auto font = Face("", cell);
    EXPECT_LE(font->TextHeight(), cell);
    // The largest fitting em may share its drawn size with smaller ones. A cell of 14 gives em 12,
    // drawn at 11 with height 13, because em 13 already needs 16.
    EXPECT_GT(Face("", -(font->EmPixels() + 1))->TextHeight(), cell);
  }
  EXPECT_EQ(Face("", 0)->EmPixels(), TFontFace::DefaultEmPixels);
  EXPECT_EQ(Face("", INT_MIN)->EmPixels(), TFontFace::MaxEmPixels);
  EXPECT_EQ(Face("", INT_MAX)->EmPixels(), TFontFace::MaxEmPixels);
}

TEST_F(BuiltinFace, EveryPrintableCharacterDrawsAPictureOfItsOwn) {
  auto font = Face("");
  std::vector<TSurface> pictures;
  // Printable ASCII without the space, which has no ink and is checked after the loop.
  for (int c = 0x21; c <= 0x7E; ++c) {
    std::string text(1, char(c));
    TSurface picture = Drawn(*font, text, 12, 16);
    EXPECT_FALSE(InkBounds(picture, White).IsEmpty()) << char(c);
    // Ink may not reach past the character's own advance, which starts at the origin's 3, or it
    // would run into the next character.
    EXPECT_LE(InkBounds(picture, White).Right, 3 + font->TextWidth(text)) << char(c);
    for (size_t other = 0; other < pictures.size(); ++other)
      EXPECT_FALSE(DifferenceBounds(picture, pictures[other]).IsEmpty())
          << char(c) << " and " << char(0x21 + other);
    // Each picture joins the list only after its comparisons, so every pair is compared once and
    // none with itself. The move leaves it unusable, so it comes last.
    pictures.push_back(std::move(picture));
  }
  EXPECT_TRUE(InkBounds(Drawn(*font, " "), White).IsEmpty());
  EXPECT_GT(font->TextWidth(" "), 0);
}

TEST_F(BuiltinFace, OtherCharactersShowOneBoxAndControlCharactersNothing) {
  auto font = Face("");
  TSurface box = Drawn(*font, "\xe9");
  EXPECT_FALSE(InkBounds(box, White).IsEmpty());
  for (const char* text : {"\x80", "\xff", "\xc4"})
    EXPECT_TRUE(SurfacesEqual(box, Drawn(*font, text), "builtin-box")) << int(uint8_t(text[0]));
  // 0xA0 is the no-break space in Windows-1252, so it advances like a space rather than showing
  // the box.
  EXPECT_EQ(font->TextWidth("\xa0"), font->TextWidth(" "));
  EXPECT_EQ(font->TextWidth("\x01\t\r\n\x7f\x81"), 0);
  EXPECT_TRUE(InkBounds(Drawn(*font, "\x01\t\x7f\x81"), White).IsEmpty());
}

TEST_F(BuiltinFace, TwiceTheDesignEmIsEveryPixelDoubled) {
  const std::string text = "New FormA {g|y}";
  auto small = Face("", -11), large = Face("", -22);
  // The surfaces are one text height tall, 13 and 26, and both drawings start at 0, 0, which
  // doubles to itself. Any other origin would have to be doubled for the larger drawing.
  TSurface once(80, 13, White), twice(160, 26, White);
  small->DrawText(once, once.BoundsRect(), 0, 0, text, Black);
  large->DrawText(twice, twice.BoundsRect(), 0, 0, text, Black);
  EXPECT_EQ(large->TextWidth(text), 2 * small->TextWidth(text));
  EXPECT_TRUE(SurfacesEqual(Enlarged(once, 2), twice, "builtin-twice"));
  TSurface near(160, 26, White);  // an em of 23 is drawn at 22
  Face("", -23)->DrawText(near, near.BoundsRect(), 0, 0, text, Black);
  EXPECT_TRUE(SurfacesEqual(twice, near, "builtin-near-twice"));
  // The design size is crisp: ink is either full or none.
  for (int y = 0; y < once.Height(); ++y)
    for (int x = 0; x < once.Width(); ++x)
      ASSERT_TRUE(once.At(x, y) == White || once.At(x, y) == Black) << x << "," << y;
}

TEST_F(BuiltinFace, BoldKeepsGapsOpenAndItalicLeans) {
  auto regular = Face("", -11);
  auto bold = TFontFace::Get(TFontRequest{"", -11, true});
  auto italic = TFontFace::Get(TFontRequest{"", -11, false, true});
  EXPECT_GT(bold->TextWidth("Hello"), regular->TextWidth("Hello"));
  // "m" stays three stems: a row across them has three runs of ink.
  TSurface m = Drawn(*bold, "m", 20, 20);
  int runs = 0;
  // Counts a run at its first pixel: black with no black to its left. The row is 7 below the
  // cell's top, above the baseline at 10, so it crosses the stems.
  for (int x = 0, y = 4 + 7; x < 20; ++x)
    runs += m.At(x, y) == Black && (x == 0 || m.At(x - 1, y) != Black);
  EXPECT_EQ(runs, 3);
  // The stem of "l" moves right towards its top.
  TSurface l = Drawn(*italic, "l", 20, 20);
  // Leftmost column with ink of any strength in a row, or -1 if the row is blank.
  auto firstInk = [&](int Y) {
    for (int x = 0; x < 20; ++x)
      if (l.At(x, Y) != White) return x;
    return -1;
  };
  // Rows 2 and 9 of the cell lie near the top and the foot of the stem, both above the baseline at
  // 10.
  EXPECT_GT(firstInk(4 + 2), firstInk(4 + 9));
}

TEST_F(BuiltinFace, UnderlineSitsBelowTheBaselineInsideTheCell) {
  auto lined = TFontFace::Get(TFontRequest{"", -11, false, false, true});
  TSurface drawn = Drawn(*lined, "Lines");
  TSurface plain = Drawn(*Face("", -11), "Lines");
  // The two drawings differ only by the underline, so the bounds of their difference are the line
  // itself.
  TRect line = DifferenceBounds(drawn, plain);
  ASSERT_FALSE(line.IsEmpty());
  EXPECT_GE(line.Top, 4 + lined->Ascent());  // the baseline
  EXPECT_LE(line.Bottom, 4 + lined->TextHeight());
}

// Requests for ever new heights (file after hostile file) must not keep every face loaded:
// faces no font holds go once enough of them pile up, while those held stay shared.
TEST(FontEngineFaces, UnusedFacesDoNotPileUp) {
  std::shared_ptr<TFontFace> held = Face("DejaVu Sans", -13);
  // The weak pointer does not keep the face alive. Once this statement ends, only the engine's own
  // reference does, so expiry shows that the engine let it go.
  std::weak_ptr<TFontFace> dropped = Face("DejaVu Sans", -14);
  // Heights from 20 up never repeat and never touch 13 or 14, so each pass adds a new face that
  // nobody holds.
  for (int height = 20; height < 20 + 3 * int(TFontFace::MaxUnusedFaces); ++height)
    Face("DejaVu Sans", -height);
  EXPECT_TRUE(dropped.expired());
  // A second face for this request would mean the engine forgot one still in use.
  EXPECT_EQ(Face("DejaVu Sans", -13), held);
}
