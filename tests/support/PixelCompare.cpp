/*
 * Compares two surfaces pixel for pixel and, when they differ, builds a test failure that gives
 * the first difference, tries to save both images as PNG files and adds a text map for small ones.
 * Sizes are compared first, because the later steps read both surfaces at the expected one's
 * coordinates. A library exception while saving only changes the message, so the mismatch is still
 * reported. The remaining functions build surfaces from pixel lists or rows of characters, and
 * turn a surface back into characters through the same kind of palette.
 */
#include "support/PixelCompare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "imaging/PngWriter.h"
#include "objects/Exception.h"

#ifndef TESSERA_TEST_OUTPUT
#define TESSERA_TEST_OUTPUT "test-output"
#endif

namespace {

// Applies to each side on its own: 64x64 still gets a map, 65x1 does not.
constexpr int MaxMapSide = 64;

// The text takes ten characters and a terminator, so it fits the buffer; a pixel value of 9 gives
// 0x00000009.
std::string Hex(TPixel Pixel) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", unsigned(Pixel));
  return text;
}

// Test names may hold '/' and other characters a file name should not.
std::string FileSafe(const std::string& Name) {
  std::string safe = Name.empty() ? "surface" : Name;
  for (char& c : safe) {
    // The cast matters because isalnum is undefined for negative values, which a signed char can
    // hold. "a/b c" becomes "a_b_c".
    const bool plain =
        std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return safe;
}

// Writes both images so a failure can be looked at; a surface PNG cannot hold (an empty
// one) is skipped, and so is the whole step when the folder cannot be made.
std::string WriteBoth(const TSurface& Expected, const TSurface& Actual, const std::string& Name) {
  std::error_code error;
  const std::filesystem::path folder(TESSERA_TEST_OUTPUT);
  // With an error code this reports failure instead of throwing, and a folder that already exists
  // is no error.
  std::filesystem::create_directories(folder, error);
  if (error) return " (could not create " + folder.string() + ")";
  const std::string base = (folder / FileSafe(Name)).string();
  try {
    if (!Expected.IsEmpty()) WritePng(Expected, base + "-expected.png");
    if (!Actual.IsEmpty()) WritePng(Actual, base + "-actual.png");
  } catch (const Exception& e) {
    return " (could not write images: " + e.Message().Str() + ")";
  }
  return " (images: " + base + "-{expected,actual}.png)";
}

// Both surfaces must have the same size, as only the expected one bounds the loops.
std::string DifferenceMap(const TSurface& Expected, const TSurface& Actual) {
  if (Expected.Width() > MaxMapSide || Expected.Height() > MaxMapSide) return "";
  std::string map = "\ndifferences (X):\n";
  for (int y = 0; y < Expected.Height(); ++y) {
    for (int x = 0; x < Expected.Width(); ++x) {
      map += Expected.At(x, y) == Actual.At(x, y) ? '.' : 'X';
    }
    map += '\n';
  }
  return map;
}

}  // namespace

::testing::AssertionResult SurfacesEqual(const TSurface& Expected, const TSurface& Actual,
                                         const std::string& Name) {
  if (Expected.Width() != Actual.Width() || Expected.Height() != Actual.Height()) {
    std::ostringstream message;
    message << Name << ": size differs: expected " << Expected.Width() << "x" << Expected.Height()
            << ", actual " << Actual.Width() << "x" << Actual.Height();
    return ::testing::AssertionFailure() << message.str() << WriteBoth(Expected, Actual, Name);
  }
  size_t mismatches = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < Expected.Height(); ++y) {
    const TPixel* e = Expected.Row(y);
    const TPixel* a = Actual.Row(y);
    for (int x = 0; x < Expected.Width(); ++x) {
      if (e[x] == a[x]) continue;
      // The scan goes row by row, so this keeps the leftmost mismatch of the topmost differing
      // row.
      if (mismatches == 0) {
        firstX = x;
        firstY = y;
      }
      ++mismatches;
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  std::ostringstream message;
  message << Name << ": " << mismatches << " of " << size_t(Expected.Width()) * Expected.Height()
          << " pixels differ; first at (" << firstX << ", " << firstY << "): expected "
          << Hex(Expected.At(firstX, firstY)) << ", actual " << Hex(Actual.At(firstX, firstY));
  return ::testing::AssertionFailure()
         << message.str() << WriteBoth(Expected, Actual, Name) << DifferenceMap(Expected, Actual);
}

TSurface SurfaceOf(int Width, int Height, const std::vector<TPixel>& Pixels) {
  TSurface surface(Width, Height);
  // Must come before the copy, which trusts the list's length: 3 pixels for a 2x2 surface throw,
  // since 4 are needed.
  if (Width < 0 || Height < 0 || Pixels.size() != size_t(surface.Width()) * surface.Height()) {
    throw EInvalidOperation(std::to_string(Pixels.size()) + " pixels for a " +
                            std::to_string(Width) + "x" + std::to_string(Height) + " surface");
  }
  std::copy(Pixels.begin(), Pixels.end(), surface.Data());
  return surface;
}

TSurface SurfaceFromPicture(const std::vector<std::string_view>& Rows,
                            const TPicturePalette& Palette) {
  // The first row sets the width; no rows at all give a 0x0 surface.
  const int width = Rows.empty() ? 0 : int(Rows.front().size());
  TSurface surface(width, int(Rows.size()));
  int y = 0;
  for (std::string_view row : Rows) {
    // Equal lengths keep row[x] in range below.
    if (int(row.size()) != width) {
      throw EInvalidOperation("Picture row " + std::to_string(y) + " is " +
                              std::to_string(row.size()) + " characters, not " +
                              std::to_string(width));
    }
    for (int x = 0; x < width; ++x) {
      const auto colour = Palette.find(row[x]);
      if (colour == Palette.end()) {
        throw EInvalidOperation(std::string("Picture character '") + row[x] + "' has no colour");
      }
      surface.At(x, y) = colour->second;
    }
    ++y;
  }
  return surface;
}

std::string PictureOf(const TSurface& Surface, const TPicturePalette& Palette) {
  std::map<TPixel, char> names;
  // emplace keeps an existing entry, so of two characters with one colour, the first in the
  // palette's order is used.
  for (const auto& [name, pixel] : Palette) names.emplace(pixel, name);
  std::string picture;
  for (int y = 0; y < Surface.Height(); ++y) {
    for (int x = 0; x < Surface.Width(); ++x) {
      const auto found = names.find(Surface.At(x, y));
      // A colour outside the palette becomes '?' rather than an error.
      picture += found == names.end() ? '?' : found->second;
    }
    picture += '\n';
  }
  return picture;
}
