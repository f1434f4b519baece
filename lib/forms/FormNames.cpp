/*
 * Counts how many forms bear each lower-case name and, for names shaped like Base_N, records N
 * among that base's runs of consecutive taken numbers. Add and Remove touch the runs only when a
 * name's first bearer arrives or its last one goes. Unique reads its answer off the first run but
 * reserves nothing, so the caller must Add the name it uses.
 */
#include "forms/FormNames.h"

#include <cctype>
#include <charconv>
#include <iterator>

#include "objects/Format.h"

namespace {

std::string Lower(std::string_view Text) {
  std::string out(Text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits "Base_N" (N from 1, no leading zero) into its base and number.
bool SplitNumbered(std::string_view Name, std::string_view& Base, int& Number) {
  // The last underscore counts: "a_1_2" gives base "a_1" and number 2. A number too large for an
  // int fails here, so such a name is counted but enters no run.
  size_t underscore = Name.rfind('_');
  if (underscore == std::string_view::npos || underscore + 1 >= Name.size()) return false;
  std::string_view digits = Name.substr(underscore + 1);
  if (digits[0] == '0') return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), Number);
  if (error != std::errc() || end != digits.data() + digits.size() || Number < 1) return false;
  Base = Name.substr(0, underscore);
  return true;
}

}  // namespace

void TFormNames::Take(TRuns& Runs, int Number) {
  auto next = Runs.upper_bound(Number);
  if (next != Runs.begin()) {
    auto previous = std::prev(next);
    if (previous->second >= Number) return;  // already inside a run
    // With runs 1-2 and 4-4, taking 3 stretches the first to 1-3, then swallows 4-4 and leaves
    // 1-4. Unique relies on neighbouring runs being merged.
    if (previous->second == Number - 1) {
      previous->second = Number;
      if (next != Runs.end() && next->first == Number + 1) {
        previous->second = next->second;
        Runs.erase(next);
      }
      return;
    }
  }
  if (next != Runs.end() && next->first == Number + 1) {
    int last = next->second;
    Runs.erase(next);
    Runs[Number] = last;
    return;
  }
  Runs[Number] = Number;
}

void TFormNames::Free(TRuns& Runs, int Number) {
  auto next = Runs.upper_bound(Number);
  if (next == Runs.begin()) return;
  auto run = std::prev(next);
  int first = run->first, last = run->second;
  if (Number > last) return;
  // Freeing 3 from 1-5 leaves 1-2 and 4-5; freeing an end leaves one piece, and a run of one
  // number vanishes.
  Runs.erase(run);
  if (first < Number) Runs[first] = Number - 1;
  if (Number < last) Runs[Number + 1] = last;
}

void TFormNames::Add(std::string_view Name) {
  if (Name.empty()) return;
  std::string key = Lower(Name);
  if (FCounts[key]++ > 0) return;
  std::string_view base;
  int number;
  if (SplitNumbered(key, base, number)) Take(FNumbers[std::string(base)], number);
}

void TFormNames::Remove(std::string_view Name) {
  if (Name.empty()) return;
  std::string key = Lower(Name);
  auto it = FCounts.find(key);
  if (it == FCounts.end() || --it->second > 0) return;
  FCounts.erase(it);
  std::string_view base;
  int number;
  if (!SplitNumbered(key, base, number)) return;
  auto runs = FNumbers.find(std::string(base));
  if (runs == FNumbers.end()) return;
  Free(runs->second, number);
  if (runs->second.empty()) FNumbers.erase(runs);
}

bool TFormNames::Taken(std::string_view Name) const { return FCounts.count(Lower(Name)) > 0; }

std::string TFormNames::Unique(std::string_view Base) const {
  if (Base.empty() || !Taken(Base)) return std::string(Base);
  auto runs = FNumbers.find(Lower(Base));
  // Runs 1-3 and 5-5 give 4, one past the run that starts at 1. Without such a run, 1 itself is
  // free.
  int number = 1;
  if (runs != FNumbers.end() && !runs->second.empty() && runs->second.begin()->first == 1)
    number = runs->second.begin()->second + 1;
  return Format("%.*s_%d", int(Base.size()), Base.data(), number);
}
