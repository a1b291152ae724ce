/*
 * Runs every random event and the serf market through the year-phase fixture with scripted draws
 * and typed keys, then checks the screen text and the realm's stats. Trigger puts the event choice
 * in front of an event's own draws, runs TriggerRandomEvent and returns the output, which Output
 * drains. History holds the recently drawn events, so each case resets it along with the player. A
 * case gives its start as Base plus a change and its end as that start plus another change, and
 * the two records are compared through BuildStatsLine.
 */
#include "year/events.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "doorkit/door.h"
#include "platform/random.h"
#include "rules/session.h"
#include "year/year_fixture.h"

namespace {

using TStatsFn = std::function<void(TVarkandStats&)>;

class EventsTest : public YearPhaseTest {
 protected:
  // Each test starts with no events remembered.
  void SetUp() override {
    YearPhaseTest::SetUp();
    History = {};
  }

  TEventHistory History;

  // Runs event ANumber through the trigger: the choice draw, then ADraws.
  std::string Trigger(int32_t ANumber, TDraws ADraws) {
    // The choice draw has bound 27, one per event, and result ANumber - 1, so event 1 is result 0.
    ADraws.insert(ADraws.begin(), {27, ANumber - 1});
    Draws.Expect(ADraws);
    TriggerRandomEvent(Call(), P, History);
    // Any scripted draw left unused fails the test here.
    Draws.VerifyAllUsed();
    return Output();
  }
};

TVarkandStats Base() {
  TVarkandStats s;
  s.Acres = 20000;
  s.Serfs = 3000;
  s.Bushels = 5000;
  s.Money = 10000;
  s.Soldiers = 200;
  s.Nobles = 20;
  s.Palace = 9;
  s.Shipyards = 10;
  return s;
}

// Disaster draws with the default Kill1..3 of 37, 77 and 27.
const TDraws LEAST_DEATHS = {{34, 0}, {74, 0}, {24, 0}};
// At r = 0 each group loses 4 percent: 120 of 3000 serfs, 8 of 200 soldiers and none of 20 nobles.
// At the top, r = 33, 73 and 23, losses are 37, 77 and 27 percent: 1110 serfs, 154 soldiers and 5
// nobles.
const TDraws MOST_DEATHS = {{34, 33}, {74, 73}, {24, 23}};

struct TEventCase {
  int32_t Number;
  const char* Name;
  TStatsFn Start;
  TDraws Draws;  // after the choice draw
  // Keys typed before the event, read only when the slave trader asks.
  std::string Keys;
  std::string Shown;  // "" when the event must write nothing
  TStatsFn Change;    // the start turned into the expected end
};

// Leaves the stats as they are, for cases with no start change or no expected change.
void Same(TVarkandStats&) {}

TEST_F(EventsTest, EveryEventChangesTheRealmAndTellsIt) {
  // Shown is searched for as a substring, so several cases check only the line that carries a
  // figure; the stats comparison still catches every other change, such as the soldiers lost to
  // the black death, whose line is not checked.
  const TEventCase cases[] = {
      {1,
       "rats",
       Same,
       {{3, 1}},
       "",
       "|07Rats eat |0F1000|07 bushels of grain!\r\n",
       [](TVarkandStats& s) { s.Bushels = 4000; }},
      {1, "rats on no grain", [](TVarkandStats& s) { s.Bushels = 0; }, {}, "", "", Same},
      {1,
       "rats on 3 bushels eat nothing",
       [](TVarkandStats& s) { s.Bushels = 3; },
       {{3, 2}},
       "",
       "",
       Same},
      {2,
       "queen",
       Same,
       {},
       "",
       "|02You find out that the queen has been cheating on you.  Outraged, you behead\r\n"
       "|02her and her lover.  Unfortunately, her lover was one of your nobles.\r\n"
       "|07Within a week, you have found a new queen.  (Actually you were already\r\n"
       "|07having an affair with her for the last 6 months.)\r\n",
       [](TVarkandStats& s) { s.Nobles = 19; }},
      {2, "queen without nobles", [](TVarkandStats& s) { s.Nobles = 0; }, {}, "", "", Same},
      {3,
       "wizard",
       Same,
       {{7, 6}},
       "",
       "|05Your wizard gives you a few good spells at the jousting match.  Your\r\n"
       "|05gambling nature and winning matches brought |0F10|05 new nobles to your Varkand.\r\n",
       [](TVarkandStats& s) { s.Nobles = 30; }},
      {4,
       "oxen",
       Same,
       {{601, 600}},
       "",
       "|06production by |0F700|06 bushels of grain.\r\n",
       [](TVarkandStats& s) { s.Bushels = 5700; }},
      {5,
       "dance of rain",
       Same,
       {{151, 0}},
       "",
       "|06and increase the population by |0F50|06 serfs.\r\n",
       [](TVarkandStats& s) { s.Serfs = 3050; }},
      {6,
       "dragon",
       Same,
       {},
       "",
       "|03A dragon flys down from the mountains and eats |0F10|03 soldiers.\r\n",
       [](TVarkandStats& s) { s.Soldiers = 190; }},
      {6,
       "dragon eats at least one",
       [](TVarkandStats& s) { s.Soldiers = 5; },
       {},
       "",
       "eats |0F1|03 soldiers.",
       [](TVarkandStats& s) { s.Soldiers = 4; }},
      {7,
       "cursed chest",
       [](TVarkandStats& s) { s.Serfs = 4; },
       {{8, 7}},
       "",
       "|0CA |0BTreasure Chest|0C was found within your Varkand!\r\n"
       "|0EYou open it up and find a note inside.\r\n"
       "|07The note reads|0A Curse Be Thee Who Open The Sacred Chest Of Domas.\r\n"
       "|0EWithin 2 weeks time, all |0F10|0E people who had found the Chest died.\r\n",
       [](TVarkandStats& s) { s.Serfs = 0; }},
      {8,
       "gold chest",
       Same,
       {{701, 700}},
       "",
       "|05You open it up and find |0F1500|05 dollars worth of |03GOLD|05 coins!\r\n",
       [](TVarkandStats& s) { s.Money = 11500; }},
      {9, "mount shadow", Same, LEAST_DEATHS, "",
       "|02 Mount Shadow Erupts!|07\r\n\r\n"
       "     |07    120|05 serfs were killed.|07\r\n"
       "     |07      8|05 soldiers were killed.|07\r\n"
       " |0710%|05 of your palace was destroyed.|07\r\n",
       [](TVarkandStats& s) {
         // Mount Shadow at r = 0: 4 percent of serfs and soldiers die, no nobles line appears, and
         // the palace drops from 9 to 8.
         s.Serfs = 2880;
         s.Soldiers = 192;
         s.Palace = 8;
       }},
      {9,
       "mount shadow only ashes",
       [](TVarkandStats& s) {
         // From this start the eruption makes no disaster draw and kills nobody; only the ash line
         // is written.
         s.Serfs = 2000;
         s.Palace = 8;
       },
       {},
       "",
       "|02 Mount Shadow Erupts!|07\r\n"
       "|03It covered your Varkand with ashes, luckily no deaths occurred!|07\r\n",
       Same},
      {10,
       "fire",
       Same,
       {{6, 5}},
       "",
       "|06A |01FIRE|06 breaks out in your Varkand!|03\r\n|032000 acres are TOASTED!!|07\r\n",
       [](TVarkandStats& s) { s.Acres = 18000; }},
      {10,
       "fire on a large realm",
       [](TVarkandStats& s) { s.Acres = 50000; },
       {{11, 10}},
       "",
       "|0310000 acres are TOASTED!!|07",
       [](TVarkandStats& s) { s.Acres = 40000; }},
      {10,
       "royal gift instead of fire",
       [](TVarkandStats& s) { s.Acres = 9999; },
       {},
       "",
       "|07King |0EZanth Orrel|07 visits your Varkand!  |03He generously gives you 500 acres of "
       "land!|07\r\n",
       [](TVarkandStats& s) { s.Acres = 10499; }},
      {11, "earthquake", Same, MOST_DEATHS, "",
       "|04An |02EARTHQUAKE |04hits your nation!|07\r\n\r\n"
       "     |07   1110|05 serfs were killed.|07\r\n"
       "     |07    154|05 soldiers were killed.|07\r\n"
       "     |07      5|05 nobles were killed.|07\r\n"
       " |0710%|05 of your palace was destroyed!|07\r\n",
       [](TVarkandStats& s) {
         // Earthquake at the highest draws: 37, 77 and 27 percent, and 20 nobles times 27 percent
         // is 5.4, which gives 5.
         s.Serfs = 1890;
         s.Soldiers = 46;
         s.Nobles = 15;
         s.Palace = 8;
       }},
      {12,
       "beheaded trader",
       Same,
       {{101, 100}},
       "",
       "|02A local Slave Trader was beheaded for upsetting the King.\r\n"
       "|03The King divided his serfs up, You received |0F175|03 of them.\r\n",
       [](TVarkandStats& s) { s.Serfs = 3175; }},
      {13,
       "emperor's will",
       Same,
       {},
       "",
       "|02A Fellow Emperor has bit the big one.\r\n|03In his will he left you 10 Mills.|07\r\n",
       [](TVarkandStats& s) { s.Mills = 10; }},
      {14, "black death", Same, LEAST_DEATHS, "",
       "|07P L A G U E !\r\n|04Black Death has struck your varkand!|05\r\n\r\n"
       "     |07    120|05 serfs were killed.|07\r\n",
       [](TVarkandStats& s) {
         // Only the serfs line is checked in the text, but soldiers fall as well, just as with
         // Mount Shadow.
         s.Serfs = 2880;
         s.Soldiers = 192;
       }},
      {15, "tidal wave", Same,
       [] {
         TDraws d = LEAST_DEATHS;
         d.push_back({3, 2});
         return d;
       }(),
       "",
       "|06TIDAL WAVE!!\r\n|03Your varkand is Not known for good swimmers!|07\r\n\r\n"
       "     |07    120|05 serfs were killed.|07\r\n"
       "     |07      8|05 soldiers were killed.|07\r\n"
       "     |073|05 shipyards were flooded!|07\r\n",
       [](TVarkandStats& s) {
         // The extra draw (3, 2) floods 3 of the 10 shipyards.
         s.Serfs = 2880;
         s.Soldiers = 192;
         s.Shipyards = 7;
       }},
      {16,
       "noble spy",
       Same,
       {},
       "",
       "|07One of your nobles is found to be a spy, You quickly execute him!|07\r\n",
       [](TVarkandStats& s) { s.Nobles = 19; }},
      {16,
       "visiting noble",
       [](TVarkandStats& s) { s.Nobles = 15; },
       {},
       "",
       "|07A visiting noble joins your Varkand!|07\r\n",
       [](TVarkandStats& s) { s.Nobles = 16; }},
      {17,
       "rotting chest with gold",
       Same,
       {{9, 8}},
       "",
       "|07On the way home from a hunting trip, you find a rotting wooden chest.\r\n"
       "|07Since your hunting didn't go well, you decide to see what's in the chest.\r\n"
       "|07You open it to find |0E900 dollars in gold.|07\r\n",
       [](TVarkandStats& s) { s.Money = 10900; }},
      {17,
       "rotting chest with a deed",
       Same,
       {{9, 0}},
       "",
       "|07You open it to find |0Aa deed to 750 acres of land.|07\r\n",
       [](TVarkandStats& s) { s.Acres = 20750; }},
      {18,
       "ogre",
       [](TVarkandStats& s) { s.Serfs = 20; },
       {{21, 20}},
       "",
       "|02An ogre from the mountains came down and wreaked havoc in your town.\r\n"
       "|0220 people were eaten.|07\r\n",
       [](TVarkandStats& s) { s.Serfs = 0; }},
      {19,
       "locusts",
       [](TVarkandStats& s) { s.Bushels = 150; },
       {{601, 600}},
       "",
       "|06A swarm of locusts cut a huge swath through your grain fields destroying\r\n"
       "|06150 bushels of grain.|07\r\n",
       [](TVarkandStats& s) { s.Bushels = 0; }},
      {19, "locusts on no grain", [](TVarkandStats& s) { s.Bushels = 0; }, {}, "", "", Same},
      {20,
       "priests",
       Same,
       {{16, 15}},
       "",
       "|04Love-starved priests have broken their vows of celibacy and run off\r\n"
       "|04with |0F20|04 maidens.|07\r\n",
       [](TVarkandStats& s) { s.Serfs = 2980; }},
      {21,
       "trolls",
       Same,
       {},
       "",
       "|03A fearsome band of axe-wielding trolls stole |0F500|03 bushels of grain.|07\r\n",
       [](TVarkandStats& s) { s.Bushels = 4500; }},
      {21, "trolls on 9 bushels", [](TVarkandStats& s) { s.Bushels = 9; }, {}, "", "", Same},
      {22,
       "magic beans, even when broke",
       [](TVarkandStats& s) { s.Money = 0; },
       {{3, 1}},
       "",
       "|07In a brief moment of idiocy, you pay $100 for some \"magic\" beans.\r\n"
       "|07Instead of planting them, you smoke them |07killing off a few brain cells.\r\n",
       [](TVarkandStats& s) { s.Money = -100; }},
      {23,
       "robbers",
       [](TVarkandStats& s) { s.Money = 250; },
       {{201, 200}},
       "",
       "|03A band of hungry robbers relieve you of |0F250|03 dollars in gold and\r\n"
       "|03a couple of left-over chicken legs.|07\r\n",
       [](TVarkandStats& s) { s.Money = 0; }},
      {23,
       "robbers find no money",
       [](TVarkandStats& s) { s.Money = 0; },
       {{201, 0}},
       "",
       "",
       Same},
      {24,
       "diplomat",
       Same,
       {},
       "",
       "|05An ad in Ye Olde Town Crier newspaper attracts a wandering diplomat.|07\r\n",
       [](TVarkandStats& s) { s.Diplomats = 1; }},
      {25,
       "yellow fever",
       Same,
       {{31, 30}},
       "",
       "|03Yellow |02fever has struck your Varkand!|07\r\n|07450 serfs became ill and died.\r\n",
       [](TVarkandStats& s) { s.Serfs = 2550; }},
      {25,
       "yellow fever spares 2986 serfs",
       [](TVarkandStats& s) { s.Serfs = 2986; },
       {},
       "",
       "",
       Same},
      {26,
       "slave trader",
       Same,
       {{7, 0}, {4, 0}},
       "b100\r",
       "|07This purchase cost |0F900|07 dollars.|07\r\n|06You now have |0F3100|06 serfs.|07\r\n",
       [](TVarkandStats& s) {
         // In a realm of 3000 serfs the first draw (7, 0) puts his price at 9 a serf, so 100 cost
         // 900. The second draw (4, 0) sets what he would pay, and it is made even though nothing
         // is sold.
         s.Money = 9100;
         s.Serfs = 3100;
       }},
      {27,
       "barbarians",
       [](TVarkandStats& s) { s.Soldiers = 14; },
       {{21, 20}},
       "",
       "|07Barbarians capture |0F7000|07 acres of your land.\r\n"
       "|02Your Nobles suggest that an active army would have prevented this!|07\r\n",
       [](TVarkandStats& s) { s.Acres = 13000; }},
      {27,
       "an active army meets the slave trader",
       [](TVarkandStats& s) { s.Soldiers = 15; },
       {{7, 0}, {4, 0}},
       "\r",
       "|06The Slave trader comes to your Varkand.|07",
       Same},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Number) + " " + c.Name);
    // Both the history and the whole player are reset, so no case depends on the one before.
    History = {};
    P = {};
    P.Stats = Base();
    c.Start(P.Stats);
    TVarkandStats expected = P.Stats;
    c.Change(expected);
    // Keys are queued before the trigger; only the trader's cases read them.
    Io.Type(c.Keys);
    std::string out = Trigger(c.Number, c.Draws);
    // An empty Shown demands no output at all, as for rats on no grain, which also draws nothing.
    if (c.Shown.empty()) {
      EXPECT_EQ("", out);
    } else {
      EXPECT_NE(std::string::npos, out.find(c.Shown)) << out;
    }
    // The expected and actual end records are compared as their rendered stats lines, so every
    // field that line shows must match.
    EXPECT_EQ(BuildStatsLine(expected), BuildStatsLine(P.Stats));
  }
}

// History keeps the last two events. A drawn event that is among them is drawn again, up to ten
// times, and the tenth draw stands even if it repeats.
TEST_F(EventsTest, ChoiceAvoidsTheLastTwoEvents) {
  P.Stats = Base();
  // 13 and 24 change a counter without drawing, which shows which one ran.
  Trigger(13, {});
  // Result 12 (event 13) is refused and result 23 runs event 24, adding a diplomat.
  Draws.Expect({{27, 12}, {27, 23}});  // 13 again is refused
  TriggerRandomEvent(Call(), P, History);
  Draws.VerifyAllUsed();
  EXPECT_EQ(10, P.Stats.Mills);
  EXPECT_EQ(1, P.Stats.Diplomats);
  // Both 13 (two years back) and 24 (last year) are refused.
  Draws.Expect({{27, 12}, {27, 23}, {27, 15}});
  // Results 12 and 23 are both refused, and 15 runs event 16, the noble spy, so nobles fall from
  // 20 to 19.
  TriggerRandomEvent(Call(), P, History);
  Draws.VerifyAllUsed();
  EXPECT_EQ(10, P.Stats.Mills);
  EXPECT_EQ(1, P.Stats.Diplomats);
  EXPECT_EQ(19, P.Stats.Nobles);
  // Ten draws that all hit the last two: the tenth stands.
  TDraws ten;
  // Results 15 and 23 are events 16 and 24, the last two. The tenth result is 23, so event 24 runs
  // again.
  for (int i = 0; i < 10; ++i) ten.push_back({27, i % 2 == 0 ? 15 : 23});
  Draws.Expect(ten);
  TriggerRandomEvent(Call(), P, History);
  Draws.VerifyAllUsed();
  EXPECT_EQ(2, P.Stats.Diplomats);
  // Event 13 is free again: the last two are now 16 and 24.
  Draws.Expect({{27, 12}});
  TriggerRandomEvent(Call(), P, History);
  Draws.VerifyAllUsed();
  EXPECT_EQ(20, P.Stats.Mills);
  // A fresh table forgets the events drawn.
  History = {};
  Trigger(13, {});
  EXPECT_EQ(30, P.Stats.Mills);
  // EventCount matches the choice bound of 27.
  EXPECT_EQ(27, EventCount());
}

// Keys in order: x, an unknown key, brings the help line. b with an empty count buys nothing. b600
// is cut to 500, and 500 × 8 = 4000 exceeds the 1000 dollars. s5000 exceeds the 1000 serfs. s600
// is cut to 500 and sells at 5 for 2500. The market keeps asking after each refusal.
TEST_F(EventsTest, SerfMarketHaggling) {
  P.Stats.Serfs = 1000;
  P.Stats.Money = 1000;
  // Small realm: he charges 8 and pays 5.
  Draws.Expect({{4, 3}, {3, 2}});
  Io.Type(
      "x"
      "b\r"
      "b600\r"
      "s5000\r"
      "s600\r");
  RunSlaveTrader(Call(), P);
  std::string out = Output();
  const char* shown[] = {
      "\r\n|06The Slave trader comes to your Varkand.|07\r\n"
      "\r\n|03You currently have |0F1000|03 serfs.|07\r\n"
      "|0CDo you want to |07(|0EB|07)|0Cuy or |07(|0ES|07)|0Cell |07(|0EReturn|07=|0ENo|07)|0C: "
      "|0FX\r\n|07(B to buy, S to sell, Return to skip.)|07\r\n",
      "|0FB\r\n|0CHe will sell you up to |0F500|0C serfs for |0F8|0C dollars each.|07\r\n"
      "|07You have |0F1000|07 dollars. Buy how many? |0F",
      "\r\n|07No purchase made.|07\r\n",
      "|0CHe will only sell you 500!|07\r\n|03You don't have enough Money!|07\r\n",
      "|0CHe will buy up to |0F500|0C of your serfs for |0F5|0C dollars each.|07\r\n"
      "|07You have |0F1000|07 serfs. Sell how many? |0F",
      "\r\n|03You don't have that many Serfs!|07\r\n",
      "\r\n|0CHe will only buy 500!|07\r\n"
      "|07|0F2500|07 dollars were made from this sale.|07\r\n"
      "|06You now have |0F500|06 serfs.|07\r\n",
  };
  for (const char* s : shown) EXPECT_NE(std::string::npos, out.find(s)) << s << "\n" << out;
  EXPECT_EQ(500, P.Stats.Serfs);
  // Money ends at 1000 + 2500 = 3500, since the refused purchase cost nothing.
  EXPECT_EQ(3500, P.Stats.Money);
}

TEST_F(EventsTest, SerfMarketBuysAtMost500AndCanBeSkipped) {
  P.Stats.Serfs = 2501;  // large realm: he charges 9 to 15 and pays 1 to 4
  P.Stats.Money = 10000;
  // (7, 6) puts his price at the top of 9 to 15, so 500 serfs cost 7500 and 2500 of the 10000
  // dollars remain.
  Draws.Expect({{7, 6}, {4, 3}});
  Io.Type("b600\r");
  RunSlaveTrader(Call(), P);
  std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("|0CHe will only sell you 500!|07\r\n"
                                        "|07This purchase cost |0F7500|07 dollars.|07\r\n"
                                        "|06You now have |0F3001|06 serfs.|07\r\n"))
      << out;
  EXPECT_EQ(2500, P.Stats.Money);

  // (A zero byte on the console announces a special key, so no key reads as 0 here.)
  for (const std::string& key : std::vector<std::string>{"\r", "\n", "n", "N"}) {
    Draws.Expect({{4, 0}, {3, 0}});
    P.Stats.Serfs = 10;
    Io.Type(key);
    RunSlaveTrader(Call(), P);
    out = Output();
    EXPECT_NE(std::string::npos, out.find("\r\n|07No trade this time.|07\r\n")) << out;
    EXPECT_EQ(std::string::npos, out.find("You now have")) << out;
    EXPECT_EQ(10, P.Stats.Serfs);
  }
}

// Every stats field is set to the lowest value, the highest value or -1 for each event; the test
// passes when every call returns, and it checks no result.
TEST_F(EventsTest, ExtremeRecordsNeverCrash) {
  const int64_t extremes[] = {std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max(), -1};
  for (int64_t v : extremes) {
    for (int32_t number = 1; number <= 27; ++number) {
      SCOPED_TRACE(std::to_string(v) + " event " + std::to_string(number));
      P.Stats = {v, v, v, v, v, v, v, v, v, v, v, v, v, v};
      History = {};
      // The event chosen, then every other draw at its highest.
      SetRandomSource([number](int64_t n) { return n == 27 ? number - 1 : n - 1; });
      // Huge buy and sell counts and then Return answer the trader if he comes; other events leave
      // the keys unread.
      Io.Type("b999999999999\rs999999999999\r\r");
      TriggerRandomEvent(Call(), P, History);
      // Unread keys are dropped and the output drained, so the next run starts with neither.
      Io.Input.clear();
      Output();
    }
  }
}

}  // namespace
