// The append-only file a recording is written through: what was appended is there, in order,
// even when the process that wrote it dies without closing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "system/AppendFile.h"

namespace {

std::string FileNamed(const char* Name) {
  std::filesystem::create_directories(TESSERA_TEST_OUTPUT);
  return (std::filesystem::path(TESSERA_TEST_OUTPUT) / Name).string();
}

std::string Contents(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AppendFile, AppendsInOrderAndEmptiesAnOldFile) {
  const std::string name = FileNamed("append_file.txt");
  std::ofstream(name, std::ios::binary) << "an older file, longer than what replaces it";
  {
    TAppendFile file(name);
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    EXPECT_TRUE(file.Append("first\n", 6));
    EXPECT_TRUE(file.Append("", 0));
    EXPECT_TRUE(file.Append("second\0\n", 8));  // bytes as they are, a NUL too
    EXPECT_EQ(Contents(name), std::string("first\nsecond\0\n", 14));  // before closing
  }
  EXPECT_EQ(Contents(name), std::string("first\nsecond\0\n", 14));
}

TEST(AppendFile, AFileThatCannotBeCreatedSaysWhy) {
  TAppendFile file(FileNamed("no such folder/append_file.txt"));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Error().empty());
  EXPECT_FALSE(file.Append("x", 1));
}

// What a crash leaves: the writer aborts with the file still open, and every byte it
// appended is in the file.
TEST(AppendFileDeathTest, WhatWasAppendedSurvivesACrash) {
  const std::string name = FileNamed("append_file_crash.txt");
  EXPECT_DEATH(
      {
        TAppendFile file(name);
        file.Append("kept\n", 5);
        std::abort();
      },
      "");
  EXPECT_EQ(Contents(name), "kept\n");
}

}  // namespace
