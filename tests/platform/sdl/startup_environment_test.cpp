// The environment the SDL backend changes while SDL starts: every variable comes back as the
// user left it, set or unset, also when the start fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NoDisplay.h"
#include "objects/Exception.h"
#include "platform/sdl/ScopedEnvironment.h"
#include "platform/sdl/SdlPlatform.h"
#include "system/Environment.h"

namespace {

void Put(const std::string& Name, const std::optional<std::string>& Value) {
  if (Value)
    SetEnvironment(Name, *Value);
  else
    UnsetEnvironment(Name);
}

struct TScopedCase {
  const char* Name;
  std::optional<std::string> Before;
  std::vector<std::string> Changes;  // set one after the other, all to the same variable
};

TEST(ScopedEnvironment, PutsBackWhatWasThere) {
  constexpr const char* variable = "TESSERA_SCOPED_ENVIRONMENT_TEST";
  const TScopedCase cases[] = {
      {"set before", "the user's", {"changed"}},
      {"unset before", std::nullopt, {"changed"}},
      {"empty before", "", {"changed"}},
      {"changed twice", "the user's", {"first", "second"}},
      {"unset, changed twice", std::nullopt, {"first", "second"}},
  };
  for (const TScopedCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Put(variable, test.Before);
    // As the system keeps it: Windows holds no empty value, and an empty one is unset there.
    const std::optional<std::string> before = GetEnvironment(variable);
    {
      TScopedEnvironment scope;
      for (const std::string& change : test.Changes) scope.Set(variable, change.c_str());
      EXPECT_EQ(GetEnvironment(variable), test.Changes.back());
    }
    EXPECT_EQ(GetEnvironment(variable), before);
  }
  UnsetEnvironment(variable);
}

// The variables the backend changes while SDL starts; a start that finds no display still
// runs SDL's start, and must leave them as they were.
TEST(SdlPlatform, FailedStartLeavesTheEnvironmentAlone) {
  const char* variables[] = {"XMODIFIERS", "XCOMPOSEFILE", "DBUS_SESSION_BUS_ADDRESS",
                             "SDL_VIDEODRIVER"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : variables) saved.push_back(GetEnvironment(name));
  const std::optional<std::string> userValues[][std::size(variables)] = {
      {"@im=ibus", "/home/user/.XCompose", "unix:path=/run/user/1000/bus", "wayland"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  TNoDisplay noDisplay;
  for (const auto& values : userValues) {
    for (size_t n = 0; n < std::size(variables); ++n) Put(variables[n], values[n]);
    EXPECT_THROW(CreateSdlPlatform(), EPlatformError);
    for (size_t n = 0; n < std::size(variables); ++n)
      EXPECT_EQ(GetEnvironment(variables[n]), values[n]) << variables[n];
  }
  for (size_t n = 0; n < saved.size(); ++n) Put(variables[n], saved[n]);
}

}  // namespace
