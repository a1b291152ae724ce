// What a battle, a raid or a joust adds to a figure already at the edge of
// the 64-bit range: the saved value stops at the limit instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "combat/battle.h"
#include "combat/combat_fixture.h"
#include "rules/player.h"
#include "support/records.h"

namespace {

constexpr int64_t kMax = INT64_MAX;
constexpr int64_t kMin = INT64_MIN;

using TStatsFn = std::function<void(TVarkandStats& A, TVarkandStats& D)>;

// Describes one case. Start pushes the figures to the edge, Figure is the member read back,
// OfAttacker chooses whose saved record to read, and Limit is the value that member must end at.
struct TFigureCase {
  const char* What;
  TStatsFn Start;
  std::string Keys;  // after the target is picked
  int64_t TVarkandStats::*Figure;
  bool OfAttacker;
  int64_t Limit;
};

class FigureLimitsTest : public CombatTest {
 protected:
  // Plays the action on fresh realms with every draw 0 and returns the figure
  // as saved.
  int64_t SavedAfter(const TFigureCase& ACase) {
    // Each case starts from fresh realms so that nothing carries over from the previous case. The
    // fixed soldiers, nobles, diplomats, money and buildings give every action something to take.
    InitNewPlayer(Att);
    InitNewPlayer(Def);
    Att.Name = "Ann Lee", Def.Name = "Bob Roe";
    Att.Stats.Soldiers = 500, Att.Stats.Nobles = 10, Att.Stats.Diplomats = 3;
    Def.Stats.Money = 50000, Def.Stats.Nobles = 10, Def.Stats.Diplomats = 3;
    Def.Stats.Mills = Def.Stats.Markets = Def.Stats.Shipyards = 100;
    ACase.Start(Att.Stats, Def.Stats);
    SavePlayer(Dirs.Players, Att);
    SavePlayer(Dirs.Players, Def);
    SaveRoster(Dirs.Data, {"Ann Lee", "Bob Roe"});  // an execution takes Bob off
    TPlayerRecord me{Att, Att, false};
    // With every draw 0, each action's outcome is fixed, so each case reaches the figure it names.
    ZeroDraws();
    // "1" and Enter pick Bob and "y" confirms. The case's keys then choose the attack, a raid or
    // the joust.
    Io.Type("1\ry" + ACase.Keys);
    DoBattleMenu(Call(), me, 0);
    TVarkandPlayer saved;
    EXPECT_TRUE(ReadRecord(Dirs.Players, ACase.OfAttacker ? "Ann Lee" : "Bob Roe", saved));
    // The value is read from the saved record rather than from Att or Def, so the check covers
    // what reached disk.
    return saved.Stats.*ACase.Figure;
  }
};

TEST_F(FigureLimitsTest, AFigureAtTheEdgeStopsAtTheLimit) {
  const TFigureCase cases[] = {
      {"land won", [](TVarkandStats& A, TVarkandStats&) { A.Acres = kMax - 5; }, "a",
       &TVarkandStats::Acres, true, kMax},
      {"reparations won", [](TVarkandStats& A, TVarkandStats&) { A.Money = kMax - 5; }, "a",
       &TVarkandStats::Money, true, kMax},
      {"a fight won", [](TVarkandStats& A, TVarkandStats&) { A.FightsWon = kMax; }, "a",
       &TVarkandStats::FightsWon, true, kMax},
      {"a fight lost", [](TVarkandStats&, TVarkandStats& D) { D.FightsLost = kMax; }, "a",
       &TVarkandStats::FightsLost, false, kMax},
      {"an execution's land",
       [](TVarkandStats& A, TVarkandStats& D) {
         A.Acres = kMax - 5;
         D.Money = 1000;
       },
       "a", &TVarkandStats::Acres, true, kMax},
      {"an execution's gold",
       [](TVarkandStats& A, TVarkandStats& D) {
         A.Money = kMax - 5;
         D.Money = 1000;
       },
       "a", &TVarkandStats::Money, true, kMax},
      {"land held against the attack",
       [](TVarkandStats& A, TVarkandStats& D) {
         // 20 soldiers against 5000 lose the attack, so these cases check the defender's gains
         // instead.
         A.Soldiers = 20;
         D.Soldiers = 5000;
         D.Acres = kMax - 5;
       },
       "a", &TVarkandStats::Acres, false, kMax},
      {"a fight won in defence",
       [](TVarkandStats& A, TVarkandStats& D) {
         A.Soldiers = 20;
         D.Soldiers = 5000;
         D.FightsWon = kMax;
       },
       "a", &TVarkandStats::FightsWon, false, kMax},
      {"a palace raided for gold", [](TVarkandStats& A, TVarkandStats&) { A.Money = kMax - 5; },
       "r1", &TVarkandStats::Money, true, kMax},
      {"mills taken", [](TVarkandStats& A, TVarkandStats&) { A.Mills = kMax - 5; }, "r2",
       &TVarkandStats::Mills, true, kMax},
      {"markets taken", [](TVarkandStats& A, TVarkandStats&) { A.Markets = kMax - 5; }, "r3",
       &TVarkandStats::Markets, true, kMax},
      {"shipyards taken", [](TVarkandStats& A, TVarkandStats&) { A.Shipyards = kMax - 5; }, "r4",
       &TVarkandStats::Shipyards, true, kMax},
      {"soldiers lost in a failed raid",
       [](TVarkandStats& A, TVarkandStats&) { A.Soldiers = kMin; }, "r2", &TVarkandStats::Soldiers,
       true, kMin},
      {"a noble won at the joust", [](TVarkandStats& A, TVarkandStats&) { A.Nobles = kMax; }, "j",
       &TVarkandStats::Nobles, true, kMax},
  };
  for (const TFigureCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Limit, SavedAfter(c));
    const std::string out = Output();
    // No case may print a line containing "Warning", so reaching the limit passes without one.
    EXPECT_EQ(std::string::npos, out.find("Warning")) << out;
  }
}

}  // namespace
