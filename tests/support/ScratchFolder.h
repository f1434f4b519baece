#pragma once
// A folder of its own for one test, named after the process and the test, empty at the start
// and removed at the end. Entered, it is the current folder for as long as it lives.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& Prefix, bool Enter = false);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  // Writes the file Name inside the folder, replacing it, and returns its full path.
  std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const;
  std::string Write(const std::string& Name, std::string_view Text) const;

 private:
  std::filesystem::path FPath;
  std::filesystem::path FPrevious;  // the current folder before entering; empty if not entered
};
