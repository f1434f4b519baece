#pragma once
// The library's exception family. Every failure a user can meet is one of these, carrying
// the message the error box shows; only the message loop and the entry point catch them.
#include <string>

#include "objects/AnsiString.h"

class Exception {
 public:
  explicit Exception(AnsiString Message) : FMessage(std::move(Message)) {}
  virtual ~Exception() = default;
  const AnsiString& Message() const { return FMessage; }

 private:
  AnsiString FMessage;
};

#define TESSERA_EXCEPTION(Name, Base) \
  class Name : public Base {          \
   public:                            \
    using Base::Base;                 \
  }

TESSERA_EXCEPTION(EResNotFound, Exception);  // a form definition or resource is missing
TESSERA_EXCEPTION(EStreamError, Exception);
TESSERA_EXCEPTION(EReadError, EStreamError);    // a stream or definition cannot be read
TESSERA_EXCEPTION(EFOpenError, EStreamError);   // a file cannot be opened
TESSERA_EXCEPTION(EInvalidGraphic, Exception);  // a picture file is not of its format
TESSERA_EXCEPTION(EInvalidOperation, Exception);
TESSERA_EXCEPTION(EComponentError, Exception);  // naming and ownership faults
TESSERA_EXCEPTION(EPlatformError, Exception);   // the display could not be used

// Message templates shared by several parts of the library.
namespace Messages {
inline constexpr const char* ResourceNotFound = "Resource %s not found";
inline constexpr const char* ErrorReading = "Error reading %s%s%s: %s";
inline constexpr const char* InvalidPropertyValue = "Invalid property value";
inline constexpr const char* StreamRead = "Stream read error";
inline constexpr const char* CannotOpenFile = "Cannot open file %s";
inline constexpr const char* BitmapInvalid = "Bitmap image is not valid";
inline constexpr const char* IconInvalid = "Icon image is not valid";
inline constexpr const char* MetafileInvalid = "Metafile is not valid";
inline constexpr const char* UnknownExtension = "Unknown picture file extension (.%s)";
}  // namespace Messages
