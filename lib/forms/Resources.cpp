#include "forms/Resources.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct TRegistry {
  std::mutex FLock;
  std::vector<const TResourceTable*> FTables;
};

// Function-local so that it exists before the first generated table registers itself, in
// whatever order the static objects of the program are built, and outlives them all.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

char LowerAscii(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

bool SameNameIgnoringCase(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return LowerAscii(X) == LowerAscii(Y);
         });
}

}  // namespace

TResourceTable::TResourceTable(const TResourceEntry* Entries, size_t Count)
    : FEntries(Entries), FCount(Entries ? Count : 0) {
  TRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.FLock);
  registry.FTables.push_back(this);
}

TResourceTable::~TResourceTable() {
  TRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.FLock);
  auto& tables = registry.FTables;
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

const TResourceEntry* TResourceTable::Find(std::string_view Name) const {
  for (size_t i = 0; i < FCount; ++i) {
    const TResourceEntry& entry = FEntries[i];
    if (entry.Name && SameNameIgnoringCase(entry.Name, Name)) return &entry;
  }
  return nullptr;
}

std::optional<std::string_view> FindResource(std::string_view Name) {
  TRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.FLock);
  const auto& tables = registry.FTables;
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    if (const TResourceEntry* entry = (*table)->Find(Name)) {
      const char* bytes = reinterpret_cast<const char*>(entry->Data);
      return bytes ? std::string_view(bytes, entry->Size) : std::string_view();
    }
  }
  return std::nullopt;
}

// The members are built in declaration order, so the entry points into strings that exist
// already, and the table, built last, is unregistered first.
TScopedResource::TScopedResource(std::string Name, std::string Data)
    : FName(std::move(Name)),
      FData(std::move(Data)),
      FEntry{FName.c_str(), reinterpret_cast<const unsigned char*>(FData.data()), FData.size()},
      FTable(&FEntry, 1) {}

TScopedResource::~TScopedResource() = default;
