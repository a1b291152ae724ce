#include "year/year.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/ansi.h"
#include "doorkit/door.h"
#include "game/state.h"
#include "platform/files.h"
#include "platform/random.h"
#include "player.h"
#include "session.h"
#include "support/door_fixture.h"

namespace {

using TDraws = std::vector<std::pair<int64_t, int64_t>>;

const std::string kPress = "|0E(|0FPress any key|0E)|07 \r\n";
const std::string kOffer =
    "\r\n|02Do you wish to attack another varkand? |0C(|0Ay|0C/|0AN|0C)|07: ";

const char* const kWeather[] = {
    "Poor Weather Conditions.  Crops Suffer.",
    "Early Freeze.  Crops Were Affected.",
    "Flash Floods.  Too Much Rain.",
    "Average Weather.  Good Year.",
    "Fine Weather.  Long Summer.",
    "Good Weather.  Long Summer.",
    "Fantastic Weather!  Great Year!",
    "Outstanding Weather!  Crops Flourish!",
    "Perfect Weather!  Fantastic Crops!",
};

std::string Head(int weather) {
  return AnsiClrScr() + "\r\n|0E                     It is a NEW Year!|07\r\n\r\n|0A" +
         kWeather[weather - 2] + "|07\r\n\r\n";
}

// The profit-and-loss draws of a realm with few buildings.
TDraws ProfitDraws(int weather) {
  return {{16 - weather, 0}, {76, 0}, {41, 0}, {176, 0}};
}

TDraws Concat(TDraws a, const TDraws& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class YearTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    DoorSession.PipeWrite = false;
    G = TGameState();
    Session.Config().AssignKey("PATH.1", Path("players"));
    Session.Config().AssignKey("PATH.2", Path("data"));
    Session.Config().AssignKey("CURSE.3", "Cowardice");
    Session.Config().AssignKey("RANK.3", "Emperor");
    G.PlayersDir = Session.NormalizeDir(Session.Config().Path[1]);
    DoorDropInfo.Alias = "Alric";
    InitNewPlayer(G.P);
    G.P.Name = "Alric";
  }

  TVarkandPlayer Saved() {
    TVarkandPlayer p;
    EXPECT_TRUE(LoadPlayer(G.PlayersDir, "Alric", p));
    return p;
  }

  // Plays a year of weather 5 and returns what was shown between the weather
  // and the profit-and-loss report: the army's part of the year.
  std::string ArmySection(const std::string& keys) {
    Draws.Expect(Concat({{8, 2}}, ProfitDraws(5)));
    Io.Type(keys);
    DoNewYear();
    Draws.VerifyAllUsed();
    EXPECT_TRUE(Io.Input.empty()) << "keys left unread";
    const std::string out = Output();
    const std::string head = Head(5);
    EXPECT_EQ(0u, out.find(head));
    const size_t report = out.find(AnsiClrScr(), head.size());
    EXPECT_NE(std::string::npos, report);
    return out.substr(head.size(), report - head.size());
  }
};

TEST_F(YearTest, RoundOverRefusesAndCountsNothing) {
  G.RoundOver = true;
  Draws.Expect({});
  DoNewYear();
  EXPECT_EQ(
      "\r\n|0EThis round of Varkand is over. The game will reset at the next\r\n"
      "|0Emaintenance run. Try again afterward.|07\r\n",
      Output());
  EXPECT_EQ(0, G.P.Stats.YearsPlayed);
  EXPECT_EQ(0, G.P.Stats.TurnsToday);
  EXPECT_EQ(0, G.PlayCallCount);
  EXPECT_FALSE(FileExists(PlayerFileName(G.PlayersDir, "Alric")));
}

TEST_F(YearTest, TurnLimitsRefuse) {
  const std::string perCall =
      "\r\n|0DYou have reached your maximum of |0F3|0D turns per call.|07\r\n"
      "|07Please log off and call back to continue.|07\r\n";
  const std::string perDay =
      "\r\n|0CYou have reached your maximum of |0F5|0C turns per day.|07\r\n"
      "|07Try again tomorrow!|07\r\n";
  struct {
    int64_t maint, perPlay, perDay;
    int32_t callCount;
    int64_t today;
    std::string shown;
  } cases[] = {
      {0, 3, 5, 3, 5, perCall},  // both reached: only the per-call message
      {1, 3, 5, 2, 5, perDay},
      {0, 0, 5, 99, 7, perDay},
  };
  for (const auto& c : cases) {
    G.P.Stats.MaintLevel = c.maint;
    G.P.Stats.MaxTurnsPerPlay = c.perPlay;
    G.P.Stats.MaxTurnsPerDay = c.perDay;
    G.PlayCallCount = c.callCount;
    G.P.Stats.TurnsToday = c.today;
    Draws.Expect({});
    DoNewYear();
    EXPECT_EQ(c.shown, Output());
    EXPECT_EQ(c.callCount, G.PlayCallCount);
    EXPECT_EQ(c.today, G.P.Stats.TurnsToday);
    EXPECT_EQ(0, G.P.Stats.YearsPlayed);
  }
}

TEST_F(YearTest, TurnLimitsThatAllowAYear) {
  struct {
    int64_t maint, perPlay, perDay;
    int32_t callCount;
    int64_t today;
  } cases[] = {
      {2, 1, 1, 5, 9},      // a sysop is never refused
      {0, 0, 0, 100, 100},  // 0 means no limit
      {0, 3, 3, 2, 2},
  };
  for (const auto& c : cases) {
    G.P.Stats.MaintLevel = c.maint;
    G.P.Stats.MaxTurnsPerPlay = c.perPlay;
    G.P.Stats.MaxTurnsPerDay = c.perDay;
    G.PlayCallCount = c.callCount;
    G.P.Stats.TurnsToday = c.today;
    G.P.Stats.YearsPlayed = 0;
    G.LastWeather = 0;
    Draws.Expect(Concat({{8, 2}}, ProfitDraws(5)));
    Io.Type("n ");
    DoNewYear();
    Draws.VerifyAllUsed();
    EXPECT_EQ(c.callCount + 1, G.PlayCallCount);
    EXPECT_EQ(c.today + 1, G.P.Stats.TurnsToday);
    EXPECT_EQ(1, Saved().Stats.YearsPlayed);
    Output();
  }
}

TEST_F(YearTest, OneTurnPerCallRefusesTheSecondYear) {
  G.P.Stats.MaxTurnsPerPlay = 1;
  Draws.Expect(Concat({{8, 2}}, ProfitDraws(5)));
  Io.Type("n ");
  DoNewYear();
  Output();
  DoNewYear();
  EXPECT_NE(std::string::npos, Output().find("|0F1|0D turns per call."));
  EXPECT_EQ(1, G.P.Stats.YearsPlayed);
  EXPECT_EQ(1, G.P.Stats.TurnsToday);
}

TEST_F(YearTest, PlayedYearShowsItsPartsAndIsSaved) {
  Draws.Expect(Concat({{8, 2}}, ProfitDraws(5)));
  Io.Type("n ");
  DoNewYear();
  const std::string out = Output();
  EXPECT_EQ(0u, out.find(Head(5) + kOffer + "N\r\n" + AnsiClrScr()));
  EXPECT_NE(std::string::npos, out.find("|03Profit & Loss Report"));
  const std::string tail = "|03You now have |0F5110|03 dollars.|07\r\n\r\n" + kPress;
  EXPECT_EQ(out.size() - tail.size(), out.rfind(tail));
  EXPECT_EQ(5, G.CurrentWeather);
  EXPECT_EQ(5, G.LastWeather);
  EXPECT_FALSE(G.Quitting);
  const TVarkandPlayer saved = Saved();
  EXPECT_EQ(1, saved.Stats.YearsPlayed);
  EXPECT_EQ(1, saved.Stats.TurnsToday);
  EXPECT_EQ(5110, saved.Stats.Money);
  EXPECT_EQ("Mar 14 73", saved.LastPlay);
}

TEST_F(YearTest, WeatherDependsOnSizeAndAvoidsARepeat) {
  struct {
    int64_t acres;
    int32_t last;
    TDraws draws;
    int weather;
  } cases[] = {
      {10000, 0, {{8, 7}}, 10},
      {10001, 0, {{6, 5}}, 8},
      {100000, 0, {{6, 0}}, 3},
      {100001, 0, {{3, 2}}, 5},
      {5000, 4, {{8, 0}}, 3},
      {5000, 3, {{8, 0}, {9, 0}}, 2},    // only the repeat draw can give 2
      {100001, 5, {{3, 2}, {4, 3}}, 5},  // the repeat draw stands
  };
  for (const auto& c : cases) {
    G.P.Stats.Acres = c.acres;
    G.LastWeather = c.last;
    Draws.Expect(Concat(c.draws, ProfitDraws(c.weather)));
    Io.Type("n ");
    DoNewYear();
    Draws.VerifyAllUsed();
    EXPECT_EQ(0u, Output().find(Head(c.weather))) << c.acres << " " << c.last;
    EXPECT_EQ(c.weather, G.LastWeather);
    EXPECT_EQ(c.weather, G.CurrentWeather);
  }
}

TEST_F(YearTest, OldAge) {
  struct {
    std::string death;
    int64_t yearsBefore;
    TDraws ageDraw;
    bool dies;
  } cases[] = {
      {"220", 218, {}, false},      {"220", 219, {{9, 4}}, false}, {"220", 219, {{9, 5}}, true},
      {"220", 500, {{9, 8}}, true}, {"abc", 219, {{9, 5}}, true},  {"3", 1, {}, false},
      {"3", 2, {{9, 5}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.death + " " + std::to_string(c.yearsBefore));
    Session.Config().Death = c.death;
    InitNewPlayer(G.P);
    G.P.Name = "Alric";
    G.P.Stats.YearsPlayed = c.yearsBefore;
    G.P.Stats.Acres = 7777;
    G.P.FirstPlay = "Jan 01";
    G.PlayCallCount = 0;
    G.LastWeather = 0;
    TDraws draws = Concat({{8, 2}}, c.ageDraw);
    if (!c.dies) draws = Concat(draws, ProfitDraws(5));
    Draws.Expect(draws);
    Io.Type(c.dies ? " " : "n ");
    DoNewYear();
    Draws.VerifyAllUsed();
    const std::string out = Output();
    EXPECT_EQ(1, G.PlayCallCount);
    if (c.dies) {
      EXPECT_EQ(Head(5) + "\r\n|0C                     ** Your Varkand has fallen! **|07\r\n" +
                    "|03      After " + std::to_string(c.yearsBefore + 1) +
                    " years of rule, you died of old age.|07\r\n\r\n" + kPress,
                out);
      const TVarkandPlayer saved = Saved();
      EXPECT_EQ(5000, saved.Stats.Acres);
      EXPECT_EQ(0, saved.Stats.YearsPlayed);
      EXPECT_EQ("Mar 14", saved.FirstPlay);
      EXPECT_EQ("Alric", G.P.Name);
    } else {
      EXPECT_EQ(c.yearsBefore + 1, G.P.Stats.YearsPlayed);
      EXPECT_EQ(7777, G.P.Stats.Acres);
    }
  }
}

TEST_F(YearTest, AttackOfferAndFightsUsedNotice) {
  const std::string curse =
      "\r\n|0CDue to the Cowardice, your army will not fight this year.|07\r\n";
  const std::string lifted = "\r\n|0BThe Cowardice has been lifted.|07\r\n";
  const std::string today =
      "\r\n|0E(You've used your |0F0|0E fights for today.)|07\r\n\r\n" + kPress;
  const std::string session =
      "\r\n|0E(You've used your |0F4|0E fights this session.)|07\r\n\r\n" + kPress;
  struct {
    const char* name;
    int64_t soldiers, perDay, fightsToday, perPlay;
    int32_t callFights;
    int64_t curses;
    std::string keys;
    std::string shown;
    int64_t cursesAfter;
  } cases[] = {
      {"declined", 20, 8, 0, 4, 0, 0, "n", kOffer + "N\r\n", 0},
      {"default no", 15, 8, 7, 4, 3, 0, "\r", kOffer + "\r\r\n", 0},
      {"small army", 14, 8, 0, 4, 0, 0, "", "", 0},
      {"no fights per day", 20, 0, 0, 4, 0, 0, " ", today, 0},
      {"session fights used", 20, 8, 8, 4, 4, 0, " ", session, 0},
      {"small army, fights used", 14, 0, 0, 4, 4, 0, "", "", 0},
      {"cursed army", 20, 8, 0, 4, 0, 31, " ", curse + lifted + "\r\n" + kPress, 0},
      {"cursed small army", 5, 8, 0, 4, 0, 32, " ", curse + "\r\n" + kPress, 31},
      {"cursed, fights used", 20, 0, 0, 4, 0, 35, "  ", curse + "\r\n" + kPress + today, 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G = TGameState();
    G.PlayersDir = Session.NormalizeDir(Session.Config().Path[1]);
    InitNewPlayer(G.P);
    G.P.Name = "Alric";
    G.P.Stats.Soldiers = c.soldiers;
    G.P.Stats.FightsPerDay = c.perDay;
    G.P.Stats.FightsToday = c.fightsToday;
    G.P.Stats.FightsPerPlay = c.perPlay;
    G.FightsCallCount = c.callFights;
    G.P.Stats.Curses = c.curses;
    EXPECT_EQ(c.shown, ArmySection(c.keys + " "));
    EXPECT_EQ(c.cursesAfter, G.P.Stats.Curses);
    EXPECT_EQ(c.cursesAfter, Saved().Stats.Curses);
    EXPECT_FALSE(G.CombatHappened);
  }
}

TEST_F(YearTest, AcceptedAttackPausesAfterTheBattleMenu) {
  const std::string shown = ArmySection("y  ");
  EXPECT_EQ(0u, shown.find(kOffer + "Y\r\n"));
  const std::string end = "\r\n" + kPress;
  EXPECT_EQ(shown.size() - end.size(), shown.rfind(end));
  // The battle menu is not available yet: nothing was fought.
  EXPECT_EQ(0, G.FightsCallCount);
  EXPECT_EQ(0, G.P.Stats.FightsToday);
  EXPECT_FALSE(G.CombatHappened);
}

TEST_F(YearTest, WinningYearCrownsShowsTheBannerAndEndsTheCall) {
  TVarkandStats& s = G.P.Stats;
  s.Rank = 2;
  s.Nobles = 40;
  s.Palace = 10;
  s.Soldiers = 800;
  s.Acres = 100000;
  s.Serfs = 3000;
  s.Spies = 10;
  s.FightsWon = 1;
  s.Money = 1000000;
  Draws.Expect(Concat({{6, 2}}, ProfitDraws(5)));
  Io.Type("n  ");
  DoNewYear();
  Draws.VerifyAllUsed();
  const std::string out = Output();
  const std::string end =
      "\r\n|07You have been Crowned |09Emperor|07.|07\r\n\r\n" + kPress +
      "\r\n|07              CONGRATULATIONS!!!\r\n\r\n|03You have won the game!\r\n"
      "|06Your name has been added to the honorable list of Emperors.\r\n"
      "|07The Varkand game will be Reset tonight during Auto-Maintenance.\r\n\r\n" +
      kPress;
  EXPECT_EQ(out.size() - end.size(), out.rfind(end));
  EXPECT_TRUE(G.RoundOver);
  EXPECT_TRUE(G.Quitting);
  EXPECT_EQ(3, Saved().Stats.Rank);
  EXPECT_EQ("Alric on Mar 14\r\n", ReadFileBytes(Path("data/Vrk.Emperor")));
  EXPECT_EQ("Alric on Mar 14 2026 15:09\r\n", ReadFileBytes(Path("data/Vrk.Over")));

  Draws.Expect({});
  DoNewYear();
  EXPECT_EQ(0u, Output().find("\r\n|0EThis round of Varkand is over."));
  EXPECT_EQ(1, G.P.Stats.YearsPlayed);
}

TEST_F(YearTest, CurseMessengerWritesABlankLineAndTheText) {
  CurseMsgWriter("|0BThe x has been lifted.|07");
  EXPECT_EQ("\r\n|0BThe x has been lifted.|07\r\n", Output());
}

TEST_F(YearTest, ExtremeRecordsNeverCrashAYear) {
  SetRandomSource([](int64_t n) { return n - 1; });
  for (int64_t v : {INT64_MIN, INT64_MIN + 1, int64_t{-1}, INT64_MAX}) {
    SCOPED_TRACE(v);
    G = TGameState();
    G.PlayersDir = Session.NormalizeDir(Session.Config().Path[1]);
    G.P.Name = "Alric";
    for (int32_t i = FIRST_STAT_INDEX; i <= LAST_STAT_INDEX; ++i) SetStatByIndex(G.P.Stats, i, v);
    G.P.Stats.MaintLevel = 2;
    Io.Input.clear();
    Io.Type(std::string(8, 'n'));
    DoNewYear();
    EXPECT_FALSE(Saved().Name.empty());
    Output();
  }
}

}  // namespace
