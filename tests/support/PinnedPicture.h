#pragma once
// Expected pictures committed under tests/data, read with the library's PNG reader.
#include <string>

#include "graphics/Surface.h"

// The picture Name under tests/data; empty when it cannot be read, which a comparison with
// SurfacesEqual then names (and writes the actual picture beside the test output).
TSurface PinnedPicture(const std::string& Name);
