#pragma once
// The library's 8-bit string. Copies share one immutable buffer, so passing captions and
// file names around never copies text; equality compares bytes, case-sensitively.
#include <memory>
#include <string>
#include <string_view>

class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* Text) : AnsiString(std::string_view(Text ? Text : "")) {}
  AnsiString(std::string_view Text)
      : FData(Text.empty() ? nullptr : std::make_shared<const std::string>(Text)) {}
  AnsiString(const std::string& Text) : AnsiString(std::string_view(Text)) {}

  const char* c_str() const { return FData ? FData->c_str() : ""; }
  std::string_view View() const { return FData ? std::string_view(*FData) : std::string_view(); }
  std::string Str() const { return std::string(View()); }
  int Length() const { return static_cast<int>(View().size()); }
  bool IsEmpty() const { return !FData; }
  // True when both strings use the same buffer (a copy of the other).
  bool SharesWith(const AnsiString& Other) const { return FData && FData == Other.FData; }

  friend bool operator==(const AnsiString& A, const AnsiString& B) { return A.View() == B.View(); }
  friend AnsiString operator+(const AnsiString& A, const AnsiString& B) {
    return AnsiString(A.Str() + B.Str());
  }

 private:
  std::shared_ptr<const std::string> FData;
};
