#include "year/year.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "doorkit/ansi.h"
#include "platform/files.h"
#include "platform/random.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/realm.h"
#include "rules/record_store.h"
#include "support/records.h"
#include "support/test_transport.h"
#include "year/events.h"
#include "year/text_in_order.h"
#include "year/weather_texts.h"
#include "year/year_fixture.h"
#include "year/yearutil.h"

namespace {

const std::string kPress = "|0E(|0FPress any key|0E)|07 \r\n";
const std::string kOffer =
    "\r\n|02Do you wish to attack another varkand? |0C(|0Ay|0C/|0AN|0C)|07: ";
// Return at the two trading menus, both feeding prompts and the investment menu.
const std::string kQuiet = "\r\r\r\r\r";
const std::string kCaller = "Alric";

// Event 24, a wandering diplomat: no draw, no question.
constexpr int64_t kDiplomat = 24;

std::string Head(int weather) {
  return AnsiClrScr() + "\r\n|0E                     It is a NEW Year!|07\r\n\r\n|0A" +
         kWeatherTexts[weather - 2] + "|07\r\n\r\n";
}

TDraws Join(std::initializer_list<TDraws> AParts) {
  TDraws all;
  for (const TDraws& part : AParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The draws of a year of the test realm after ABefore (weather, old age): the
// diplomat, land at the dearest selling and cheapest buying price (so a big
// realm draws no size penalty), grain, the harvest help of a realm under
// 6,000 acres, population without an immigration cap, profit and loss.
TDraws QuietYear(const TDraws& ABefore, int32_t AWeather, bool AHarvestHelp = true) {
  return Join({ABefore,
               {{27, kDiplomat - 1}, {31, 30}, {13, 0}, {41, 0}, {24, 0}},
               AHarvestHelp ? TDraws{{701, 0}} : TDraws{},
               {{3, 0}, {3, 0}, {3, 0}},
               {{16 - AWeather, 0}, {76, 0}, {41, 0}, {176, 0}}});
}

class YearTest : public YearPhaseTest {
 protected:
  void SetUp() override {
    YearPhaseTest::SetUp();
    Session.Config().AssignKey("PATH.1", Path("players"));
    Session.Config().AssignKey("PATH.2", Path("data"));
    Session.Config().AssignKey("CURSE.1", "Blight");
    Session.Config().AssignKey("CURSE.2", "Plague");
    Session.Config().AssignKey("CURSE.3", "Cowardice");
    Session.Config().AssignKey("RANK.3", "Emperor");
    NewRealm();
  }

  // A fresh visit with a new realm that has grain enough to feed everyone.
  void NewRealm() {
    Visit = TVisit();
    P = TVarkandPlayer();
    InitNewPlayer(P);
    P.Name = "Alric";
    P.Stats.Bushels = 30000;
    SavePlayer(PlayersDir(), P);
    Visit.Base = P;
    LastYear = {};
  }

  // Plays a year of this visit and keeps what the year drew and counted.
  void PlayYear() {
    LastYear = DoNewYear(
        Call(), TYearVisit{P, Visit.Base, kCaller, Visit.PlayCallCount, Visit.FightsCallCount,
                           Visit.LastWeather, Visit.RecentEvents, Visit.RoundOver, Visit.Quitting,
                           Visit.Rebuilt, [this] { return SaveRealm(); }});
  }

  // Saves the realm as a visit does: stamped, merged into its file.
  bool SaveRealm() {
    TPlayerRecord record{P, Visit.Base, Visit.Rebuilt};
    const TRecordResult result = SaveStamped(TRecordStore(PlayersDir()), record);
    EXPECT_TRUE(result.Ok()) << result.Message;
    P = record.P;
    Visit.Base = record.Base;
    Visit.Rebuilt = record.Rebuilt;
    return result.Ok();
  }

  std::string PlayersDir() { return Session.PlayersDir(); }

  TVarkandPlayer Saved() {
    TVarkandPlayer p;
    EXPECT_TRUE(ReadRecord(PlayersDir(), "Alric", p));
    return p;
  }

  // What the visit keeps between its years.
  struct TVisit {
    TVarkandPlayer Base;  // the realm as last loaded or saved
    int32_t PlayCallCount = 0;
    int32_t FightsCallCount = 0;
    int32_t LastWeather = 0;
    TEventHistory RecentEvents;
    bool RoundOver = false;
    bool Quitting = false;
    bool Rebuilt = false;
  };
  TVisit Visit;
  TYearState LastYear;

  std::string Play(const TDraws& ADraws, const std::string& AKeys) {
    Draws.Expect(ADraws);
    Io.Type(AKeys);
    PlayYear();
    Draws.VerifyAllUsed();
    EXPECT_TRUE(Io.Input.empty()) << "keys left unread";
    return Output();
  }

  // Plays a quiet year of weather 5 and returns what was shown between the
  // investment phase and the profit-and-loss report: the army's part.
  std::string ArmySection(const TDraws& ADraws, const std::string& AKeys) {
    const std::string out = Play(ADraws, AKeys);
    const std::string invested = "|07None.\r\n";
    const size_t from = out.find(invested);
    const size_t report = out.find(AnsiClrScr(), from);
    EXPECT_NE(std::string::npos, from);
    EXPECT_NE(std::string::npos, report);
    if (from == std::string::npos || report == std::string::npos) return out;
    return out.substr(from + invested.size(), report - from - invested.size());
  }
};

// Over as seen at login, or won by another caller since.
TEST_F(YearTest, RoundOverRefusesAndCountsNothing) {
  for (const bool wonSinceLogin : {false, true}) {
    SCOPED_TRACE(wonSinceLogin);
    NewRealm();
    if (wonSinceLogin) {
      WriteFile("data/Vrk.Over", "Bertha on Mar 14 2026 15:02\r\n");
    } else {
      Visit.RoundOver = true;
    }
    Draws.Expect({});
    PlayYear();
    EXPECT_EQ(
        "\r\n|0EThis round of Varkand is over. The game will reset at the next\r\n"
        "|0Emaintenance run. Try again afterward.|07\r\n",
        Output());
    EXPECT_TRUE(Visit.RoundOver);
    EXPECT_EQ(0, P.Stats.YearsPlayed);
    EXPECT_EQ(0, P.Stats.TurnsToday);
    EXPECT_EQ(0, Visit.PlayCallCount);
    EXPECT_TRUE(Saved().LastPlay.empty());  // never saved
  }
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
    P.Stats.MaintLevel = c.maint;
    P.Stats.MaxTurnsPerPlay = c.perPlay;
    P.Stats.MaxTurnsPerDay = c.perDay;
    Visit.PlayCallCount = c.callCount;
    P.Stats.TurnsToday = c.today;
    Draws.Expect({});
    PlayYear();
    EXPECT_EQ(c.shown, Output());
    EXPECT_EQ(c.callCount, Visit.PlayCallCount);
    EXPECT_EQ(c.today, P.Stats.TurnsToday);
    EXPECT_EQ(0, P.Stats.YearsPlayed);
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
    NewRealm();
    P.Stats.MaintLevel = c.maint;
    P.Stats.MaxTurnsPerPlay = c.perPlay;
    P.Stats.MaxTurnsPerDay = c.perDay;
    Visit.PlayCallCount = c.callCount;
    P.Stats.TurnsToday = c.today;
    Play(QuietYear({{8, 2}}, 5), kQuiet + "n ");
    EXPECT_EQ(c.callCount + 1, Visit.PlayCallCount);
    EXPECT_EQ(c.today + 1, P.Stats.TurnsToday);
    EXPECT_EQ(1, Saved().Stats.YearsPlayed);
  }
}

TEST_F(YearTest, OneTurnPerCallRefusesTheSecondYear) {
  P.Stats.MaxTurnsPerPlay = 1;
  Play(QuietYear({{8, 2}}, 5), kQuiet + "n ");
  Draws.Expect({});
  PlayYear();
  EXPECT_NE(std::string::npos, Output().find("|0F1|0D turns per call."));
  EXPECT_EQ(1, P.Stats.YearsPlayed);
  EXPECT_EQ(1, P.Stats.TurnsToday);
}

// The whole year in order, with the draws each phase makes: weather, event,
// land, grain, harvest, population, profit and loss. The weather reaches the
// harvest and the report; the population reaches the taxes.
TEST_F(YearTest, AYearRunsItsPhasesInOrder) {
  const TDraws weather = {{8, 2}};  // 5
  const TDraws event = {{27, kDiplomat - 1}};
  const TDraws land = {{31, 0}, {13, 0}};  // prices 19 and 11
  const TDraws grain = {{41, 0}, {24, 0}};
  const TDraws harvest = {{701, 700}};  // help: 5,000 + 1,000 x 5 + 800
  // 3% die naturally, (2 x 5,000) div 1,000 immigrate, 1% + 10 are born.
  const TDraws population = {{3, 2}, {3, 1}, {3, 0}};
  // Market factor (5 + 3) x 10, foundries, nobles 10 each, diplomats 100 each.
  const TDraws profit = {{11, 3}, {76, 0}, {41, 5}, {176, 25}};
  const std::string out =
      Play(Join({weather, event, land, grain, harvest, population, profit}), kQuiet + "n ");
  EXPECT_TRUE(TextInOrder(
      out,
      {Head(5), "|05An ad in Ye Olde Town Crier newspaper attracts a wandering diplomat.|07\r\n",
       "|0DYou have |0F5000|0D acres of land.|07", "|07No trade this year.\r\n",
       "|0DYou have |0F30000|0D bushels of grain.|07", "|07No trade this year.\r\n",
       "|0AThis year's harvest was |0F10800|0A bushels.|07\r\n",
       "|0EYour people require |0F20000|0E bushels.|07",
       "|0EYour army requires |0F600|0E bushels.|07", "|0A     -> |0EPopulation Report|0A <-|07",
       "|0EYour population Gained |0F16|0E people.|07\r\n", "  |0E--- Investment Options ---|07",
       "|07None.\r\n" + kOffer + "N\r\n" + AnsiClrScr(), " |07-> |03Profit & Loss Report|07 <-|07",
       "    |07Taxes          |02$|05       152\r\n",
       "|02Your Investments profited |0F2|02 dollars.|07\r\n"
       "|03You now have |0F5002|03 dollars.|07\r\n\r\n" +
           kPress}));
  EXPECT_EQ(out.size(), out.rfind(kPress) + kPress.size());
  EXPECT_EQ(5, LastYear.Weather);
  EXPECT_EQ(5, Visit.LastWeather);
  EXPECT_FALSE(Visit.Quitting);
  const TVarkandPlayer saved = Saved();
  EXPECT_EQ(1, saved.Stats.YearsPlayed);
  EXPECT_EQ(1, saved.Stats.TurnsToday);
  EXPECT_EQ(1016, saved.Stats.Serfs);
  EXPECT_EQ(20200, saved.Stats.Bushels);
  EXPECT_EQ(1, saved.Stats.Diplomats);
  EXPECT_EQ(5002, saved.Stats.Money);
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
    SCOPED_TRACE(c.acres);
    NewRealm();
    P.Stats.Acres = c.acres;
    Visit.LastWeather = c.last;
    EXPECT_EQ(
        0u,
        Play(QuietYear(c.draws, c.weather, c.acres < 6000), kQuiet + "n ").find(Head(c.weather)));
    EXPECT_EQ(c.weather, Visit.LastWeather);
    EXPECT_EQ(c.weather, LastYear.Weather);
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
    NewRealm();
    P.Stats.YearsPlayed = c.yearsBefore;
    P.Stats.Acres = 7777;
    P.FirstPlay = "Jan 01";
    const TDraws before = Join({{{8, 2}}, c.ageDraw});
    const std::string out =
        c.dies ? Play(before, " ") : Play(QuietYear(before, 5, false), kQuiet + "n ");
    EXPECT_EQ(1, Visit.PlayCallCount);
    if (c.dies) {
      EXPECT_EQ(Head(5) + "\r\n|0C                     ** Your Varkand has fallen! **|07\r\n" +
                    "|03      After " + std::to_string(c.yearsBefore + 1) +
                    " years of rule, you died of old age.|07\r\n\r\n" + kPress,
                out);
      const TVarkandPlayer saved = Saved();
      EXPECT_EQ(5000, saved.Stats.Acres);
      EXPECT_EQ(0, saved.Stats.YearsPlayed);
      EXPECT_EQ("Mar 14", saved.FirstPlay);
      EXPECT_EQ("Alric", P.Name);
    } else {
      EXPECT_EQ(c.yearsBefore + 1, P.Stats.YearsPlayed);
      EXPECT_EQ(7777, P.Stats.Acres);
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
    NewRealm();
    P.Stats.Soldiers = c.soldiers;
    P.Stats.FightsPerDay = c.perDay;
    P.Stats.FightsToday = c.fightsToday;
    P.Stats.FightsPerPlay = c.perPlay;
    Visit.FightsCallCount = c.callFights;
    P.Stats.Curses = c.curses;
    EXPECT_EQ(c.shown, ArmySection(QuietYear({{8, 2}}, 5), kQuiet + c.keys + " "));
    EXPECT_EQ(c.cursesAfter, P.Stats.Curses);
    EXPECT_EQ(c.cursesAfter, Saved().Stats.Curses);
    EXPECT_FALSE(LastYear.CombatHappened);
  }
}

TEST_F(YearTest, AcceptedAttackPausesAfterTheBattleMenu) {
  const std::string shown = ArmySection(QuietYear({{8, 2}}, 5), kQuiet + "y  ");
  EXPECT_EQ(0u, shown.find(kOffer + "Y\r\n"));
  const std::string end = "\r\n" + kPress;
  EXPECT_EQ(shown.size() - end.size(), shown.rfind(end));
  // There is no other ruler to attack: nothing was fought.
  EXPECT_EQ(0, Visit.FightsCallCount);
  EXPECT_EQ(0, P.Stats.FightsToday);
  EXPECT_FALSE(LastYear.CombatHappened);
}

// The soldiers who starve, by feeding or in a revolt, leave the army in the
// population report and keep it from attacking when more than a quarter of
// what is left starved.
TEST_F(YearTest, StarvedSoldiersReachThePopulationAndTheOffer) {
  // No help for a harvest that nobody needs; immigrants to a realm under 1,000 serfs.
  const TDraws revoltDraws = Join({{{8, 2}, {27, kDiplomat - 1}},
                                   {{31, 30}, {13, 0}, {41, 0}, {24, 0}},
                                   {{3, 0}, {36, 0}, {3, 0}},
                                   {{11, 0}, {76, 0}, {41, 0}, {176, 0}}});
  struct {
    const char* name;
    std::function<void(TVarkandStats&)> realm;
    TDraws draws;
    std::string keys;
    int64_t starved, soldiersAfter;
    bool offered;
  } cases[] = {
      // 100 soldiers need 3,000 bushels; 2,400 starve 20, and 20 <= 80 div 4.
      {"a quarter of the rest", [](TVarkandStats& s) { s.Soldiers = 100; }, QuietYear({{8, 2}}, 5),
       "\r\r\r2400\ry\rn ", 20, 80, true},
      {"more than a quarter", [](TVarkandStats& s) { s.Soldiers = 100; }, QuietYear({{8, 2}}, 5),
       "\r\r\r2370\ry\r ", 21, 79, false},
      // No grain at all: the revolt starves half the army and nobody is asked to feed.
      {"revolt",
       [](TVarkandStats& s) {
         s.Soldiers = 100;
         s.Acres = s.Serfs = s.Bushels = 0;
       },
       revoltDraws, "\r\r\r ", 50, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewRealm();
    c.realm(P.Stats);
    const std::string out = Play(c.draws, c.keys);
    EXPECT_TRUE(TextInOrder(
        out, {"     |07     " + std::to_string(c.starved) + "|0D soldiers starved.|07\r\n"}));
    EXPECT_EQ(c.starved, LastYear.ArmyStarved);
    EXPECT_EQ(c.soldiersAfter, P.Stats.Soldiers);
    EXPECT_EQ(c.offered, out.find(kOffer) != std::string::npos);
    EXPECT_EQ(c.starved == 50, out.find("Give them how much") == std::string::npos);
  }
}

// Each kind of curse loses one year in the phase where it acts, and only there.
TEST_F(YearTest, CursesCountDownInTheirPhase) {
  struct {
    int64_t curses;
    TDraws extra;  // the sickness draws the share of the serfs it kills
    int64_t after;
    std::vector<std::string> shown;
  } cases[] = {
      {12, {}, 11, {"|0CThe harvest is low due to the Blight.|07"}},
      {11, {}, 0, {"|0CThe harvest is low due to the Blight.|07", "The Blight has been lifted."}},
      {22, {{16, 0}}, 21, {"|06 people died from Plague.|07"}},
      {21, {{16, 0}}, 0, {"|06 people died from Plague.|07", "The Plague has been lifted."}},
      {45, {}, 45, {}},  // a kind no phase knows stays as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.curses);
    NewRealm();
    P.Stats.Curses = c.curses;
    TDraws draws = QuietYear({{8, 2}}, 5);
    draws.insert(draws.begin() + 10, c.extra.begin(), c.extra.end());  // after the births
    const std::string out = Play(draws, kQuiet + "n ");
    EXPECT_TRUE(TextInOrder(out, c.shown));
    EXPECT_EQ(c.after, Saved().Stats.Curses);
  }
}

TEST_F(YearTest, WinningYearCrownsShowsTheBannerAndEndsTheCall) {
  TVarkandStats& s = P.Stats;
  s.Rank = 2;
  s.Nobles = 40;
  s.Palace = 10;
  s.Soldiers = 800;
  s.Acres = 100000;
  s.Serfs = 3000;
  s.Spies = 10;
  s.FightsWon = 1;
  s.Money = 1000000;
  const std::string out = Play(QuietYear({{6, 2}}, 5, false), kQuiet + "n  ");
  const std::string end =
      "\r\n|07You have been Crowned |09Emperor|07.|07\r\n\r\n" + kPress +
      "\r\n|07              CONGRATULATIONS!!!\r\n\r\n|03You have won the game!\r\n"
      "|06Your name has been added to the honorable list of Emperors.\r\n"
      "|07The Varkand game will be Reset tonight during Auto-Maintenance.\r\n\r\n" +
      kPress;
  EXPECT_EQ(out.size() - end.size(), out.rfind(end));
  EXPECT_TRUE(Visit.RoundOver);
  EXPECT_TRUE(Visit.Quitting);
  EXPECT_EQ(3, Saved().Stats.Rank);
  EXPECT_EQ("Alric on Mar 14\r\n", ReadFileBytes(Path("data/Vrk.Emperor")));
  EXPECT_EQ("Alric on Mar 14 2026 15:09\r\n", ReadFileBytes(Path("data/Vrk.Over")));

  Draws.Expect({});
  PlayYear();
  EXPECT_EQ(0u, Output().find("\r\n|0EThis round of Varkand is over."));
  EXPECT_EQ(1, P.Stats.YearsPlayed);
}

TEST_F(YearTest, CurseMessengerWritesABlankLineAndTheText) {
  CurseMsgWriter(Term)("|0BThe x has been lifted.|07");
  EXPECT_EQ("\r\n|0BThe x has been lifted.|07\r\n", Output());
}

// A caller who answers each question as it is asked: yes to "Are you sure?"
// (so a short feeding goes through), Return to everything else.
class TAnsweringCaller : public TTestTransport {
 public:
  void WaitForInput(int64_t) override {
    if (!Input.empty()) return;
    if (++Answers > 200) throw std::runtime_error("the year keeps asking");
    const bool sure = Output.find("Are you sure?", Seen) != std::string::npos;
    Seen = Output.size();
    Type(sure ? "y" : "\r");
  }

 private:
  int Answers = 0;
  size_t Seen = 0;
};

// Any 64-bit number a sysop can put into a record, under several kinds of
// luck: a whole year ends without a crash and the record is saved.
TEST_F(YearTest, ExtremeRecordsNeverCrashAYear) {
  const std::vector<std::function<int64_t(int64_t)>> lucks = {
      [](int64_t) { return int64_t{0}; },
      [](int64_t n) { return n - 1; },
      [](int64_t n) { return n / 2; },
  };
  for (const auto& luck : lucks) {
    for (int64_t v : {INT64_MIN, INT64_MIN + 1, int64_t{-1}, int64_t{0}, int64_t{1}, INT64_MAX}) {
      SCOPED_TRACE(v);
      TAnsweringCaller caller;
      Door().SetTransport(&caller);
      SetRandomSource(luck);
      NewRealm();
      for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
        SetStatByIndex(P.Stats, i, v);
      }
      P.Stats.MaintLevel = 2;
      PlayYear();
      EXPECT_EQ("Alric", Saved().Name);
      Door().SetTransport(&Io);
    }
  }
}

}  // namespace
