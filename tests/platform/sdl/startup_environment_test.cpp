// The environment the SDL backend changes while SDL starts: every variable comes back as the
// user left it, set or unset, also when the start fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "objects/Exception.h"
#include "platform/sdl/ScopedEnvironment.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

std::optional<std::string> Read(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const char* Name, const std::optional<std::string>& Value) {
  if (Value)
    setenv(Name, Value->c_str(), 1);
  else
    unsetenv(Name);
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
    {
      TScopedEnvironment scope;
      for (const std::string& change : test.Changes) scope.Set(variable, change.c_str());
      EXPECT_EQ(Read(variable), test.Changes.back());
    }
    EXPECT_EQ(Read(variable), test.Before);
  }
  unsetenv(variable);
}

// The variables the backend changes while SDL starts; a start that fails on a display that
// does not answer still runs SDL's start, and must leave them as they were.
TEST(SdlPlatform, FailedStartLeavesTheEnvironmentAlone) {
  const char* variables[] = {"XMODIFIERS", "XCOMPOSEFILE", "DBUS_SESSION_BUS_ADDRESS",
                             "SDL_VIDEODRIVER", "DISPLAY"};
  constexpr int changed = 4;  // all but DISPLAY
  std::vector<std::optional<std::string>> saved;
  for (const char* name : variables) saved.push_back(Read(name));
  setenv("DISPLAY", ":4711", 1);
  const std::optional<std::string> userValues[][changed] = {
      {"@im=ibus", "/home/user/.XCompose", "unix:path=/run/user/1000/bus", "wayland"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& values : userValues) {
    for (int n = 0; n < changed; ++n) Put(variables[n], values[n]);
    EXPECT_THROW(CreateSdlPlatform(), EPlatformError);
    for (int n = 0; n < changed; ++n) EXPECT_EQ(Read(variables[n]), values[n]) << variables[n];
  }
  for (size_t n = 0; n < saved.size(); ++n) Put(variables[n], saved[n]);
}

}  // namespace
