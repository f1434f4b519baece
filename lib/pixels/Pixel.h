#pragma once
// The pixel of every surface: 0xAARRGGBB in one 32-bit word.
#include <cstdint>

using TPixel = uint32_t;

inline constexpr TPixel PixelRGB(uint8_t R, uint8_t G, uint8_t B) {
  return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | B;
}
