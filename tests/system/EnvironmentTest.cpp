/*
 * Takes one process environment variable through being absent, set, replaced and removed, reading
 * it back after each change.
 */
#include <gtest/gtest.h>

#include "system/Environment.h"

namespace {

TEST(Environment, AVariableIsSetReplacedAndRemoved) {
  const std::string name = "TESSERA_ENVIRONMENT_TEST";
  // Clears whatever an earlier run or the shell left behind.
  UnsetEnvironment(name);
  EXPECT_EQ(GetEnvironment(name), std::nullopt);
  SetEnvironment(name, "first value");
  EXPECT_EQ(GetEnvironment(name), "first value");
  SetEnvironment(name, "second");
  EXPECT_EQ(GetEnvironment(name), "second");
  UnsetEnvironment(name);
  EXPECT_EQ(GetEnvironment(name), std::nullopt);
  UnsetEnvironment(name);  // removing what is not there changes nothing
  EXPECT_EQ(GetEnvironment(name), std::nullopt);
}

}  // namespace
