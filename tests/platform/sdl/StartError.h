#pragma once
// The SDL backend's start, seen from its user: the line of the error it ends with.
#include <string>

#include "objects/Exception.h"
#include "platform/sdl/SdlPlatform.h"

// The message the start throws; "(no error)" when the backend opened.
inline std::string StartError() {
  try {
    CreateSdlPlatform();
  } catch (const EPlatformError& Error) {
    return Error.Message().Str();
  }
  return "(no error)";
}
