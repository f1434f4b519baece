#pragma once
// PNG files out, through libpng: surfaces as 8-bit RGB, or RGBA when some pixel is not opaque
// (an icon, a bitmap's undefined pixels).
#include <cstdint>
#include <string>
#include <vector>

#include "pixels/Surface.h"

// The PNG file of Surface, as bytes. Throws EInvalidOperation for an empty surface.
std::vector<uint8_t> EncodePng(const TSurface& Surface);

// Writes the PNG file of Surface to Path, replacing it. Throws EFOpenError when the file
// cannot be created and EStreamError when it cannot be written to the end.
void WritePng(const TSurface& Surface, const std::string& Path);
