// tessera: the program on the desktop, through the SDL backend.
#include <cstdio>

#include "forms/WinMain.h"
#include "objects/Exception.h"
#include "platform/sdl/SdlPlatform.h"

int main() {
  std::unique_ptr<IPlatform> backend;
  try {
    backend = CreateSdlPlatform();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
  return RunProgram(std::move(backend));
}
