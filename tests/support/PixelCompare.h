#pragma once
// Pixel-exact checks for tests, and small expected images written inline as text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pixels/Surface.h"

// Passes when both surfaces have the same size and pixels. A failure names the size or the
// number of differing pixels and the first of them in reading order (x, y, expected,
// actual), adds a map of the differences for small surfaces, and writes Name-expected.png
// and Name-actual.png to the test output folder.
::testing::AssertionResult SurfacesEqual(const TSurface& Expected, const TSurface& Actual,
                                         const std::string& Name);

// A Width by Height surface of Pixels, top row first. Throws EInvalidOperation when Pixels
// does not hold exactly Width * Height of them.
TSurface SurfaceOf(int Width, int Height, const std::vector<TPixel>& Pixels);

// What each character of a picture stands for.
using TPicturePalette = std::map<char, TPixel>;

// A surface drawn as text: one string per row, one character per pixel, looked up in
// Palette. Throws EInvalidOperation for rows of unequal length or an unknown character.
TSurface SurfaceFromPicture(const std::vector<std::string_view>& Rows,
                            const TPicturePalette& Palette);

// The opposite, for messages: each pixel as its character in Palette, '?' when it has none.
std::string PictureOf(const TSurface& Surface, const TPicturePalette& Palette);
