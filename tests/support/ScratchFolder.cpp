/*
 * Makes a test's folder under the system's temporary directory on construction and undoes that on
 * destruction. It has to be created while a test is running, because the test's name is part of
 * the path.
 */
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

TScratchFolder::TScratchFolder(const std::string& Prefix, bool Enter) {
  FPath = std::filesystem::temp_directory_path() /
          ("tessera-" + Prefix + "-" + std::to_string(getpid()) + "-" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
  // Two folders alive in one test need different prefixes, or the second empties the first.
  std::filesystem::remove_all(FPath);
  std::filesystem::create_directories(FPath);
  if (Enter) {
    FPrevious = std::filesystem::current_path();
    std::filesystem::current_path(FPath);
  }
}

TScratchFolder::~TScratchFolder() {
  std::error_code ignored;
  // Steps out of the folder before removing it; errors go into ignored so that the destructor does
  // not throw them.
  if (!FPrevious.empty()) std::filesystem::current_path(FPrevious, ignored);
  std::filesystem::remove_all(FPath, ignored);
}

std::string TScratchFolder::Write(const std::string& Name,
                                  const std::vector<uint8_t>& Bytes) const {
  const std::string path = (FPath / Name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
  return path;
}

std::string TScratchFolder::Write(const std::string& Name, std::string_view Text) const {
  return Write(Name, std::vector<uint8_t>(Text.begin(), Text.end()));
}
