// The append-only file a recording is written through: what was appended is there, in order,
// across the views a regular file is written through, and even when the process that wrote it
// dies without closing it (then followed by blank lines, the part of the last view not yet
// written).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "system/AppendFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string FileNamed(const char* Name) {
  std::filesystem::create_directories(TESSERA_TEST_OUTPUT);
  return (std::filesystem::path(TESSERA_TEST_OUTPUT) / Name).string();
}

std::string Contents(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether File holds Appended and after it newlines only (none once the file is closed).
testing::AssertionResult Holds(const std::string& FileName, const std::string& Appended,
                               bool Closed) {
  const std::string file = Contents(FileName);
  if (file.compare(0, Appended.size(), Appended) != 0)
    return testing::AssertionFailure()
           << "the file's first " << Appended.size() << " bytes differ from what was appended";
  if (Closed && file.size() != Appended.size())
    return testing::AssertionFailure()
           << "closed at " << file.size() << " bytes, not " << Appended.size();
  if (file.find_first_not_of('\n', Appended.size()) != std::string::npos)
    return testing::AssertionFailure() << "something other than newlines after what was appended";
  return testing::AssertionSuccess();
}

TEST(AppendFile, AppendsInOrderAndEmptiesAnOldFile) {
  const std::string name = FileNamed("append_file.txt");
  std::ofstream(name, std::ios::binary) << "an older file, longer than what replaces it";
  const std::string expected("first\nsecond\0\n", 14);  // bytes as they are, a NUL too
  {
    TAppendFile file(name);
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    EXPECT_TRUE(file.Append("first\n", 6));
    EXPECT_TRUE(file.Append("", 0));
    EXPECT_TRUE(file.Append("second\0\n", 8));
    EXPECT_TRUE(Holds(name, expected, false));  // readable before it is closed
  }
  EXPECT_TRUE(Holds(name, expected, true));
}

// Pieces of every size, some larger than a view, so that appends end and begin views at
// every kind of place.
TEST(AppendFile, AppendsAcrossViewsWholeAndInOrder) {
  const std::string name = FileNamed("append_file_views.txt");
  std::string expected;
  {
    TAppendFile file(name);
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    for (size_t size : {size_t(1), size_t(4095), TAppendFile::ViewBytes - 4096,
                        TAppendFile::ViewBytes, size_t(77), 2 * TAppendFile::ViewBytes + 3}) {
      std::string piece(size, '\0');
      for (size_t i = 0; i < size; ++i) piece[i] = char('a' + (expected.size() + i) % 26);
      ASSERT_TRUE(file.Append(piece.data(), piece.size()));
      expected += piece;
    }
    EXPECT_TRUE(Holds(name, expected, false));
  }
  EXPECT_TRUE(Holds(name, expected, true));
}

#ifndef _WIN32
// A pipe cannot be mapped: what is appended goes through it as it is, and no blank line.
TEST(AppendFile, APipeIsWrittenThrough) {
  const std::string name = FileNamed("append_file.fifo");
  std::filesystem::remove(name);
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  const int reader = open(name.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    TAppendFile file(name);
    ASSERT_TRUE(file.IsOpen()) << file.Error();
    EXPECT_TRUE(file.Append("through\n", 8));
    EXPECT_TRUE(file.Append("a pipe\n", 7));
  }
  char got[64];
  const ssize_t count = read(reader, got, sizeof got);
  close(reader);
  std::filesystem::remove(name);
  EXPECT_EQ(std::string(got, size_t(count > 0 ? count : 0)), "through\na pipe\n");
}
#endif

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
  EXPECT_TRUE(Holds(name, "kept\n", false));
}

}  // namespace
