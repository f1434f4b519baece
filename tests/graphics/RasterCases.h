/*
 * Gives the raster tests a way to state expected output as text: each character of a picture
 * stands for a colour, and CheckPictures draws on a Back surface of the picture's size and
 * compares the two. The style helpers build on Style, and DrawEllipse makes a drawing step for a
 * picture case.
 */
#pragma once
// Colours, pen styles and picture checks shared by the rasteriser tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "graphics/Raster.h"
#include "support/PixelCompare.h"

inline constexpr TPixel Back = PixelRGB(240, 240, 240);
inline constexpr TPixel Black = PixelRGB(0, 0, 0);
inline constexpr TPixel White = PixelRGB(255, 255, 255);
inline constexpr TPixel Red = PixelRGB(255, 0, 0);
inline constexpr TPixel Green = PixelRGB(0, 255, 0);
inline constexpr TPixel Blue = PixelRGB(0, 0, 255);

inline const TPicturePalette Palette{{'.', Back}, {'K', Black}, {'W', White},
                                     {'R', Red},  {'G', Green}, {'B', Blue}};

// As a clip this cuts nothing off a surface. As a figure its width is 2^32 - 1, which overflows a
// 32-bit subtraction.
inline const TRect Everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

inline Raster::TShapeStyle Style(int PenWidth, TPixel Pen = Black, TPixel Brush = White) {
  Raster::TShapeStyle style;
  style.PenWidth = PenWidth;
  style.Pen = Pen;
  style.Brush = Brush;
  return style;
}

inline Raster::TShapeStyle NoPen() {
  Raster::TShapeStyle style = Style(1);
  style.PenVisible = false;
  return style;
}

inline Raster::TShapeStyle Hollow(int PenWidth) {
  Raster::TShapeStyle style = Style(PenWidth);
  style.BrushVisible = false;
  return style;
}

struct TPictureCase {
  const char* Name;
  std::function<void(TSurface&)> Draw;
  std::vector<std::string_view> Picture;
};

// A failure prints the drawn surface as text and the loop goes on.
inline void CheckPictures(const std::vector<TPictureCase>& Cases) {
  for (const TPictureCase& c : Cases) {
    const TSurface expected = SurfaceFromPicture(c.Picture, Palette);
    TSurface actual(expected.Width(), expected.Height(), Back);
    c.Draw(actual);
    EXPECT_TRUE(SurfacesEqual(expected, actual, c.Name)) << PictureOf(actual, Palette);
  }
}

// Copies R and S, since the step runs after this call returns.
inline auto DrawEllipse(TRect R, Raster::TShapeStyle S) {
  return [=](TSurface& Surface) { Raster::Ellipse(Surface, Everything, R, S); };
}
