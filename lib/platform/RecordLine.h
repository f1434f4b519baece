#pragma once
// One line of a recording: a flat JSON object of numbers, strings and booleans. The first line
// says it is a recording and of which version, with what the picture depends on at the start
// (the screen, its density, whether a window manager moves windows); then, in the order they
// happened, the events the backend delivered, each picture file read (with a digest of its
// bytes), each font file opened, and each change of the window manager.
//
// A recording comes from outside, so reading one is strict and bounded: a line longer than
// MaxRecordLineBytes, an unknown key, a value of the wrong type or out of range is an error that
// names what is wrong.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

inline constexpr int RecordingVersion = 1;
inline constexpr size_t MaxRecordLineBytes = 16384;

struct TRecordLine {
  enum class TKind { Start, Event, File, Font, WindowManager };
  TKind Kind = TKind::Event;
  int64_t Milliseconds = 0;  // since the recording started (events and window-manager changes)
  // Start
  int Version = RecordingVersion;
  TRect Screen;
  int PixelsPerInch = 96;
  bool WindowManager = false;  // Start and WindowManager
  // Event: Event.Window is unused; Window is the native window's number, 1 for the first
  // created, 0 for none
  TPlatformEvent Event;
  int Window = 0;
  // File (Name and Digest) and Font (Name)
  std::string Name, Digest;
};

std::string FormatRecordLine(const TRecordLine& Line);  // with its newline

// The most an event's line can take: seven numbers of at most 20 characters and the keys.
inline constexpr size_t MaxEventLineBytes = 256;
// An event's line, with its newline, written at Out, which has room for MaxEventLineBytes;
// returns where it ends. Window is the native window's number (see TRecordLine). Nothing is
// allocated: a recording writes one at every event.
char* FormatEventLine(char* Out, const TPlatformEvent& Event, int Window, int64_t Milliseconds);
// Fills Line from Text (without its newline); on failure returns why, in a few words.
std::string ParseRecordLine(std::string_view Text, TRecordLine& Line);

// A digest of a file's bytes, 16 hexadecimal digits: enough to tell that a file changed.
std::string BytesDigest(const uint8_t* Bytes, size_t Size);
