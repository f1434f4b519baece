/*
 * Builds the JSON text by plain concatenation. WindowJson describes one form and calls
 * ControlsJson for the controls on it; both send names, classes and captions through Quoted and
 * rectangles through RectJson. Text from outside has to pass through Quoted, since nothing escapes
 * it later.
 */
#pragma once
// Windows and their controls as JSON, the way the tools describe a session: names, classes,
// captions and bounds in screen coordinates. Text bytes are Latin-1 and come out as UTF-8.
#include <cstdio>
#include <string>
#include <string_view>

#include "forms/Form.h"

inline std::string Quoted(std::string_view Text) {
  std::string out = "\"";
  // Unsigned, because as a negative char a byte from 0x80 up would land in the control character
  // branch.
  for (unsigned char c : Text) {
    if (c == '"' || c == '\\')
      out += '\\', out += char(c);
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else if (c < 0x80) {
      out += char(c);
    } else {  // Latin-1 byte as UTF-8
      // The top two bits go into the first byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out + "\"";
}

inline std::string RectJson(const TRect& R) {
  return "{\"left\": " + std::to_string(R.Left) + ", \"top\": " + std::to_string(R.Top) +
         ", \"width\": " + std::to_string(R.Width()) +
         ", \"height\": " + std::to_string(R.Height()) + "}";
}

// Lists the direct children of Parent in index order without going into their own controls; a
// parent with none gives [].
inline std::string ControlsJson(const TWinControl& Parent) {
  std::string out;
  for (int i = 0; i < Parent.ControlCount(); ++i) {
    const TControl* control = Parent.Controls(i);
    if (!out.empty()) out += ", ";
    out += "{\"name\": " + Quoted(control->Name().View()) +
           ", \"class\": " + Quoted(control->ClassName().View()) +
           ", \"caption\": " + Quoted(control->Caption().View()) +
           ", \"bounds\": " + RectJson(control->ScreenBounds()) + "}";
  }
  return "[" + out + "]";
}

// Extra, when given, is more "name": value pairs, each starting with ", ".
inline const char* WindowStateName(TWindowState State) {
  return State == wsMinimized ? "minimized" : State == wsMaximized ? "maximized" : "normal";
}

// Extra is inserted unescaped between the state and the controls, so it must already be valid
// JSON.
inline std::string WindowJson(const TForm& Form, const std::string& Extra = "") {
  TPoint origin = Form.ClientOrigin();
  TRect client = Bounds(origin.X, origin.Y, Form.ClientWidth(), Form.ClientHeight());
  return "{\"name\": " + Quoted(Form.Name().View()) +
         ", \"class\": " + Quoted(Form.ClassName().View()) +
         ", \"caption\": " + Quoted(Form.Caption().View()) +
         ", \"bounds\": " + RectJson(Form.BoundsRect()) + ", \"client\": " + RectJson(client) +
         ", \"visible\": " + (Form.Visible() ? "true" : "false") +
         ", \"enabled\": " + (Form.Enabled() ? "true" : "false") + ", \"state\": \"" +
         WindowStateName(Form.WindowState()) + "\"" + Extra +
         ", \"controls\": " + ControlsJson(Form) + "}";
}
