#pragma once
// A cursor over a byte buffer for the file-format readers. Every read is checked against the
// end of the buffer; running past it calls the overrun handler, which throws. Readers pick the
// handler so that a short file becomes the error their format calls for.
#include <cstddef>
#include <cstdint>
#include <span>

#include "objects/Exception.h"

class TByteReader {
 public:
  // Must throw; it is called instead of reading past the end.
  using TOverrunHandler = void (*)();

  [[noreturn]] static void ThrowStreamRead() { throw EReadError(Messages::StreamRead); }

  explicit TByteReader(std::span<const uint8_t> Bytes, TOverrunHandler OnOverrun = ThrowStreamRead)
      : FBytes(Bytes), FOnOverrun(OnOverrun ? OnOverrun : ThrowStreamRead) {}

  size_t Position() const { return FPosition; }
  size_t Size() const { return FBytes.size(); }
  size_t Remaining() const { return FBytes.size() - FPosition; }
  bool AtEnd() const { return FPosition == FBytes.size(); }

  uint8_t ReadU8() {
    Require(1);
    return FBytes[FPosition++];
  }
  uint16_t ReadU16() {
    Require(2);
    uint16_t value = uint16_t(FBytes[FPosition] | (FBytes[FPosition + 1] << 8));
    FPosition += 2;
    return value;
  }
  uint32_t ReadU32() {
    Require(4);
    const uint8_t* p = FBytes.data() + FPosition;
    FPosition += 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  int32_t ReadI32() { return int32_t(ReadU32()); }

  // The next Count bytes, without copying; the cursor moves past them.
  std::span<const uint8_t> ReadBytes(size_t Count) {
    Require(Count);
    std::span<const uint8_t> bytes = FBytes.subspan(FPosition, Count);
    FPosition += Count;
    return bytes;
  }
  void Skip(size_t Count) {
    Require(Count);
    FPosition += Count;
  }
  // Moves to an absolute position; the end itself is a valid position.
  void Seek(uint64_t Position) {
    if (Position > FBytes.size()) Overrun();
    FPosition = size_t(Position);
  }

 private:
  void Require(size_t Count) {
    if (Count > Remaining()) Overrun();
  }
  [[noreturn]] void Overrun() {
    FOnOverrun();
    ThrowStreamRead();  // a handler that returns must still not let the read go on
  }

  std::span<const uint8_t> FBytes;
  size_t FPosition = 0;
  TOverrunHandler FOnOverrun;
};
