#pragma once
// Reading picture files from disk: whole, read-only, other readers allowed and writers kept
// out by an advisory shared lock, closed again before anything is decoded.
#include <cstdint>
#include <string>
#include <vector>

// True for an existing regular file; false for a directory, an empty name, or anything that
// cannot be looked up. Never throws.
bool FileExists(const std::string& FileName);

// The largest file ReadFileBytes reads: 1.5 GiB.
inline constexpr uint64_t MaxFileBytes = uint64_t(3) << 29;

// The whole content of a regular file. Throws EFOpenError ("Cannot open file NAME") when the
// file cannot be opened, is not a regular file, or is locked by a writer; EReadError when it
// is larger than MaxFileBytes or reading fails.
std::vector<uint8_t> ReadFileBytes(const std::string& FileName);
