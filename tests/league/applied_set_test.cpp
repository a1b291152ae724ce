/*
 * Checks the set that records which sequence numbers have been applied. Add takes numbers from 1
 * to 9999999999, and Text writes the run that is contiguous from 1 as its highest number, followed
 * by the numbers held above the gap. ParseAppliedSet must read that text back to an equal set.
 */
#include "league/applied_set.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(AppliedSet, RecordsEachNumberOnceInAnyOrder) {
  const struct {
    const char* What;
    std::vector<int64_t> Adds;
    std::string Text;
  } rows[] = {
      {"nothing", {}, "0"},
      {"in order", {1, 2, 3}, "3"},
      {"reverse order", {3, 2, 1}, "3"},
      {"gaps", {1, 3, 5}, "1 3 5"},
      {"duplicates", {1, 1, 3, 3, 1}, "1 3"},
      {"a gap filled folds what lies above", {2, 4, 5, 1, 3, 7}, "5 7"},
      {"no sequence numbers", {0, -1, 10000000000}, "0"},
  };
  for (const auto& row : rows) {
    TAppliedSet set;
    std::set<int64_t> added;
    for (int64_t seq : row.Adds) {
      // Add returns true for every number in range, duplicates included, and false for 0,
      // negatives and 10000000000, which leave the text at "0".
      const bool number = seq >= 1 && seq <= 9999999999;
      EXPECT_EQ(set.Add(seq), number) << row.What << " " << seq;
      if (number) added.insert(seq);
    }
    EXPECT_EQ(set.Text(), row.Text) << row.What;
    // Contains must agree with what was added both below and above the gap; 0 is never contained.
    for (int64_t seq = 0; seq <= 8; ++seq) {
      EXPECT_EQ(set.Contains(seq), added.count(seq) > 0) << row.What << " " << seq;
    }
    const auto parsed = ParseAppliedSet(row.Text);
    ASSERT_TRUE(parsed) << row.What;
    EXPECT_EQ(*parsed, set) << row.What;
  }
}

TEST(AppliedSet, KeepsAtMostItsCapAboveAndTheGapStillFills) {
  TAppliedSet set;
  // With 1 missing, all 1000 numbers stay above the gap, which fills the cap exactly.
  for (int64_t seq = 2; seq <= 1001; ++seq) ASSERT_TRUE(set.Add(seq));
  EXPECT_EQ(set.Above().size(), kMaxAppliedAbove);
  EXPECT_FALSE(set.CanAdd(1002));
  EXPECT_FALSE(set.Add(1002));  // it waits: never recorded, so never applied twice
  EXPECT_FALSE(set.Contains(1002));
  EXPECT_TRUE(set.Add(500));  // applied already
  // Once 1 is added, 1..1001 is contiguous, so the text becomes "1001" and the above list is
  // empty, leaving room for 1003.
  EXPECT_TRUE(set.Add(1));    // fills the gap, all above fold
  EXPECT_EQ(set.Text(), "1001");
  EXPECT_TRUE(set.Add(1003));
  EXPECT_EQ(ParseAppliedSet(set.Text()), set);
}

TEST(AppliedSet, TextFormIsReadStrictly) {
  std::string overCap = "0";
  for (int64_t seq = 2; seq <= 1002; ++seq) overCap += " " + std::to_string(seq);
  // Each of these must be rejected: stray or doubled spaces, tabs, signs, leading zeros, a number
  // the run already covers ("1 2"), repeats, descending order, values past 9999999999, and more
  // numbers above the gap than the cap.
  for (const std::string text :
       {"", " ", "x", "-1", "+1", "01", "1 ", " 1", "1  3", "1\t3", "1 2", "1 3 3", "1 4 3",
        "0 10000000000", "10000000000", "99999999999999999999", overCap.c_str()}) {
    EXPECT_FALSE(ParseAppliedSet(text)) << "'" << text << "'";
  }
  EXPECT_EQ(ParseAppliedSet("9999999999")->Contiguous(), 9999999999);
}

}  // namespace
