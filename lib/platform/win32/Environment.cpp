#include "system/Environment.h"

#include <cstdlib>

// The C runtime's copy of the environment, which _putenv_s also passes on to the system's, so
// that getenv and GetEnvironmentVariable agree. An empty value removes a variable there: an
// empty value cannot be set.
std::optional<std::string> GetEnvironment(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

void SetEnvironment(const std::string& Name, const std::string& Value) {
  _putenv_s(Name.c_str(), Value.c_str());
}

void UnsetEnvironment(const std::string& Name) { _putenv_s(Name.c_str(), ""); }
