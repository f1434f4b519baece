/*
 * Reads a committed test picture, turning a library exception into an empty surface.
 */
#include "support/PinnedPicture.h"

#include "imaging/PngWriter.h"
#include "objects/Exception.h"

TSurface PinnedPicture(const std::string& Name) {
  try {
    return ReadPng(std::string(TESSERA_TEST_DATA) + "/" + Name);
  } catch (const Exception&) {
    return TSurface();
  }
}
