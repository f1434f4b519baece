#pragma once
// PNG through libpng: surfaces out as 8-bit RGB, or RGBA when some pixel is not opaque (an
// icon, a bitmap's undefined pixels), and PNG files in for tests, tools and the PNG entries of
// icons.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/Surface.h"

// The PNG file of Surface, as bytes. Throws EInvalidOperation for an empty surface.
std::vector<uint8_t> EncodePng(const TSurface& Surface);

// Writes the PNG file of Surface to Path, replacing it. Throws EFOpenError when the file
// cannot be created and EStreamError when it cannot be written to the end.
void WritePng(const TSurface& Surface, const std::string& Path);

// Decodes a whole PNG file held in memory, any colour type, bit depth or interlace, into
// 0xAARRGGBB pixels (opaque unless the file has alpha or a transparent colour). Throws
// EReadError when the data ends early and EInvalidGraphic when it is not a valid PNG, is
// larger than 2^28 pixels, or claims more rows than its compressed data could hold.
TSurface DecodePng(const uint8_t* Data, size_t Size);

// Reads and decodes the PNG file at Path; EFOpenError when it cannot be opened.
TSurface ReadPng(const std::string& Path);
