// The harvest, the revolt and feeding asserted on their outcomes, with no
// terminal.
#include "year/harvest_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/scripted_draw.h"
#include "year/shown_text.h"

namespace {

using TDraws = std::vector<std::pair<int64_t, int64_t>>;

// Each row calls ResolveHarvest directly and checks its outcome: the text it would show, the stats
// after, the curse count and how many people and soldiers starved.
TEST(HarvestRules, YieldCurseAndRevolt) {
  struct {
    const char* name;
    int64_t acres, mills, serfs, soldiers, bushels, curses;
    int32_t weather;
    TDraws draws;
    std::string shown;
    int64_t bushelsAfter, millsAfter, cursesAfter;
    bool revolted;
    int64_t peopleStarved, armyStarved;
  } cases[] = {
      // 1,000 + 2 x 1,000 x 20 / 100 + 2,000 x 5 and 100 of help.
      {"a small realm's harvest",
       1000,
       2,
       2000,
       0,
       100,
       0,
       5,
       {{701, 0}},
       "\r\n|0AThis year's harvest was |0F11500|0A bushels.|07\r\n"
       "|0DYou now have |0F11600|0D bushels of grain.|07\r\n",
       11600,
       2,
       0,
       false,
       0,
       0},
      // The curse's last year: the yield is what 100 serfs and 10 soldiers eat.
      {"the harvest curse",
       10000,
       0,
       100,
       10,
       0,
       11,
       5,
       {},
       "\r\n|0CThe harvest is low due to the Blight.|07\r\n"
       "\r\n|0BThe Blight has been lifted.|07\r\n"
       "\r\n|0AThis year's harvest was |0F2300|0A bushels.|07\r\n"
       "|0DYou now have |0F2300|0D bushels of grain.|07\r\n",
       2300,
       0,
       0,
       false,
       0,
       0},
      // 1,000 serfs x weather 2 and 100 of help leave no grain at all.
      {"a revolt",
       0,
       7,
       1000,
       51,
       -2100,
       0,
       2,
       {{701, 0}},
       "\r\n|0AThis year's harvest was |0F2100|0A bushels.|07\r\n"
       "|0DYou now have |0F0|0D bushels of grain.|07\r\n"
       "\r\n|0CYou don't have enough grain to feed your serfs and army!|07\r\n"
       "|0CYour starving varkand revolts!|07\r\n"
       "|0CHalf of your Mills and Markets have been destroyed!|07\r\n",
       0,
       3,
       0,
       true,
       300,
       25},
  };
  // Revolt row, worked: 1,000 serfs × weather 2 plus 100 of help yield 2,100, which lifts -2,100
  // bushels to exactly 0; that counts as a revolt, halves 7 mills and markets to 3, and starves
  // 300 people and 25 soldiers.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVarkandPlayer p;
    TVarkandStats& s = p.Stats;
    s.Acres = c.acres;
    s.Mills = c.mills;
    // Markets take the same start as mills so one expected value checks both.
    s.Markets = c.mills;
    s.Serfs = c.serfs;
    s.Soldiers = c.soldiers;
    s.Bushels = c.bushels;
    s.Curses = c.curses;
    // The script hands out the listed draws in order; AllUsed fails a row whose queued draw was
    // never taken, and the curse row's empty list shows it takes no draw.
    TScript script(c.draws);
    const THarvestOutcome o =
        ResolveHarvest(p, TVarkandConfig(), c.weather, "Blight", script.Draw());
    EXPECT_TRUE(script.AllUsed());
    // ShownText joins the outcome's shown lines into the single string compared here.
    EXPECT_EQ(c.shown, ShownText(o.Shown));
    // The checks read o.Stats, the outcome's copy of the figures, not p.
    EXPECT_EQ(c.bushelsAfter, o.Stats.Bushels);
    EXPECT_EQ(c.millsAfter, o.Stats.Mills);
    EXPECT_EQ(c.millsAfter, o.Stats.Markets);
    EXPECT_EQ(c.cursesAfter, o.Stats.Curses);
    EXPECT_EQ(c.revolted, o.Revolted);
    EXPECT_EQ(c.peopleStarved, o.PeopleStarved);
    EXPECT_EQ(c.armyStarved, o.ArmyStarved);
  }
}

// Required is units times feed, 1,000 × 20 = 20,000; the suggestion is that need, or every bushel
// held when fewer remain, as in the row with 1 bushel. StarvedBy counts whole units short: giving
// 19,990 leaves 10 short, under one feed of 20, so nobody starves, while giving 1 starves (20,000
// - 1) div 20 = 999.
TEST(FeedingRules, TheNeedTheSuggestionAndTheStarved) {
  struct {
    const char* name;
    int64_t bushels, units;
    int32_t feed;
    int64_t given, required, suggested, starved;
  } cases[] = {
      {"enough grain: the need is suggested", 30000, 1000, 20, 20000, 20000, 20000, 0},
      {"a surplus starves nobody", 30000, 1000, 20, 25000, 20000, 20000, 0},
      {"a little short starves nobody", 30000, 1000, 20, 19990, 20000, 20000, 0},
      {"short of grain: all there is is suggested", 1, 1000, 20, 1, 20000, 1, 999},
      {"nothing given starves all", 30000, 1000, 20, 0, 20000, 20000, 1000},
      {"a feed of 0 needs nothing", 500, 1000, 0, 0, 0, 0, 0},
      {"a need that wraps, fed per -1: no trap", -1, INT64_MIN + 1, -1, -1, INT64_MAX, -1,
       INT64_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TFeedNeed need = FeedNeedOf(c.bushels, c.units, c.feed);
    EXPECT_EQ(c.required, need.Required);
    EXPECT_EQ(c.suggested, need.Suggested);
    // In the last row a need of INT64_MIN + 1 units at -1 each is expected to read INT64_MAX and
    // the starved count INT64_MIN, and the row passes only if neither call traps.
    EXPECT_EQ(c.starved, StarvedBy(need, c.given, c.feed));
  }
}

}  // namespace
