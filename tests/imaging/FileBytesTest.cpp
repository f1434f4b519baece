/*
 * Checks FileExists and ReadFileBytes on real files in a scratch folder. The fixture writes a file
 * and hands back its path; a test then calls the functions on that path and compares the bytes, or
 * the type and message of the error. How a file held open elsewhere is treated is tested per
 * platform, with file streams on Windows and with flock on other systems.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "imaging/FileBytes.h"
#include "objects/Exception.h"
#include "support/LibraryError.h"
#include "support/ScratchFolder.h"

namespace {

class FileBytes : public testing::Test {
 protected:
  std::string Write(const std::string& Name, const std::string& Content) {
    return Folder.Write(Name, Content);
  }

  // The expected message ends in the name just as it was passed, so a name made absolute or
  // normalised on the way would fail here, as with "relative/../missing.bmp".
  static ::testing::AssertionResult CannotOpen(const std::string& Name) {
    return ThrowsLibraryError<EFOpenError>([&] { ReadFileBytes(Name); },
                                           "Cannot open file " + Name);
  }

  TScratchFolder Folder{"filebytes"};
};

TEST_F(FileBytes, FileExistsOnlyForRegularFiles) {
  std::string file = Write("picture.bmp", "BM");
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(FileExists(Write("empty.bmp", "")));
  EXPECT_FALSE(FileExists(Folder.Path().string()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists((Folder.Path() / "missing.bmp").string()));
  // A regular file used as if it were a folder: the lookup itself fails, and the answer must be
  // false, not an exception.
  EXPECT_FALSE(FileExists(file + "/inside"));
}

TEST_F(FileBytes, ReadsTheWholeFile) {
  // The length is passed because a string built from the bare literal would end at the NUL.
  std::string content("BM\0\x01\xFF tail", 9);
  content += std::string(100000, 'x');  // more than one read may return
  EXPECT_EQ(ReadFileBytes(Write("picture.bmp", content)),
            TFileBytes(content.begin(), content.end()));
  EXPECT_TRUE(ReadFileBytes(Write("empty.bmp", "")).empty());
}

TEST_F(FileBytes, RefusesWhatCannotBeOpenedWithTheNameAsGiven) {
  EXPECT_TRUE(CannotOpen((Folder.Path() / "missing.bmp").string()));
  EXPECT_TRUE(CannotOpen("relative/../missing.bmp"));
  EXPECT_TRUE(CannotOpen(""));
  // The folder exists, but is refused like a missing file.
  EXPECT_TRUE(CannotOpen(Folder.Path().string()));
}

TEST_F(FileBytes, ReadsBytesAsTheyAreWithoutTextTranslation) {
  // Line ends, an end-of-file character and a NUL: a text-mode read would change or stop at them.
  std::string content("\x89PNG\r\n\x1a\n\0\r\n\n\x1a tail", 17);
  EXPECT_EQ(ReadFileBytes(Write("picture.png", content)),
            TFileBytes(content.begin(), content.end()));
}

#ifdef _WIN32
TEST_F(FileBytes, AFileOpenForWritingIsRefusedAndAReaderAllowed) {
  std::string path = Write("locked.bmp", "BM");
  {
    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    EXPECT_EQ(ReadFileBytes(path).size(), 2u);
  }
  {
    // Append mode keeps the two bytes that the last read expects; a plain ofstream would empty the
    // file.
    std::ofstream writer(path, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    EXPECT_TRUE(CannotOpen(path));
  }
  EXPECT_EQ(ReadFileBytes(path).size(), 2u);
}

TEST_F(FileBytes, RefusesFilesAboveTheLimitBeforeReading) {
  std::string path = Write("huge.bmp", "");
  std::filesystem::resize_file(path, MaxFileBytes + 1);
  EXPECT_TRUE(ThrowsLibraryError<EReadError>([&] { ReadFileBytes(path); }, "Stream read error"));
}
#else
TEST_F(FileBytes, RefusesAFifoWithoutWaitingForAWriter) {
  // A blocking open of a FIFO for reading waits until some writer opens it. None does here, so
  // such an open would hang the test.
  std::string path = (Folder.Path() / "pipe").string();
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_TRUE(CannotOpen(path));
}

TEST_F(FileBytes, WriterLockRefusesAndReaderLockAllows) {
  std::string path = Write("locked.bmp", "BM");
  // flock locks belong to the open file description, so this second open conflicts with
  // ReadFileBytes even inside one process.
  int other = open(path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(CannotOpen(path));
  ASSERT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);  // another reader: sharing is fine
  EXPECT_EQ(ReadFileBytes(path).size(), 2u);
  ASSERT_EQ(flock(other, LOCK_UN), 0);
  close(other);
}

TEST_F(FileBytes, ReleasesItsLockBeforeReturning) {
  std::string path = Write("picture.bmp", "BM");
  ReadFileBytes(path);
  int other = open(path.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  // Would fail if ReadFileBytes had left a descriptor open with its lock still on it.
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
}

TEST_F(FileBytes, RefusesFilesAboveTheLimitBeforeReading) {
  // Sparse, so the test needs no disk space.
  std::string path = Write("huge.bmp", "");
  ASSERT_EQ(truncate(path.c_str(), off_t(MaxFileBytes + 1)), 0);
  EXPECT_TRUE(ThrowsLibraryError<EReadError>([&] { ReadFileBytes(path); }, "Stream read error"));
}
#endif

}  // namespace
