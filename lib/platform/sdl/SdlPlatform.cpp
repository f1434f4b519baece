/*
 * Builds the backend here, so SdlPlatform.h need not include SdlBackend.h.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/sdl/SdlBackend.h"

std::unique_ptr<IPlatform> CreateSdlPlatform() { return std::make_unique<TSdlBackend>(); }
