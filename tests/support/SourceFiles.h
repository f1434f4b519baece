#pragma once
// Files of the source tree, read as the build sees them (the embedded resources, fixtures).
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadSourceFile(const std::string& RelativePath) {
  std::ifstream in(std::string(TESSERA_SOURCE_DIR) + "/" + RelativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ReadResourceFile(const std::string& Name) {
  return ReadSourceFile("resources/" + Name);
}
