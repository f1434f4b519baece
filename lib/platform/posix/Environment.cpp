/*
 * Reads, sets and removes variables of this process, telling an unset variable (nullopt) from an
 * empty one.
 */
#include "system/Environment.h"

#include <cstdlib>

std::optional<std::string> GetEnvironment(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  if (!value) return std::nullopt;
  // Copied, since a later change to the environment may overwrite what getenv points to.
  return std::string(value);
}

void SetEnvironment(const std::string& Name, const std::string& Value) {
  setenv(Name.c_str(), Value.c_str(), 1);
}

void UnsetEnvironment(const std::string& Name) { unsetenv(Name.c_str()); }
