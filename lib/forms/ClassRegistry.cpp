#include "forms/ClassRegistry.h"

#include <string>
#include <vector>

#include "forms/Button.h"
#include "forms/Image.h"
#include "objects/Class.h"

namespace {

struct TEntry {
  std::string Name;
  TComponentFactory Factory;
};

template <class T>
TComponent* Make(TComponent* Owner) {
  return new T(Owner);
}

std::vector<TEntry>& Registry() {
  // The library's own controls are listed here rather than by static registrars, which a
  // static library would drop when nothing else refers to their file.
  static std::vector<TEntry> entries = {
      {"TButton", &Make<TButton>},
      {"TImage", &Make<TImage>},
  };
  return entries;
}

}  // namespace

TComponentFactory FindComponentClass(std::string_view ClassName) {
  for (const TEntry& entry : Registry())
    if (SameText(entry.Name, ClassName)) return entry.Factory;
  return nullptr;
}

void RegisterComponentClass(const char* ClassName, TComponentFactory Factory) {
  for (TEntry& entry : Registry())
    if (SameText(entry.Name, ClassName)) {
      entry.Factory = Factory;
      return;
    }
  Registry().push_back({ClassName, Factory});
}
