// Recording lines written and read back: every kind of event with what it carries, file and
// font names with any byte in them, and the digest that tells a changed file.
#include <gtest/gtest.h>

#include <climits>

#include "platform/RecordLine.h"

namespace {

// Fills the fields that a line of this kind carries and leaves the rest at their defaults. The
// test compares all of them, so a number that is dropped or read back into the wrong field shows
// up.
TRecordLine EventLine(TEventKind Kind) {
  TRecordLine line;
  line.Kind = TRecordLine::TKind::Event;
  line.Milliseconds = 12345;
  line.Window = 3;
  TPlatformEvent& e = line.Event;
  e.Kind = Kind;
  // Set whatever the kind, so the shift state must survive even in events that carry nothing else
  // of their own.
  e.Shift = 5;
  switch (Kind) {
    case TEventKind::MouseDown:
      e.Button = 3, e.Clicks = 2, e.X = -20, e.Y = 700;
      break;
    case TEventKind::MouseUp:
      e.Button = 2, e.X = 1, e.Y = 2;
      break;
    case TEventKind::MouseMove:
    case TEventKind::Moved:
      e.X = -300, e.Y = 40;
      break;
    case TEventKind::KeyDown:
    case TEventKind::KeyUp:
      e.Key = VK_RETURN;
      break;
    case TEventKind::Resized:
      e.Width = 640, e.Height = 1;
      break;
    default:
      break;
  }
  return line;
}

}  // namespace

TEST(RecordLineTest, EveryEventKindReadsBackAsWritten) {
  for (TEventKind kind :
       {TEventKind::MouseDown, TEventKind::MouseUp, TEventKind::MouseMove, TEventKind::KeyDown,
        TEventKind::KeyUp, TEventKind::CloseRequest, TEventKind::Moved, TEventKind::Resized,
        TEventKind::Activated, TEventKind::Deactivated, TEventKind::Minimized, TEventKind::Restored,
        TEventKind::Maximized, TEventKind::Unmaximized, TEventKind::Quit}) {
    const TRecordLine written = EventLine(kind);
    const std::string text = FormatRecordLine(written);
    SCOPED_TRACE(text);
    // The formatter ends the line with a newline, and the parser is given the line without it. The
    // parser returns an error text, empty on success.
    ASSERT_EQ(text.back(), '\n');
    TRecordLine read;
    ASSERT_EQ(ParseRecordLine(std::string_view(text).substr(0, text.size() - 1), read), "");
    EXPECT_EQ(read.Kind, TRecordLine::TKind::Event);
    EXPECT_EQ(read.Milliseconds, written.Milliseconds);
    EXPECT_EQ(read.Window, written.Window);
    const TPlatformEvent &a = read.Event, &b = written.Event;
    EXPECT_EQ(int(a.Kind), int(b.Kind));
    EXPECT_EQ(std::tie(a.X, a.Y, a.Width, a.Height, a.Button, a.Clicks, a.Key, a.Shift),
              std::tie(b.X, b.Y, b.Width, b.Height, b.Button, b.Clicks, b.Key, b.Shift));
  }
}

// The recorder writes events into memory of its own with digits of its own below 100000:
// each number as the standard library would write it, every width and sign, and a line with
// every number at its longest still within the room the recorder keeps for it.
TEST(RecordLineTest, EventNumbersOfEveryLengthAreWrittenWhole) {
  for (int value : {0, 7, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000, 123456, -1, -10,
                    -99999, INT_MIN, INT_MAX}) {
    TPlatformEvent move;
    move.Kind = TEventKind::MouseMove;
    move.X = value;
    // Halved before negating, because -INT_MIN does not fit an int; INT_MIN gives 1073741824 here.
    move.Y = -(value / 2);
    char text[MaxEventLineBytes];
    // FormatEventLine returns the end of what it wrote, so no terminating zero is needed. The
    // product is taken in 64 bits because INT_MAX * 3 overflows an int, and the mask keeps the
    // window number from being negative: -1 gives 65535.
    const std::string line(text, FormatEventLine(text, move, value & 0xffff, int64_t(value) * 3));
    EXPECT_EQ(line, "{\"event\":\"mousemove\",\"ms\":" + std::to_string(int64_t(value) * 3) +
                        ",\"window\":" + std::to_string(value & 0xffff) + ",\"x\":" +
                        std::to_string(value) + ",\"y\":" + std::to_string(-(value / 2)) + "}\n");
  }
  TPlatformEvent longest;
  longest.Kind = TEventKind::Deactivated;  // the longest name; then the kind with most numbers
  // Twice the room, so that a line somewhat over the limit is measured instead of written past the
  // array.
  char text[MaxEventLineBytes * 2];
  size_t most = size_t(FormatEventLine(text, longest, INT_MIN, INT64_MIN) - text);
  // Filled by position, so the order of TPlatformEvent's members matters. INT_MIN is the longest
  // int with 11 characters, INT64_MIN the longest time with 20.
  longest = TPlatformEvent{TEventKind::MouseDown,
                           0,
                           INT_MIN,
                           INT_MIN,
                           INT_MIN,
                           INT_MIN,
                           INT_MIN,
                           INT_MIN,
                           INT_MIN,
                           INT_MIN};
  most = std::max(most, size_t(FormatEventLine(text, longest, INT_MIN, INT64_MIN) - text));
  EXPECT_LE(most, MaxEventLineBytes);
}

TEST(RecordLineTest, StartFileFontAndWindowManagerLinesReadBack) {
  TRecordLine start;
  start.Kind = TRecordLine::TKind::Start;
  start.Screen = TRect{-100, 20, 1820, 1100};
  start.PixelsPerInch = 144;
  start.WindowManager = true;
  TRecordLine file;
  file.Kind = TRecordLine::TKind::File;
  // The quote, the backslash, the control characters and 0xE9, which is not valid UTF-8 here, have
  // to come back byte for byte.
  file.Name = std::string("dir/\"odd\\\xe9\x01name\x7f.bmp");
  file.Digest = "0123456789abcdef";
  TRecordLine font;
  font.Kind = TRecordLine::TKind::Font;
  font.Name = "/usr/share/fonts/a b.ttf";
  TRecordLine manager;
  manager.Kind = TRecordLine::TKind::WindowManager;
  manager.WindowManager = false;
  manager.Milliseconds = 99;
  for (const TRecordLine& written : {start, file, font, manager}) {
    std::string text = FormatRecordLine(written);
    text.pop_back();
    SCOPED_TRACE(text);
    // A new object for each line, so that no field keeps a value from the line before.
    TRecordLine read;
    ASSERT_EQ(ParseRecordLine(text, read), "");
    EXPECT_EQ(read.Kind, written.Kind);
    EXPECT_EQ(read.Screen, written.Screen);
    EXPECT_EQ(read.PixelsPerInch, written.PixelsPerInch);
    EXPECT_EQ(read.WindowManager, written.WindowManager);
    EXPECT_EQ(read.Name, written.Name);
    EXPECT_EQ(read.Digest, written.Digest);
    EXPECT_EQ(read.Milliseconds, written.Milliseconds);
  }
}

TEST(RecordLineTest, TheDigestChangesWithAnyByte) {
  // 37 is no multiple of 8, so the loop also reaches bytes after the last whole group of eight.
  std::vector<uint8_t> bytes(37, 7);
  const std::string digest = BytesDigest(bytes.data(), bytes.size());
  EXPECT_EQ(digest.size(), 16u);
  EXPECT_EQ(BytesDigest(bytes.data(), bytes.size()), digest);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] ^= 1;
    EXPECT_NE(BytesDigest(bytes.data(), bytes.size()), digest) << "byte " << i;
    // Flipping the bit again restores the byte, so each comparison is against input that differs
    // in one byte.
    bytes[i] ^= 1;
  }
  // The bytes are all 7 again here, so just the length differs.
  EXPECT_NE(BytesDigest(bytes.data(), bytes.size() - 1), digest);
}
