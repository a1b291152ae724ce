/*
 * Checks the curse rules kept in the Curses stat, where the tens give the kind and the units give
 * the years left (34 is kind 3 with 4 left). It covers reading that code, counting down with a
 * "lifted" message, applying a curse with its configured length, the cost fallback, the harvest
 * hex and the sickness spell. SetUp names kinds 1 to 3 so the lifting messages can quote them, and
 * gLifted gathers what DecayCurse reports.
 */
#include "rules/curse.h"

#include <cstdint>
#include <string>
#include <vector>

#include "rules/session.h"
#include "support/rules_fixture.h"

namespace {

std::vector<std::string> gLifted;
// Messenger for DecayCurse. Each report is appended, so a case expecting one message also proves
// it was sent only once.
void CollectLifted(const std::string& S) {
  gLifted.push_back(S);
}

class CurseTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    gLifted.clear();
    Session.Config().AssignKey("CURSE.1", "Locust Plague");
    Session.Config().AssignKey("CURSE.2", "Black Fever");
    Session.Config().AssignKey("CURSE.3", "Cowardice");
  }
  TVarkandPlayer P;
};

TEST_F(CurseTest, EncodingReadsKindAndYearsLeft) {
  struct {
    int64_t curses;
    int32_t type, left;
    bool army;
  } cases[] = {
      {0, 0, 0, false},
      {31, 3, 1, true},
      {34, 3, 4, true},
      {25, 2, 5, false},
      {20, 2, 0, false},
      {45, 4, 5, false},
      {-31, 0, 0, false},
      {INT64_MIN, 0, 0, false},
      // Too large for a kind number: must not wrap onto a real kind.
      {(int64_t{1} << 32) * 10 + 34, INT32_MAX, 4, false},
  };
  // Only kind 3 with years left is an army curse. 20 is kind 2 with none left, and 45 is kind 4.
  // Negative codes read as no curse. The huge code clamps its kind to INT32_MAX, not a wrapped low
  // number, yet still shows 4 years left.
  for (const auto& c : cases) {
    P.Stats.Curses = c.curses;
    EXPECT_EQ(c.type, CurseTypeOf(P.Stats)) << c.curses;
    EXPECT_EQ(c.left, CurseTurnsLeft(P.Stats)) << c.curses;
    EXPECT_EQ(c.army, IsArmyCursed(P)) << c.curses;
  }
}

TEST_F(CurseTest, DecayCountsDownAndReportsTheLifting) {
  struct {
    int64_t before, after;
    std::string lifted;  // empty: no report
  } cases[] = {
      {34, 33, ""},
      {31, 0, "|0BThe Cowardice has been lifted.|07"},
      {11, 0, "|0BThe Locust Plague has been lifted.|07"},
      {20, 0, "|0BThe Black Fever has been lifted.|07"},
      {45, 44, ""},
      {41, 0, "|0BThe curse has been lifted.|07"},
      {0, 0, ""},
      {-7, -7, ""},
      {(int64_t{1} << 32) * 10 + 34, (int64_t{1} << 32) * 10 + 33, ""},
  };
  // One year is taken off each call. At one year left (31, 11) or none (20) the code drops to 0
  // and a message names the kind; kind 4 has no name, so 41 reports "The curse". Zero and negative
  // codes are left alone, and the huge code just counts down to ...33.
  for (const auto& c : cases) {
    gLifted.clear();
    P.Stats.Curses = c.before;
    DecayCurse(Session.Config(), P, CollectLifted);
    EXPECT_EQ(c.after, P.Stats.Curses) << c.before;
    EXPECT_EQ(c.lifted.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.lifted},
              gLifted)
        << c.before;
  }
  P.Stats.Curses = 31;
  DecayCurse(Session.Config(), P, nullptr);  // no messenger: lifted silently
  EXPECT_EQ(0, P.Stats.Curses);
}

TEST_F(CurseTest, ApplyUsesConfiguredDurationAndRefusesASecondCurse) {
  // The configured lengths per kind are 4, 3, 5 and 0 for kinds 1 to 4. Any kind outside that
  // range gives 0.
  EXPECT_EQ(4, CurseDurationFor(Session.Config(), 1));
  EXPECT_EQ(3, CurseDurationFor(Session.Config(), 2));
  EXPECT_EQ(5, CurseDurationFor(Session.Config(), 3));
  EXPECT_EQ(0, CurseDurationFor(Session.Config(), 4));  // "0"
  EXPECT_EQ(0, CurseDurationFor(Session.Config(), 5));  // past the end
  EXPECT_EQ(0, CurseDurationFor(Session.Config(), 0));
  EXPECT_EQ(0, CurseDurationFor(Session.Config(), -1));

  // The stored code is kind × 10 + length, so kind 3 gives 30 + 5 = 35. A second curse is refused
  // while one is active, and nothing changes.
  EXPECT_TRUE(ApplyCurse(Session.Config(), P, 3));
  EXPECT_EQ(35, P.Stats.Curses);
  EXPECT_FALSE(ApplyCurse(Session.Config(), P, 1));
  EXPECT_EQ(35, P.Stats.Curses);

  P.Stats.Curses = 0;
  // Kind 0 is out of range and kind 4 has length 0, so neither applies.
  EXPECT_FALSE(ApplyCurse(Session.Config(), P, 0));
  EXPECT_FALSE(ApplyCurse(Session.Config(), P, 4));
  EXPECT_EQ(0, P.Stats.Curses);

  // Too short or not a digit: one year.
  Session.Config().AssignKey("CURSSEV", "4x");
  // With CURSSEV "4x", kind 2 gives 2 × 10 + 1 = 21 and kind 3 gives 31.
  EXPECT_TRUE(ApplyCurse(Session.Config(), P, 2));
  EXPECT_EQ(21, P.Stats.Curses);
  P.Stats.Curses = 0;
  EXPECT_TRUE(ApplyCurse(Session.Config(), P, 3));
  EXPECT_EQ(31, P.Stats.Curses);
}

TEST_F(CurseTest, CurseCostFallsBackWhenUnreadable) {
  struct {
    std::string text;
    int64_t value;
  } cases[] = {{"25000", 25000}, {"  3000  ", 3000}, {"abc", 25000},
               {"", 25000},      {"12x", 25000},     {"99999999999999999999", 25000}};
  // Spaces around the digits are allowed. Anything not wholly a number, or too large, gives 25000.
  for (const auto& c : cases) {
    Session.Config().CurCost = c.text;
    EXPECT_EQ(c.value, CurCostValue(Session.Config())) << c.text;
  }
}

TEST_F(CurseTest, HarvestHexYieldsExactlyTheFood) {
  P.Stats.Serfs = 1000;
  P.Stats.Soldiers = 100;
  int64_t yield = 999999;
  // The earlier yield is overwritten, not added to: 1000 serfs × SFEED 20 + 100 soldiers × AFEED
  // 30 = 23000. With SFEED 0 only the soldiers' 3000 is left.
  ApplyHarvestHex(Session.Config(), yield, P);
  EXPECT_EQ(1000 * 20 + 100 * 30, yield);
  Session.Config().AssignKey("SFEED", "0");
  ApplyHarvestHex(Session.Config(), yield, P);
  EXPECT_EQ(3000, yield);
}

TEST_F(CurseTest, SicknessKillsAShareOfTheSerfs) {
  struct {
    int64_t serfs, draw, killed;
  } cases[] = {
      {0, 15, 0},    {3, 0, 3},       {10, 0, 5},    {10, 15, 7},
      {1000, 0, 55}, {1000, 15, 205}, {-100, 15, 0}, {INT64_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    // Each case scripts the one draw the spell makes. VerifyAllUsed then shows the draw is taken
    // even with no serfs or a negative count.
    Draws.Expect({{16, c.draw}});
    P.Stats.Serfs = c.serfs;
    EXPECT_EQ(c.killed, ApplySicknessSpell(P)) << c.serfs;
    // The spell only returns how many die, and the serf count is left for the caller to lower.
    EXPECT_EQ(c.serfs, P.Stats.Serfs);
    Draws.VerifyAllUsed();
  }
}

}  // namespace
