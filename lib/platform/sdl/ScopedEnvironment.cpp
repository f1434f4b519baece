#include "platform/sdl/ScopedEnvironment.h"

#include "system/Environment.h"

void TScopedEnvironment::Set(const char* Name, const char* Value) {
  FEarlier.push_back({Name, GetEnvironment(Name)});
  SetEnvironment(Name, Value);
}

TScopedEnvironment::~TScopedEnvironment() {
  // Newest first: a variable that was 1, then set to 2 and 3, goes back to 2 and then to 1.
  for (auto it = FEarlier.rbegin(); it != FEarlier.rend(); ++it) {
    if (it->Value)
      SetEnvironment(it->Name, *it->Value);
    else
      UnsetEnvironment(it->Name);
  }
}
