/*
 * Answers questions about a class by walking from it up its parent chain. The nearest match wins,
 * so a derived class's published entry hides an ancestor's of the same name.
 */
#include "objects/Class.h"

#include <cctype>

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  // The casts matter: tolower accepts no negative char values except EOF.
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

// Compares addresses, and a class counts as inheriting from itself.
bool TClass::InheritsFrom(const TClass& Other) const {
  for (const TClass* c = this; c; c = c->FParent)
    if (c == &Other) return true;
  return false;
}

const TPublishedMethod* TClass::FindMethod(std::string_view Name) const {
  for (const TClass* c = this; c; c = c->FParent)
    for (const TPublishedMethod& method : c->Methods)
      if (SameText(method.Name, Name)) return &method;
  return nullptr;
}

const TPublishedField* TClass::FindField(std::string_view Name) const {
  for (const TClass* c = this; c; c = c->FParent)
    for (const TPublishedField& field : c->Fields)
      if (SameText(field.Name, Name)) return &field;
  return nullptr;
}
