// Runs a fuzz target over every file of the folders or files named on the command line, so
// that the corpus and every kept crash reproducer are checked by every build.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

static void RunFile(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path(argv[i]);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.is_regular_file()) RunFile(entry.path()), ++count;
    } else if (std::filesystem::exists(path)) {
      RunFile(path), ++count;
    }
  }
  std::printf("replayed %d inputs\n", count);
  return 0;
}
