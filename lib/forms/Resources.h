#pragma once
// Resources compiled into the program: named byte blocks, mostly form definitions. The build
// generates one static TResourceTable holding every file under resources/; lookups search
// the registered tables, newest first, so a later table can stand in for an earlier one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TResourceEntry {
  const char* Name;
  const unsigned char* Data;
  size_t Size;
};

// Registers Count entries for as long as the table lives. The entries are not copied: they
// must outlive the table, as static arrays in generated code do.
class TResourceTable {
 public:
  TResourceTable(const TResourceEntry* Entries, size_t Count);
  ~TResourceTable();
  TResourceTable(const TResourceTable&) = delete;
  TResourceTable& operator=(const TResourceTable&) = delete;

  // The entry of that name in this table alone (ASCII case ignored), or null.
  const TResourceEntry* Find(std::string_view Name) const;

 private:
  const TResourceEntry* FEntries;
  size_t FCount;
};

// The bytes of the resource of that name, ignoring ASCII case; the most recently registered
// table that holds the name wins. The view stays valid while that table is registered.
std::optional<std::string_view> FindResource(std::string_view Name);

// Registers one resource made from a string for the life of the object, shadowing any
// resource of the same name meanwhile; tests use it to put a broken definition in place.
class TScopedResource {
 public:
  TScopedResource(std::string Name, std::string Data);
  ~TScopedResource();
  TScopedResource(const TScopedResource&) = delete;
  TScopedResource& operator=(const TScopedResource&) = delete;

 private:
  std::string FName;
  std::string FData;
  TResourceEntry FEntry;
  TResourceTable FTable;
};
