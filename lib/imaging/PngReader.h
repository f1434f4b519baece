#pragma once
// PNG files in, through libpng: for tests, tools and the PNG entries of icons.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pixels/Surface.h"

// Decodes a whole PNG file held in memory, any colour type, bit depth or interlace, into
// 0xAARRGGBB pixels (opaque unless the file has alpha or a transparent colour). Throws
// EReadError when the data ends early and EInvalidGraphic when it is not a valid PNG, is
// larger than 2^28 pixels, or claims more rows than its compressed data could hold.
TSurface DecodePng(const uint8_t* Data, size_t Size);

// Reads the PNG file at Path as every picture file is read (imaging/FileBytes.h) and decodes
// it; EFOpenError when it cannot be opened.
TSurface ReadPng(const std::string& Path);
