#pragma once
// The process's environment variables, as the system keeps them.
#include <optional>
#include <string>

// The value of Name, or nothing when it is not set.
std::optional<std::string> GetEnvironment(const std::string& Name);
// Sets Name to Value, replacing an earlier value. (On Windows an empty value removes Name.)
void SetEnvironment(const std::string& Name, const std::string& Value);
// Removes Name; nothing happens when it is not set.
void UnsetEnvironment(const std::string& Name);
