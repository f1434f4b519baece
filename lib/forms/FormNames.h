#pragma once
// The names of every open form, for making new ones unique: Base if it is free, otherwise
// Base_1, Base_2, ... the smallest number that is free. Names compare without regard to
// case. Each operation costs O(log n), so opening the thousandth window of a kind costs what
// opening the first did.
#include <map>
#include <string>
#include <string_view>

class TFormNames {
 public:
  void Add(std::string_view Name);
  void Remove(std::string_view Name);
  bool Taken(std::string_view Name) const;
  std::string Unique(std::string_view Base) const;

 private:
  // The numbers N taken as Base_N, kept as disjoint runs [first, last], keyed by first.
  using TRuns = std::map<int, int>;
  static void Take(TRuns& Runs, int Number);
  static void Free(TRuns& Runs, int Number);

  std::map<std::string, int> FCounts;     // lower-case name -> forms bearing it
  std::map<std::string, TRuns> FNumbers;  // lower-case base -> its taken numbers
};
