// The year's computations asserted on their outcomes, with no terminal.
#include "year/year_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "rules/curse.h"
#include "support/scripted_draw.h"
#include "year/invest_rules.h"
#include "year/population_rules.h"
#include "year/profit_rules.h"

// Each case expects the gain to be the smallest of the amount, five and the room left under ten
// nobles, and never below zero: 8 nobles offered 5 gain 2, 12 gain 0, -3 gain 5.
TEST(NobleGain, UpToFiveAtATimeAndTenInAll) {
  struct {
    int64_t nobles, amount, gain;
  } cases[] = {{0, 3, 3}, {0, 9, 5}, {8, 5, 2}, {10, 5, 0}, {12, 5, 0}, {-3, 5, 5}, {4, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.gain, NobleGainFor(c.nobles, c.amount)) << c.nobles;
}

// The sickness takes its toll after the change and is lifted in its last year.
TEST(PopulationRules, SicknessTollComesOffTheChangeAndItsLastYearLiftsIt) {
  TVarkandPlayer p;
  p.Stats.Serfs = 2000;
  p.Stats.Acres = 2000;
  // Curses holds the kind times ten plus the years left, so this is the sickness with one year to
  // run.
  p.Stats.Curses = static_cast<int64_t>(TCurseKind::Sickness) * 10 + 1;
  TYearState y;
  y.PeopleStarved = 600;
  // Deaths 1%, immigration 30 + 1, births 1% + 10, then the sickness at 5%.
  TScript script({{3, 0}, {3, 0}, {3, 0}, {16, 0}});
  const TPopulationOutcome o = ResolvePopulation(p, y, "Plague", script.Draw());
  EXPECT_TRUE(script.AllUsed());
  // 2000 + 30 + 31 - 600 - 20 = 1441; 5% of that and 5 more: 77.
  EXPECT_EQ(1364, o.Stats.Serfs);
  EXPECT_EQ(0, o.Stats.Curses);
  EXPECT_EQ(600, o.PeopleStarved);
  ASSERT_GE(o.Shown.size(), 5u);
  const size_t n = o.Shown.size();
  EXPECT_EQ("     |07     77|06 people died from Plague.|07", o.Shown[n - 6]);
  EXPECT_EQ("|0BThe Plague has been lifted.|07", o.Shown[n - 4]);
  // The loss of 636 is 2000 less 1364: the 600 starved and the sickness's 77 both count.
  EXPECT_EQ("|0EYour population Lost |0F636|0E people.|07", o.Shown[n - 2]);
  EXPECT_EQ("|0DYour new population is |0F1364|0D.|07", o.Shown[n - 1]);
}

TEST(ProfitRules, TheNetComesOntoTheRealmsMoney) {
  TVarkandStats s;
  s.Soldiers = 100;
  s.Money = 5000;
  TScript script({{11, 7}, {76, 40}, {41, 30}, {176, 100}});
  // The net of -150 goes onto the 5000 dollars, and the second-to-last line shows the loss without
  // its sign.
  const TProfitOutcome o = ResolveProfitLoss(s, 5, false, script.Draw());
  EXPECT_TRUE(script.AllUsed());
  EXPECT_EQ(-150, o.Net);
  EXPECT_EQ(4850, o.Money);
  EXPECT_EQ("|0CYour Investments lost |0F150|0C dollars.|07", o.Shown[o.Shown.size() - 2]);
}

TEST(WeatherRules, SizeLimitsTheWeatherAndARepeatDrawsAgain) {
  struct {
    int64_t acres;
    int32_t last;
    std::vector<std::pair<int64_t, int64_t>> draws;
    int32_t weather;
    std::string line;
  } cases[] = {
      {10000, 0, {{8, 7}}, 10, "|0APerfect Weather!  Fantastic Crops!|07"},
      {10001, 0, {{6, 5}}, 8, "|0AFantastic Weather!  Great Year!|07"},
      {100001, 0, {{3, 2}}, 5, "|0AAverage Weather.  Good Year.|07"},
      {5000, 3, {{8, 0}, {9, 0}}, 2, "|0APoor Weather Conditions.  Crops Suffer.|07"},
      {100001, 5, {{3, 2}, {4, 3}}, 5, "|0AAverage Weather.  Good Year.|07"},
  };
  // Weather is the first draw plus 3, drawn from 8 up to 10000 acres, from 6 at 10001 and from 3
  // at 100001; when it equals last year's, a second draw one wider, plus 2, stands, so 0 from 9
  // gives 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.acres);
    TScript script(c.draws);
    const TWeatherOutcome o = DrawWeather(c.acres, c.last, script.Draw());
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(c.weather, o.Weather);
    // Shown is the coloured weather text and then a blank line.
    EXPECT_EQ((TShownLines{c.line, ""}), o.Shown);
  }
}

TEST(OldAgeRules, FromTheConfiguredAgeFourInNineDie) {
  struct {
    std::string death;
    int64_t years;
    std::vector<std::pair<int64_t, int64_t>> draws;
    bool died;
  } cases[] = {
      {"220", 219, {}, false},      {"220", 220, {{9, 4}}, false}, {"220", 220, {{9, 5}}, true},
      {"abc", 220, {{9, 8}}, true}, {"3", 2, {}, false},           {"3", 3, {{9, 5}}, true},
  };
  // Death is drawn for only from the configured age onward: a draw of 5 or more out of 9 kills and
  // 4 spares the ruler; "abc" still draws at 220 years.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.death + " " + std::to_string(c.years));
    TVarkandConfig config;
    config.Death = c.death;
    TScript script(c.draws);
    const TOldAgeOutcome o = ResolveOldAge(c.years, config, script.Draw());
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(c.died, o.Died);
    if (!c.died) {
      EXPECT_TRUE(o.Shown.empty());
    } else {
      // The fallen notice quotes the years played, framed by blank lines.
      EXPECT_EQ((TShownLines{"", "|0C                     ** Your Varkand has fallen! **|07",
                             "|03      After " + std::to_string(c.years) +
                                 " years of rule, you died of old age.|07",
                             ""}),
                o.Shown);
    }
  }
}
