#pragma once
// The desktop backend: every library window is a borderless native window on the X display
// through SDL2. Only the desktop program links it; tests run on the headless backend.
#include <memory>

#include "platform/Platform.h"

// Opens the display; throws EPlatformError("tessera: cannot open the display ...") when
// there is no display to open. One backend at a time: SDL's state is process-wide.
std::unique_ptr<IPlatform> CreateSdlPlatform();
