/*
 * Turns the argument list into one TSnapshotOptions, or into a sentence saying why it can't. Parse
 * goes through the arguments once, storing letters in upper case, and stops at the first error.
 * Rules that tie options together wait until the loop is done, because options may come in any
 * order. Whether the launcher really has the named buttons is not decided here.
 */
#pragma once
// The snapshot tool's command line: every option checked as it is read, and a wrong one
// named with what it wants and what it got.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr const char* SnapshotUsage =
    "usage: tessera-snapshot [--screen WxH] [--ppi N] [--dir DIR] [--open LETTERS] "
    "[--resize K=WxH]... [--minimize KINDS] [--menu K] [--no-fonts] "
    "[--replay FILE [--until N]] OUT.png";

// The defaults and the 48 to 960 range are typed out in this text, so they have to be changed
// together with TSnapshotOptions and the limits below.
inline constexpr const char* SnapshotHelp =
    "Runs the program on a virtual screen and writes it to OUT.png, with a JSON description\n"
    "of its windows, window menu and error boxes on standard output.\n"
    "  --screen WxH      the screen's size (default 1024x768)\n"
    "  --ppi N           its pixels per inch, 48 to 960 (default 96)\n"
    "  --dir DIR         the program's current folder (OUT.png stays relative to this one)\n"
    "  --open LETTERS    click the launcher's button for each letter, in order (a button's\n"
    "                    letter is the last letter of its caption: A to D)\n"
    "  --resize K=WxH    size the newest window of kind K to that outer size\n"
    "  --minimize KINDS  click the minimise box of the newest window of each kind (L: launcher)\n"
    "  --menu K          click the caption icon of kind K, which opens its window menu\n"
    "  --no-fonts        draw text in the built-in face only\n"
    "  --replay FILE     replay a recording made by tessera --record FILE instead of a script\n"
    "                    (the screen, its density and the window manager as recorded, unless\n"
    "                    --screen or --ppi say otherwise); a picture file, font or screen that\n"
    "                    differs from the recording is named on standard error, with status 1\n"
    "  --until N         stop the replay after its first N events\n"
    "An error box a step brings up is answered with OK before the next step; one the last\n"
    "step brings up stays in the picture. Exit status: 0 done, 1 a step left out (named on\n"
    "standard error) or the picture not written, 2 a wrong command line.\n";

// Kind is stored in upper case, while Text keeps the user's spelling: "b=640x480" gives kind B,
// 640 by 480.
struct TSnapshotResize {
  char Kind;
  int Width, Height;
  std::string Text;  // as given, for messages
};

struct TSnapshotOptions {
  int ScreenWidth = 1024, ScreenHeight = 768;
  int PixelsPerInch = 96;
  std::string Directory;
  std::string Letters;
  std::vector<TSnapshotResize> Resizes;
  std::string Minimize;  // kinds, L for the launcher, in the order to minimise them
  char Menu = 0;         // the kind whose window menu is opened last, 0 for none
  bool NoFonts = false;
  // Typing --screen 1024x768 leaves the same numbers as the default, so only these flags tell a
  // size that was asked for from one that was not.
  bool ScreenGiven = false, PixelsPerInchGiven = false;
  std::string Replay;  // a recording to replay instead of a script
  // Minus one means not given, since 0 is a count that --until accepts.
  long long Until = -1;
  bool Help = false;
  std::string Output;
};

namespace SnapshotArguments {

inline constexpr int MaxSide = 16384;
inline constexpr int MinPixelsPerInch = 48, MaxPixelsPerInch = 960;

// A whole number in Text and nothing else, within int.
inline bool ParseNumber(const std::string& Text, int& Value) {
  // Nine digits reach 999999999 at most, which fits a 32-bit int, so std::stoi cannot throw below.
  // Leading zeros count towards the nine. A sign is no digit, so negative numbers are refused too.
  if (Text.empty() || Text.size() > 9) return false;
  for (char c : Text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  Value = std::stoi(Text);
  return true;
}

// Splits at the first x. "800x600" gives 800 and 600, while "800x", "x600" and "1x2x3" fail, as a
// part is empty or holds a letter. Width may already be set when the height fails, so use neither
// unless this returns true.
inline bool ParseSize(const std::string& Text, int& Width, int& Height) {
  size_t x = Text.find('x');
  return x != std::string::npos && ParseNumber(Text.substr(0, x), Width) &&
         ParseNumber(Text.substr(x + 1), Height);
}

// ParseSize lets 0 through, so the lower bound is kept here.
inline bool SizeInRange(int Width, int Height) {
  return Width >= 1 && Height >= 1 && Width <= MaxSide && Height <= MaxSide;
}

// A launcher button's letter; which ones the launcher has is known once it runs.
inline bool ValidKind(char Kind) { return Kind >= 'A' && Kind <= 'Z'; }
// A drawing window's kind or L, the launcher.
inline bool ValidWindow(char Kind) { return ValidKind(Kind) || Kind == 'L'; }

// The cast to unsigned char matters: std::toupper is undefined for a negative char other than EOF.
inline char Upper(char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); }

// Why the command line cannot be run; empty when it can. Fills Options as it goes.
inline std::string Parse(int argc, char** argv, TSnapshotOptions& Options) {
  // Letters alone cannot show that --open was given, because an empty value leaves it empty.
  bool opened = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool takesValue = arg == "--screen" || arg == "--ppi" || arg == "--dir" || arg == "--open" ||
                      arg == "--resize" || arg == "--minimize" || arg == "--menu" ||
                      arg == "--replay" || arg == "--until";
    // Checked before any branch, so each argv[++i] below stays within the arguments. The next
    // argument is taken as the value even when it starts with a dash: "--dir --ppi" names a folder
    // called --ppi.
    if (takesValue && i + 1 >= argc) return arg + " wants a value";
    if (arg == "--screen") {
      std::string value = argv[++i];
      // Read into locals first, so Options only receives a size that passed both checks.
      int width = 0, height = 0;
      if (!ParseSize(value, width, height)) return "--screen wants WIDTHxHEIGHT, got " + value;
      if (!SizeInRange(width, height))
        return "--screen wants sides of 1 to " + std::to_string(MaxSide) + " pixels, got " + value;
      Options.ScreenWidth = width, Options.ScreenHeight = height;
      Options.ScreenGiven = true;
    } else if (arg == "--ppi") {
      std::string value = argv[++i];
      int ppi = 0;
      if (!ParseNumber(value, ppi) || ppi < MinPixelsPerInch || ppi > MaxPixelsPerInch)
        return "--ppi wants pixels per inch from " + std::to_string(MinPixelsPerInch) + " to " +
               std::to_string(MaxPixelsPerInch) + ", got " + value;
      Options.PixelsPerInch = ppi;
      Options.PixelsPerInchGiven = true;
    } else if (arg == "--dir") {
      Options.Directory = argv[++i];
    } else if (arg == "--open") {
      std::string value = argv[++i];
      if (opened) return "--open given twice (put every letter in one: --open ABC)";
      opened = true;
      // All letters are checked before the first is stored. Repeats are kept: "aab" becomes AAB,
      // three clicks.
      for (char c : value)
        if (!ValidKind(Upper(c))) return "--open wants letters, got " + value;
      for (char c : value) Options.Letters += Upper(c);
    } else if (arg == "--resize") {
      std::string value = argv[++i];
      // An empty value gets the kind '\0', which ValidKind refuses, so value[0] is not read from
      // an empty string. The size test before value[1] guards the second character in the same
      // way.
      TSnapshotResize resize{value.empty() ? '\0' : Upper(value[0]), 0, 0, value};
      if (!ValidKind(resize.Kind) || value.size() < 2 || value[1] != '=' ||
          !ParseSize(value.substr(2), resize.Width, resize.Height))
        return "--resize wants K=WIDTHxHEIGHT with K a letter, got " + value;
      if (!SizeInRange(resize.Width, resize.Height))
        return "--resize wants sides of 1 to " + std::to_string(MaxSide) + " pixels, got " + value;
      Options.Resizes.push_back(resize);
    } else if (arg == "--minimize") {
      std::string value = argv[++i];
      // Unlike --open, an earlier --minimize with an empty value does not count as given.
      if (!Options.Minimize.empty()) return "--minimize given twice (put every kind in one)";
      for (char c : value)
        if (!ValidWindow(Upper(c)))
          return "--minimize wants letters (L: the launcher), got " + value;
      for (char c : value) Options.Minimize += Upper(c);
    } else if (arg == "--menu") {
      std::string value = argv[++i];
      // The length is tested first, so value[0] exists when it is read.
      if (value.size() != 1 || !ValidWindow(Upper(value[0])))
        return "--menu wants one letter (L: the launcher), got " + value;
      Options.Menu = Upper(value[0]);
    } else if (arg == "--replay") {
      Options.Replay = argv[++i];
      if (Options.Replay.empty()) return "--replay wants a file name";
    } else if (arg == "--until") {
      std::string value = argv[++i];
      int until = 0;
      if (!ParseNumber(value, until)) return "--until wants a number of events, got " + value;
      Options.Until = until;
    } else if (arg == "--no-fonts") {
      Options.NoFonts = true;
    } else if (arg == "--help" || arg == "-h") {
      // Help ends the parse at once: later arguments are not read and the checks after the loop
      // are skipped. An empty result therefore does not promise an Output, and the caller has to
      // look at Help first.
      Options.Help = true;
      return "";
    } else if (!arg.empty() && arg[0] == '-') {
      // A lone dash also ends up here, so it cannot stand for standard output.
      return "unknown option " + arg;
    } else if (!Options.Output.empty()) {
      return "one OUT.png only, got " + Options.Output + " and " + arg;
    } else {
      // An empty argument lands here too and leaves Output empty, so it is reported below as no
      // OUT.png given.
      Options.Output = arg;
    }
  }
  if (Options.Output.empty()) return "no OUT.png given";
  if (Options.Until >= 0 && Options.Replay.empty()) return "--until goes with --replay";
  // Only the options that make script steps clash with a replay; --screen, --ppi, --dir and
  // --no-fonts may go with it.
  if (!Options.Replay.empty() && (!Options.Letters.empty() || !Options.Resizes.empty() ||
                                  !Options.Minimize.empty() || Options.Menu))
    return "--replay replays what the recording holds; --open, --resize, --minimize and --menu "
           "cannot go with it";
  // Both sides are in upper case, so a plain search is enough. With --open AB, a resize of C is
  // refused here, before the program starts any step.
  for (const TSnapshotResize& resize : Options.Resizes)
    if (Options.Letters.find(resize.Kind) == std::string::npos)
      return "--resize " + resize.Text + ": no window of kind " + resize.Kind + " is open; " +
             (Options.Letters.empty() ? std::string("nothing is opened")
                                      : "--open " + Options.Letters + " opens none");
  // Joins the kinds to minimise and the menu's kind, so that one loop checks both.
  std::string needed = Options.Minimize + (Options.Menu ? std::string(1, Options.Menu) : "");
  // The launcher is there without --open, so L is exempt. A kind found in Minimize is reported as
  // one to minimise, even if --menu names it as well; otherwise it can only have come from --menu.
  for (char kind : needed)
    if (kind != 'L' && Options.Letters.find(kind) == std::string::npos)
      return std::string("no window of kind ") + kind + " is open to " +
             (Options.Minimize.find(kind) != std::string::npos ? "minimise" : "open its menu") +
             "; " +
             (Options.Letters.empty() ? std::string("nothing is opened")
                                      : "--open " + Options.Letters + " opens none");
  return "";
}

}  // namespace SnapshotArguments
