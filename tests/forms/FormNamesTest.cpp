// Unique form names: the smallest free number, checked against a plain search over many
// random openings and closings.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "forms/FormNames.h"
#include "objects/Class.h"
#include "objects/Format.h"

namespace {

// The slow reference answer: it compares Name with each stored name through SameText, trying Base
// first and then Base_1, Base_2 and so on. The endless loop stops because finitely many names can
// take only finitely many numbers.
std::string BruteForceUnique(const std::multiset<std::string>& Names, const std::string& Base) {
  auto taken = [&](const std::string& Name) {
    for (const std::string& n : Names)
      if (SameText(n, Name)) return true;
    return false;
  };
  if (!taken(Base)) return Base;
  for (int i = 1;; ++i)
    if (!taken(Format("%s_%d", Base.c_str(), i))) return Format("%s_%d", Base.c_str(), i);
}

TEST(FormNamesTest, SmallestFreeNumberAfterOpeningsAndClosings) {
  TFormNames names;
  EXPECT_EQ(names.Unique("frmFunc"), "frmFunc");
  names.Add("frmFunc");
  EXPECT_EQ(names.Unique("frmFunc"), "frmFunc_1");
  names.Add("frmFunc_1");
  names.Add("frmFunc_2");
  names.Add("FRMFUNC_4");
  // 1, 2 and 4 are taken, so the gap at 3 wins over 5, the number after the highest.
  EXPECT_EQ(names.Unique("frmFunc"), "frmFunc_3");
  names.Remove("frmFunc_1");
  EXPECT_EQ(names.Unique("frmFunc"), "frmFunc_1");
  names.Remove("frmFunc");
  EXPECT_EQ(names.Unique("frmFunc"), "frmFunc");
  EXPECT_EQ(names.Unique("frmMain"), "frmMain");
}

TEST(FormNamesTest, AgreesWithAPlainSearch) {
  std::mt19937 random(7);
  TFormNames names;
  std::multiset<std::string> reference;
  // frmFunc_1 is both a base and a name made from frmFunc, so the two series collide.
  const char* bases[] = {"frmFunc", "frmFunc_1", "a"};
  for (int step = 0; step < 3000; ++step) {
    std::string base = bases[random() % 3];
    // The empty check comes first because the other branch takes a remainder by the size.
    if (reference.empty() || random() % 3 != 0) {
      std::string name = names.Unique(base);
      ASSERT_EQ(name, BruteForceUnique(reference, base)) << "step " << step;
      names.Add(name);
      reference.insert(name);
    } else {
      auto it = std::next(reference.begin(), random() % reference.size());
      // Remove reads the string held in the multiset, so it must run before erase destroys it.
      names.Remove(*it);
      reference.erase(it);
    }
  }
}

}  // namespace
