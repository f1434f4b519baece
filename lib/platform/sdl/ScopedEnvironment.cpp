/*
 * Stacks the earlier value at each Set and unwinds the stack on destruction.
 */
#include "platform/sdl/ScopedEnvironment.h"

#include <cstdlib>

void TScopedEnvironment::Set(const char* Name, const char* Value) {
  const char* earlier = std::getenv(Name);
  // Copied before setenv runs, since that call may invalidate the pointer from getenv.
  FEarlier.push_back({Name, earlier ? std::optional<std::string>(earlier) : std::nullopt});
  setenv(Name, Value, 1);
}

TScopedEnvironment::~TScopedEnvironment() {
  for (auto it = FEarlier.rbegin(); it != FEarlier.rend(); ++it) {
    if (it->Value)
      setenv(it->Name.c_str(), it->Value->c_str(), 1);
    else
      unsetenv(it->Name.c_str());
  }
}
