/*
 * Checks lookup of named resources through state shared by the whole program: a TScopedResource or
 * TResourceTable takes part in FindResource only while the object lives, and among live matches
 * the one created last wins. The tests therefore steer lookups by starting and ending lifetimes,
 * and finally compare the built-in definitions with their source files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "forms/Resources.h"
#include "support/SourceFiles.h"

namespace {

TEST(Resources, LookupIgnoresAsciiCaseOnly) {
  TScopedResource resource("MyDefinition", "abc");
  for (const char* name : {"MyDefinition", "MYDEFINITION", "mydefinition", "mYdEfInItIoN"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(FindResource(name).has_value());
    EXPECT_EQ(*FindResource(name), "abc");
  }
  // Near misses: empty, one character short, one too long, an inner space and a trailing newline,
  // so neither prefixes nor trimmed names may match.
  for (const char* name : {"", "MyDefinitio", "MyDefinitionX", "My Definition", "MyDefinition\n"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FindResource(name).has_value());
  }
  // Bytes above ASCII are compared as they are: no locale folds them.
  TScopedResource accented("\xC4X", "upper");
  EXPECT_TRUE(FindResource("\xC4x").has_value());
  // 0xC4 and 0xE4 differ only by 0x20, the ASCII case bit, so folding that bit on every byte would
  // wrongly match here.
  EXPECT_FALSE(FindResource("\xE4x").has_value());
}

TEST(Resources, ScopedResourceShadowsAndThenUnshadows) {
  EXPECT_FALSE(FindResource("SHADOWED").has_value());
  {
    TScopedResource first("SHADOWED", "first");
    EXPECT_EQ(FindResource("shadowed").value_or("none"), "first");
    {
      TScopedResource second("Shadowed", "second");
      EXPECT_EQ(FindResource("SHADOWED").value_or("none"), "second");
    }
    EXPECT_EQ(FindResource("SHADOWED").value_or("none"), "first");
  }
  EXPECT_FALSE(FindResource("SHADOWED").has_value());
}

TEST(Resources, TablesMayEndInAnyOrder) {
  auto older = std::make_unique<TScopedResource>("ORDER", "older");
  auto newer = std::make_unique<TScopedResource>("ORDER", "newer");
  // Ends the older entry while the newer one lives, so removal cannot assume last in, first out.
  older.reset();
  EXPECT_EQ(FindResource("ORDER").value_or("none"), "newer");
  // Created after newer despite the variable's name, so it now wins.
  older = std::make_unique<TScopedResource>("ORDER", "again");
  EXPECT_EQ(FindResource("ORDER").value_or("none"), "again");
  older.reset();
  EXPECT_EQ(FindResource("ORDER").value_or("none"), "newer");
  newer.reset();
  EXPECT_FALSE(FindResource("ORDER").has_value());
}

TEST(Resources, TableEntriesKeepTheirExactBytes) {
  static const unsigned char binary[] = {'a', 0, 'b', 0xFF, 0};
  static const unsigned char text[] = {'x', 'y', 0};
  const TResourceEntry entries[] = {
      {"BINARY", binary, 4}, {"TEXT", text, 2}, {"TEXT", binary, 1}, {"EMPTY", text, 0}};
  TResourceTable table(entries, 4);
  // The explicit length 4 keeps the bytes past the embedded zero, where a plain C string would
  // stop at "a".
  EXPECT_EQ(FindResource("binary").value_or("none"), std::string_view("a\0b\xFF", 4));
  // Within one table the first entry of a name is the one found.
  EXPECT_EQ(FindResource("text").value_or("none"), "xy");
  // A size of 0 is a found, empty value, distinct from a missing name.
  ASSERT_TRUE(FindResource("EMPTY").has_value());
  EXPECT_TRUE(FindResource("EMPTY")->empty());
  // The result points into the caller's array, so that array must outlive the table.
  EXPECT_EQ(table.Find("Text"), &entries[1]);
  EXPECT_EQ(table.Find("MISSING"), nullptr);
}

TEST(Resources, EmbedsTheProgramsDefinitions) {
  for (const char* name : {"TFRMMAIN", "TFRMFUNC"}) {
    SCOPED_TRACE(name);
    std::string source = ReadResourceFile(std::string(name) + ".form");
    // Stops an empty read from matching an equally empty embedded definition.
    ASSERT_FALSE(source.empty());
    std::optional<std::string_view> embedded = FindResource(name);
    ASSERT_TRUE(embedded.has_value());
    EXPECT_EQ(*embedded, source);
  }
  // A test's stand-in hides the real definition only while it lives.
  {
    TScopedResource broken("tfrmmain", "object");
    EXPECT_EQ(FindResource("TFRMMAIN").value_or("none"), "object");
  }
  EXPECT_EQ(FindResource("TFRMMAIN").value_or("none"), ReadResourceFile("TFRMMAIN.form"));
}

}  // namespace
