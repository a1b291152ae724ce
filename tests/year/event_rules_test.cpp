// The events and the serf market asserted on their outcomes, with no terminal.
#include "year/event_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/scripted_draw.h"
#include "year/shown_text.h"

namespace {

using TDraws = std::vector<std::pair<int64_t, int64_t>>;

// A group with kill value k above 3 draws r below k - 3 and loses r + 4 percent, rounded down and
// at most the whole group; k of 3 or less draws nothing and takes 4 percent. So 25 serfs at r = 0
// lose 1, 2 soldiers at r = 46 lose 1, and a k of INT32_MAX reaches a loss far above 100 percent
// that stops at all 1000 serfs. Its bound INT32_MAX - 3 is written as int64_t.
TEST(DisasterRules, CasualtyBounds) {
  struct {
    const char* name;
    int32_t kill1, kill2, kill3;
    TVarkandStats start;
    TDraws draws;
    std::string shown;
    int64_t serfs, soldiers, nobles;
  } cases[] = {
      {"zero dead still reported, nobles only when some die",
       37,
       77,
       27,
       [] {
         TVarkandStats s;
         s.Serfs = 1;
         s.Soldiers = 1;
         s.Nobles = 3;
         return s;
       }(),
       {{34, 0}, {74, 0}, {24, 0}},
       "\r\n     |07      0|05 serfs were killed.|07\r\n"
       "     |07      0|05 soldiers were killed.|07\r\n",
       1,
       1,
       3},
      {"one of each",
       37,
       77,
       27,
       [] {
         TVarkandStats s;
         s.Serfs = 25;
         s.Soldiers = 2;
         s.Nobles = 4;
         return s;
       }(),
       {{34, 0}, {74, 46}, {24, 21}},
       "\r\n     |07      1|05 serf was killed.|07\r\n"
       "     |07      1|05 soldier was killed.|07\r\n"
       "     |07      1|05 noble was killed.|07\r\n",
       24,
       1,
       3},
      {"kill values of 3 or less draw nothing and kill 4 percent",
       3,
       0,
       -5,
       [] {
         TVarkandStats s;
         s.Serfs = 1000;
         s.Soldiers = 100;
         s.Nobles = 100;
         return s;
       }(),
       {},
       "\r\n     |07     40|05 serfs were killed.|07\r\n"
       "     |07      4|05 soldiers were killed.|07\r\n"
       "     |07      4|05 nobles were killed.|07\r\n",
       960,
       96,
       96},
      {"extreme kill values: at most the whole group",
       std::numeric_limits<int32_t>::max(),
       1000,
       std::numeric_limits<int32_t>::min(),
       [] {
         TVarkandStats s;
         s.Serfs = 1000;
         s.Soldiers = 100;
         s.Nobles = 100;
         return s;
       }(),
       {{int64_t{std::numeric_limits<int32_t>::max()} - 3, 2147483643}, {997, 996}},
       "\r\n     |07   1000|05 serfs were killed.|07\r\n"
       "     |07    100|05 soldiers were killed.|07\r\n"
       "     |07      4|05 nobles were killed.|07\r\n",
       0,
       0,
       96},
      {"nobody to kill: one blank line", 37, 77, 27, TVarkandStats{}, {}, "\r\n", 0, 0, 0},
  };
  // An empty group draws nothing. Serfs and soldiers show a line whenever the group is not empty,
  // even with none dead, while nobles show one only when some die.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVarkandConfig config;
    config.Kill1 = c.kill1;
    config.Kill2 = c.kill2;
    config.Kill3 = c.kill3;
    // The script hands out each {bound, result} pair in order; AllUsed proves no listed draw was
    // left over.
    TScript script(c.draws);
    const TDraw draw = script.Draw();
    // The rule takes stats, config and draw and returns new stats, the text to show and the trader
    // flag, with no terminal involved.
    const TEventOutcome o = DisasterKill({c.start, config, draw});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(c.shown, ShownText(o.Shown));
    EXPECT_EQ(c.serfs, o.Stats.Serfs);
    EXPECT_EQ(c.soldiers, o.Stats.Soldiers);
    EXPECT_EQ(c.nobles, o.Stats.Nobles);
    EXPECT_FALSE(o.SlaveTraderComes);
  }
}

// Events that ask the caller nothing are whole outcomes; the two that bring
// the slave trader only say so, and his market draws and asks on the screen.
TEST(EventRules, OutcomesAndTheTradersArrival) {
  // Barbarians come only when soldiers number below the default active army of 15: 14 soldiers
  // lose 3000 acres at r = 0, while 15 bring the trader instead. Announcing the trader draws
  // nothing and shows nothing.
  struct {
    const char* name;
    TVarkandEvent event;
    int64_t soldiers;
    TDraws draws;
    std::string shown;
    int64_t acres, money;
    bool trader;
  } cases[] = {
      {"a chest's find ends the line it opens",
       Event_RottingChest,
       0,
       {{9, 4}},
       "|07On the way home from a hunting trip, you find a rotting wooden chest.\r\n"
       "|07Since your hunting didn't go well, you decide to see what's in the chest.\r\n"
       "|07You open it to find |0Aa deed to 500 acres of land.|07\r\n",
       20500,
       10000,
       false},
      {"the trader visits", Event_SlaveTraderVisit, 0, {}, "", 20000, 10000, true},
      {"an active army meets the trader",
       Event_BarbariansOrSlaveTrader,
       15,
       {},
       "",
       20000,
       10000,
       true},
      {"barbarians take land from a small army",
       Event_BarbariansOrSlaveTrader,
       14,
       {{21, 0}},
       "|07Barbarians capture |0F3000|07 acres of your land.\r\n"
       "|02Your Nobles suggest that an active army would have prevented this!|07\r\n",
       17000,
       10000,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVarkandStats s;
    s.Acres = 20000;
    s.Money = 10000;
    s.Soldiers = c.soldiers;
    const TVarkandConfig config;  // an active army of 15
    TScript script(c.draws);
    const TDraw draw = script.Draw();
    // Each event is called like a function on the same input bundle that DisasterKill takes.
    const TEventOutcome o = c.event({s, config, draw});
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(c.shown, ShownText(o.Shown));
    EXPECT_EQ(c.acres, o.Stats.Acres);
    EXPECT_EQ(c.money, o.Stats.Money);
    EXPECT_EQ(c.trader, o.SlaveTraderComes);
  }
}

}  // namespace
