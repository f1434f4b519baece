// Parses arbitrary bytes as a form definition. Only the library's own exceptions are
// expected; a tree that breaks the parser's limits is a fault too, so it aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "forms/DefinitionParser.h"
#include "objects/Exception.h"

namespace {

// The depth of the deepest object and the number of objects, walked without recursion.
void Measure(const TDefinitionObject& Root, int& Depth, int& Count) {
  struct TPending {
    const TDefinitionObject* Object;
    int Depth;
  };
  std::vector<TPending> pending{{&Root, 1}};
  while (!pending.empty()) {
    TPending next = pending.back();
    pending.pop_back();
    ++Count;
    if (next.Depth > Depth) Depth = next.Depth;
    for (const TDefinitionObject& child : next.Object->Children)
      pending.push_back({&child, next.Depth + 1});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string_view text(reinterpret_cast<const char*>(Data), Size);
  try {
    TDefinitionObject root = ParseDefinition(text, "FUZZ");
    int depth = 0, count = 0;
    Measure(root, depth, count);
    if (depth > DefinitionLimits::MaxDepth || count > DefinitionLimits::MaxObjects) std::abort();
  } catch (const Exception& error) {
    if (error.Message().View().rfind("Error in form definition FUZZ at line ", 0) != 0)
      std::abort();
  }
  return 0;
}
