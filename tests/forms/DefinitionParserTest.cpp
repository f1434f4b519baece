/*
 * Feeds definition text to ParseDefinition and compares what comes back with literal expectations.
 * Good text is flattened by Dump into one line, so a whole tree is checked with one string
 * comparison; bad text goes through ParseError, which hands back the message to be matched against
 * Prefix and the fault. The limit tests generate text that just fits and text one step beyond it.
 * The last test parses the program's own two form definitions and states their full contents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/DefinitionParser.h"
#include "objects/Exception.h"
#include "support/SourceFiles.h"

namespace {

// Both the parser and Prefix are given this name, so an error message matches only if the parser
// repeats the name it was passed.
const std::string Resource = "TESTFORM";

// A compact rendering of a parsed tree, so that a table row can state a whole result:
// name:Class{Prop=value;...;child:Class{...}} with strings quoted and sets bracketed.
std::string DumpValue(const TDefinitionValue& Value) {
  // Strings are printed without escaping them again, so an inner quote or backslash appears bare
  // in the expected text. Integers are printed from their parsed value, which is why 007 is
  // expected as 7.
  switch (Value.Kind) {
    case TDefinitionValue::TKind::Integer:
      return std::to_string(Value.Integer);
    case TDefinitionValue::TKind::String:
      return "\"" + Value.Text + "\"";
    case TDefinitionValue::TKind::Identifier:
      return Value.Text;
    case TDefinitionValue::TKind::Set: {
      std::string text = "[";
      // Items are joined by a bare comma, whatever spacing the source had: [ fsBold ,fsItalic]
      // becomes [fsBold,fsItalic].
      for (size_t i = 0; i < Value.Items.size(); ++i) text += (i ? "," : "") + Value.Items[i];
      return text + "]";
    }
  }
  return "?";
}

// Writes the properties first and then the children, each group in its own order, so how the two
// were interleaved in the source is not visible. In the nesting row R = 3 follows both child
// objects but is expected right after P=1. Line numbers are left out too; RecordsKindsAndLines
// checks those.
std::string Dump(const TDefinitionObject& Object) {
  std::string text = Object.Name + ":" + Object.ClassName + "{";
  // Empty until something has been written, and shared by both loops, so the first child gets a
  // semicolon only when a property came before it.
  std::string separator;
  for (const TDefinitionProperty& property : Object.Properties) {
    text += separator + property.Name + "=" + DumpValue(property.Value);
    separator = ";";
  }
  for (const TDefinitionObject& child : Object.Children) {
    text += separator + Dump(child);
    separator = ";";
  }
  return text + "}";
}

// The message of the EReadError that parsing Text throws, or a failure when none is thrown.
std::string ParseError(const std::string& Text) {
  // An exception of another type is not caught here and fails the calling test.
  try {
    ParseDefinition(Text, Resource);
  } catch (const EReadError& error) {
    return error.Message().Str();
  }
  // This records a failure without ending the test, so a table loop goes on to its next row; the
  // empty string then fails the caller's comparison as well.
  ADD_FAILURE() << "no error for:\n" << Text;
  return "";
}

std::string Prefix(int Line) {
  return "Error in form definition " + Resource + " at line " + std::to_string(Line) + ": ";
}

// One row: the text to parse and the Dump rendering it must give. Label names the row in a
// failure.
struct TGoodCase {
  const char* Label;
  std::string Text;
  const char* Expected;
};

TEST(DefinitionParser, ParsesWellFormedText) {
  const TGoodCase cases[] = {
      {"minimal", "object a: T\nend\n", "a:T{}"},
      {"integers",
       "object a: T\n A = 0\n B = -11\n C = 2147483647\n D = -2147483648\n E = 007\nend",
       "a:T{A=0;B=-11;C=2147483647;D=-2147483648;E=7}"},
      {"strings",
       "object a: T\n A = \"\"\n B = \"say \\\"hi\\\" \\\\ # = [x]\"\n C = \"\ttab\"\nend",
       "a:T{A=\"\";B=\"say \"hi\" \\ # = [x]\";C=\"\ttab\"}"},
      {"identifiers", "object a: T\n A = clBtnFace\n B = _x9\n Font.Charset = DEFAULT_CHARSET\nend",
       "a:T{A=clBtnFace;B=_x9;Font.Charset=DEFAULT_CHARSET}"},
      {"sets",
       "object a: T\n A = []\n B = [ ]\n C = [fsBold]\n D = [ fsBold ,fsItalic,  fsUnderline "
       "]\nend",
       "a:T{A=[];B=[];C=[fsBold];D=[fsBold,fsItalic,fsUnderline]}"},
      {"nesting keeps order",
       "object f: TF\n P = 1\n object a: TA\n  object b: TB\n   Q = 2\n  end\n end\n"
       " object c: TC\n end\n R = 3\nend\n",
       "f:TF{P=1;R=3;a:TA{b:TB{Q=2}};c:TC{}}"},
      {"comments and blanks",
       "# head\n\n  # indented\nobject a: T\n\n # inside\n A = 1\nend\n\n# tail\n", "a:T{A=1}"},
      {"CRLF", "object a: T\r\n  A = \"x\"\r\n  B = [p, q]\r\n\r\nend\r\n", "a:T{A=\"x\";B=[p,q]}"},
      {"tabs, tight spacing, no final newline", "\tobject a:T\n\t\tA=5\n\t\tB=[x,y]\n\tend",
       "a:T{A=5;B=[x,y]}"},
      {"keywords as path parts", "object a: T\n end.x = 1\n object.y = 2\nend",
       "a:T{end.x=1;object.y=2}"},
      {"byte order mark", "\xEF\xBB\xBFobject a: T\nend", "a:T{}"},
      {"bytes above ASCII in strings", "object a: T\n A = \"\xC3\xA9t\xE9\"\nend",
       "a:T{A=\"\xC3\xA9t\xE9\"}"},
  };
  for (const TGoodCase& c : cases) {
    SCOPED_TRACE(c.Label);
    // Catching inside the loop turns a rejected text into a failure of its own row, and the
    // remaining rows still run.
    try {
      EXPECT_EQ(Dump(ParseDefinition(c.Text, Resource)), c.Expected);
    } catch (const Exception& error) {
      ADD_FAILURE() << error.Message().Str();
    }
  }
}

TEST(DefinitionParser, RecordsKindsAndLines) {
  TDefinitionObject root = ParseDefinition(
      "# comment\nobject a: T\r\n  A = 1\n\n  B = x\n  object b: U\n    C = \"1\"\n  end\n  D = "
      "[]\nend",
      Resource);
  EXPECT_EQ(root.Line, 2);
  // The sizes are asserted, not just expected, because the indexing below would run past the end
  // of a shorter list.
  ASSERT_EQ(root.Properties.size(), 3u);
  EXPECT_EQ(root.Properties[0].Line, 3);
  EXPECT_EQ(root.Properties[0].Value.Kind, TDefinitionValue::TKind::Integer);
  EXPECT_EQ(root.Properties[1].Line, 5);
  EXPECT_EQ(root.Properties[1].Value.Kind, TDefinitionValue::TKind::Identifier);
  // D comes after the child object in the text, yet is the third property of the root.
  EXPECT_EQ(root.Properties[2].Line, 9);
  EXPECT_EQ(root.Properties[2].Value.Kind, TDefinitionValue::TKind::Set);
  ASSERT_EQ(root.Children.size(), 1u);
  EXPECT_EQ(root.Children[0].Line, 6);
  ASSERT_EQ(root.Children[0].Properties.size(), 1u);
  EXPECT_EQ(root.Children[0].Properties[0].Line, 7);
  // A string that looks like a number stays a string.
  EXPECT_EQ(root.Children[0].Properties[0].Value.Kind, TDefinitionValue::TKind::String);
}

// One row: Line is where the error must be reported and Fragment a part of its message. Text is a
// std::string because one row contains a zero byte, which would cut a plain C string short.
struct TBadCase {
  std::string Text;
  int Line;
  const char* Fragment;
};

TEST(DefinitionParser, RejectsMalformedTextNamingLineAndFault) {
  const std::string open = "object a: T\n";  // so that the faulty statement is on line 2
  const TBadCase cases[] = {
      {"", 1, "empty definition"},
      {"# only a comment\n\n", 2, "empty definition"},
      {open, 1, "missing 'end' for object a (opened at line 1)"},
      {open + "  object b: U\n  end\n\n", 4, "missing 'end' for object a"},
      {open + "  object b: U\nend\n", 3, "missing 'end' for object a"},
      {open + "end\nobject b: T\nend\n", 3, "unexpected text after the last 'end'"},
      {open + "end\n\n  Left = 1\n", 4, "unexpected text after the last 'end'"},
      {"Left = 1\nobject a: T\nend", 1, "expected 'object' before the first property"},
      {"end\n", 1, "'end' without a matching 'object'"},
      {"object a T\nend", 1, "expected ':' after the object name"},
      {"object : T\nend", 1, "expected an object name after 'object'"},
      {"object 1a: T\nend", 1, "expected an object name after 'object'"},
      {"object a:\nend", 1, "expected a class name after ':'"},
      {"object a: T.U\nend", 1, "unexpected text after the class name"},
      {"object a: T extra\nend", 1, "unexpected text after the class name"},
      {open + "end extra", 2, "unexpected text after 'end'"},
      {open + "  Left 5\nend", 2, "expected '=' after property name"},
      {open + "  Left\nend", 2, "expected '=' after property name"},
      {open + "  Left =\nend", 2, "expected a value after '='"},
      {open + "  Left = @\nend", 2, "expected a number, string, identifier or set after '='"},
      {open + "  = 5\nend", 2, "expected 'object', 'end' or a property name"},
      {open + "  9 = 5\nend", 2, "expected 'object', 'end' or a property name"},
      {open + "  Font. Height = 1\nend", 2, "expected a name after '.'"},
      {open + "  Font..Height = 1\nend", 2, "expected a name after '.'"},
      {open + "  Font. = 1\nend", 2, "expected a name after '.'"},
      {open + "  Caption = \"abc\nend", 2, "unterminated string"},
      {open + "  Caption = \"abc\\\"\nend", 2, "unterminated string"},
      {open + "  Caption = \"abc\\\nend", 2, "unterminated string"},
      {open + "  Caption = \"a\\nb\"\nend", 2, "unknown escape in string"},
      {open + "  Caption = \"a" + std::string(1, '\0') + "b\"\nend", 2,
       "control character in string"},
      {open + "  Caption = \"a\rb\"\nend", 2, "control character in string"},
      {open + "  Caption = \"a\" \"b\"\nend", 2, "unexpected text after the value"},
      {open + "  Left = 2147483648\nend", 2, "integer out of range"},
      {open + "  Left = -2147483649\nend", 2, "integer out of range"},
      {open + "  Left = 99999999999999999999999999\nend", 2, "integer out of range"},
      {open + "  Left = -\nend", 2, "expected a digit after '-'"},
      {open + "  Left = - 5\nend", 2, "expected a digit after '-'"},
      {open + "  Left = 12abc\nend", 2, "unexpected text after the value"},
      {open + "  Left = 1.5\nend", 2, "unexpected text after the value"},
      {open + "  Left = 5 # a comment\nend", 2, "unexpected text after the value"},
      {open + "  Color = cl.Red\nend", 2, "unexpected text after the value"},
      {open + "  Style = [a, ]\nend", 2, "expected an identifier in set"},
      {open + "  Style = [1]\nend", 2, "expected an identifier in set"},
      {open + "  Style = [a b]\nend", 2, "expected ',' or ']' in set"},
      {open + "  Style = [a\nend", 2, "unterminated set"},
      {open + "  Style = [a,\nend", 2, "unterminated set"},
      {open + "  Style = [a] x\nend", 2, "unexpected text after the value"},
      {"object a: T\r\n\r\n  Left 5\r\nend\r\n", 3, "expected '=' after property name"},
  };
  for (const TBadCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string message = ParseError(c.Text);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the prefix; the fragment may stand anywhere.
    EXPECT_EQ(message.rfind(Prefix(c.Line), 0), 0u) << message;
    EXPECT_NE(message.find(c.Fragment), std::string::npos) << message;
  }
}

// Text of Depth objects, each inside the one before.
std::string NestedObjects(int Depth) {
  // Each object opens on a line of its own, so the object at depth n, counting the root as 1, is
  // on line n.
  std::string text;
  for (int i = 0; i < Depth; ++i) text += "object o" + std::to_string(i) + ": T\n";
  for (int i = 0; i < Depth; ++i) text += "end\n";
  return text;
}

TEST(DefinitionParser, LimitsNestingDepth) {
  // Parsing uses the constant while the checks use the literal 32, so changing the limit fails
  // this test until the numbers here are changed too.
  TDefinitionObject object = ParseDefinition(NestedObjects(DefinitionLimits::MaxDepth), Resource);
  // Counts the root as 1 and follows the only child down until there is none.
  int depth = 1;
  for (const TDefinitionObject* o = &object; !o->Children.empty(); o = &o->Children[0]) ++depth;
  EXPECT_EQ(depth, 32);

  std::string message = ParseError(NestedObjects(33));
  EXPECT_EQ(message, Prefix(33) + "objects nested deeper than 32");
  // Far deeper text fails at the same line, before building anything beyond the limit.
  EXPECT_EQ(ParseError(NestedObjects(200000)), message);
}

TEST(DefinitionParser, LimitsObjectCount) {
  auto flat = [](int Children) {
    std::string text = "object root: T\n";
    for (int i = 0; i < Children; ++i) text += " object c" + std::to_string(i) + ": T\n end\n";
    return text + "end\n";
  };
  // The root counts as an object too: 9999 children make exactly 10000.
  EXPECT_EQ(ParseDefinition(flat(9999), Resource).Children.size(), 9999u);
  // The ten-thousand-and-first object is child 10000, opened on line 2 + 2 * 9999.
  EXPECT_EQ(ParseError(flat(10000)), Prefix(2 + 2 * 9999) + "more than 10000 objects");
}

TEST(DefinitionParser, LimitsStatementLength) {
  // Builds an object whose second line is LineBytes long, not counting the line ending. LineBytes
  // must be at least 14, the 13 bytes of head and the closing quote, or the unsigned subtraction
  // wraps round.
  auto withCaption = [](size_t LineBytes, const std::string& Ending) {
    const std::string head = "  Caption = \"";
    return "object a: T" + Ending + head + std::string(LineBytes - head.size() - 1, 'x') + "\"" +
           Ending + "end" + Ending;
  };
  for (const std::string ending : {"\n", "\r\n"}) {
    // The trace shows the length of the ending, 1 or 2, since the ending itself would be invisible
    // in a failure message.
    SCOPED_TRACE(ending.size());
    TDefinitionObject object = ParseDefinition(withCaption(4096, ending), Resource);
    // The 14 bytes around the string leave 4082 characters of text. The same length must pass with
    // CRLF, so the carriage return is not counted towards the limit.
    EXPECT_EQ(object.Properties.at(0).Value.Text.size(), 4096u - 14u);
    EXPECT_EQ(ParseError(withCaption(4097, ending)), Prefix(2) + "line longer than 4096 bytes");
  }
  // Comments are not statements: they are skipped, however long.
  EXPECT_EQ(ParseDefinition("# " + std::string(100000, '#') + "\nobject a: T\nend", Resource).Name,
            "a");
}

TEST(DefinitionParser, ParsesTheProgramsDefinitions) {
  // The run of properties both forms share, in file order; its last semicolon joins it to whatever
  // follows.
  const std::string font =
      "Color=clBtnFace;Font.Charset=DEFAULT_CHARSET;Font.Color=clWindowText;Font.Height=-11;"
      "Font.Name=\"MS Sans Serif\";Font.Style=[];OldCreateOrder=false;";
  // The leading semicolon is the separator Dump writes before a child. The positions passed below
  // step by 88: a width of 80 and a gap of 8.
  auto button = [](char Letter, int Left, int TabOrder) {
    // The literal is made a string first, because adding a char to a bare literal would move the
    // pointer instead of appending.
    std::string name = std::string("btnNewForm") + Letter;
    return ";" + name + ":TButton{Left=" + std::to_string(Left) + ";Top=16;Width=80;Height=25;" +
           "Caption=\"New Form" + Letter + "\";TabOrder=" + std::to_string(TabOrder) +
           ";OnClick=" + name + "Click}";
  };
  const std::string main =
      "frmMain:TfrmMain{Left=377;Top=214;Width=386;Height=91;Caption=\"frmMain\";" + font +
      "PixelsPerInch=96;TextHeight=13" + button('A', 8, 0) + button('B', 96, 1) +
      button('C', 184, 2) + button('D', 272, 3) + "}";
  const std::string func =
      "frmFunc:TfrmFunc{Left=466;Top=134;Width=434;Height=318;Caption=\"frmFunc\";" + font +
      "OnClose=FormClose;OnPaint=FormPaint;OnResize=FormResize;PixelsPerInch=96;"
      "TextHeight=13}";
  // The whole tree is compared, so any edit to the properties or objects of either form file has
  // to be repeated in the strings above.
  EXPECT_EQ(Dump(ParseDefinition(ReadResourceFile("TFRMMAIN.form"), "TFRMMAIN")), main);
  EXPECT_EQ(Dump(ParseDefinition(ReadResourceFile("TFRMFUNC.form"), "TFRMFUNC")), func);
}

}  // namespace
