#pragma once
// Pictures committed under tests/data, read with the library's own PNG reader.
#include <string>

#include "pixels/Surface.h"
#include "imaging/PngReader.h"
#include "objects/Exception.h"

// The picture tests/data/Name; empty when it cannot be read, which SurfacesEqual then names
// by the size it reports, writing what was drawn beside it.
inline TSurface PinnedPicture(const std::string& Name) {
  try {
    return ReadPng(std::string(TESSERA_TEST_DATA) + "/" + Name);
  } catch (const Exception&) {
    return TSurface();
  }
}
