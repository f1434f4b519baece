#pragma once
// Environment variables changed for a while. When it ends, each comes back as it was
// before, or unset again when it was unset.
#include <optional>
#include <string>
#include <vector>

class TScopedEnvironment {
 public:
  TScopedEnvironment() = default;
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;
  ~TScopedEnvironment();

  void Set(const char* Name, const char* Value);

 private:
  struct TEarlier {
    std::string Name;
    std::optional<std::string> Value;
  };
  // In the order of the changes; undone from the last, so a name set twice gets its first
  // value back.
  std::vector<TEarlier> FEarlier;
};
