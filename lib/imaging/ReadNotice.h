#pragma once
// Who hears of the files a picture depends on: every picture file read whole and every font
// file a face is loaded from. A recording notes them so that a replay can tell when they are
// no longer what they were. With no listener set, each read costs one pointer test.
#include <cstddef>
#include <cstdint>
#include <string>

class IReadListener {
 public:
  virtual ~IReadListener() = default;
  virtual void PictureFileRead(const std::string& FileName, const uint8_t* Bytes, size_t Size) = 0;
  virtual void FontFileOpened(const std::string& FilePath) = 0;
};

// One listener at a time; nullptr ends listening.
void SetReadListener(IReadListener* Listener);
IReadListener* ReadListener();
