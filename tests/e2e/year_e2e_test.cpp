// Years of a realm played by a caller over a real socket, through the built door.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/realm_visit.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "year/text_in_order.h"
#include "year/weather_texts.h"
#include "support/records.h"

namespace {

using TClock = std::chrono::steady_clock;

// Points ANode's configuration at AGame's directories, so that both doors
// are nodes of one game, where reaching rank 3 wins the round.
void JoinGame(TDoorHarness& ANode, const TDoorHarness& AGame) {
  std::string paths = "RESET=1\n";
  const char* const dirs[] = {"players/", "data/", "messages/", "", "mail/", "screens/"};
  for (int i = 0; i < 6; ++i) {
    if (*dirs[i] != 0) paths += "PATH." + std::to_string(i + 1) + "=" + AGame.Path(dirs[i]) + "\n";
  }
  ANode.WriteConfig(paths);
}

// Every part of a played year shows, in order, whatever event came.
void ExpectAWholeYear(const std::string& AYear) {
  int weathers = 0;
  for (const char* w : kWeatherTexts) weathers += AYear.find(w) != std::string::npos;
  EXPECT_EQ(1, weathers) << AYear;
  const bool revolt = AYear.find("Your starving varkand revolts!") != std::string::npos;
  std::vector<std::string> parts = {
      "It is a NEW Year!", "acres of land.",  "Do you want to ",     "No trade this year.",
      "bushels of grain.", "Do you want to ", "No trade this year.", "This year's harvest was "};
  if (!revolt) parts.insert(parts.end(), {"Your people require ", "Your army requires "});
  parts.insert(parts.end(),
               {"Population Report", "people immigrated.", "Your new population is ",
                "--- Investment Options ---", "Which investment", "None.", "Profit & Loss Report",
                "Receivables", "Payables", "You now have ", " dollars.", kMenuPrompt});
  EXPECT_TRUE(TextInOrder(AYear, parts));
}

TEST(YearEndToEnd, ThreeYearsAnsweringTheDefaults) {
  TDoorHarness door(VARKAND_BINARY);
  LogIn(door);
  for (int year = 1; year <= 3; ++year) {
    SCOPED_TRACE(year);
    ExpectAWholeYear(PlayUntil(door, "C"));
  }
  QuitAndEnd(door);
  const TVarkandPlayer saved = SavedRealm(door);
  EXPECT_EQ(3, saved.Stats.YearsPlayed);
  EXPECT_EQ(3, saved.Stats.TurnsToday);
}

TEST(YearEndToEnd, TurnLimits) {
  const std::string perCall =
      "You have reached your maximum of 1 turns per call.\r\n"
      "Please log off and call back to continue.";
  const std::string roundOver =
      "This round of Varkand is over. The game will reset at the next\r\n"
      "maintenance run. Try again afterward.";
  struct {
    const char* name;
    int64_t maint;
    bool over;
    std::string second;  // what the second C shows
    int64_t years;
  } cases[] = {
      {"one turn per call", 0, false, perCall, 1},
      {"a sysop is never refused", 2, false, "It is a NEW Year!", 2},
      {"the round is over", 0, true, roundOver, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDoorHarness door(VARKAND_BINARY);
    WriteRealm(door, [&](TVarkandStats& s) {
      s.MaintLevel = c.maint;
      s.MaxTurnsPerPlay = 1;
      s.MaxTurnsPerDay = 1;
    });
    if (c.over) door.WriteFile("data/Vrk.Over", "Alric on Mar 14 2026 15:09\r\n");
    const std::string login = LogIn(door);
    EXPECT_EQ(c.over,
              login.find("This round of Varkand is over. A new round starts") != std::string::npos);
    const std::string first = PlayUntil(door, "C");
    if (c.over) {
      EXPECT_NE(std::string::npos, first.find(roundOver)) << first;
    } else {
      ExpectAWholeYear(first);
    }
    const std::string second = PlayUntil(door, "C");
    EXPECT_NE(std::string::npos, second.find(c.second)) << second;
    QuitAndEnd(door);
    EXPECT_EQ(c.years, SavedRealm(door).Stats.YearsPlayed);
    EXPECT_EQ(c.years, SavedRealm(door).Stats.TurnsToday);
  }
}

// True when AText is one line "<name> on <date>" whose date has the shape of
// AShape, where 'A' stands for a letter and '9' for a digit.
bool IsLogLine(const std::string& AText, const std::string& AShape) {
  const std::string head = kCaller + " on ";
  if (AText.size() != head.size() + AShape.size() + 2 || AText.compare(0, head.size(), head) != 0 ||
      AText.compare(AText.size() - 2, 2, "\r\n") != 0) {
    return false;
  }
  for (size_t i = 0; i < AShape.size(); ++i) {
    const unsigned char c = AText[head.size() + i];
    const bool fits = AShape[i] == 'A'   ? std::isalpha(c) != 0
                      : AShape[i] == '9' ? std::isdigit(c) != 0
                                         : c == static_cast<unsigned char>(AShape[i]);
    if (!fits) return false;
  }
  return true;
}

TEST(YearEndToEnd, WinningTheRound) {
  TDoorHarness door(VARKAND_BINARY);
  door.WriteConfig("RESET=1\n");
  WriteRealm(door, EmperorReady);
  LogIn(door);
  const std::string won =
      PlayUntil(door, "C", "The Varkand game will be Reset tonight during Auto-Maintenance.");
  EXPECT_TRUE(
      TextInOrder(won, {"It is a NEW Year!", "Profit & Loss Report", "You have been Crowned ",
                        "CONGRATULATIONS!!!", "You have won the game!"}));
  door.Send("\r");
  EXPECT_EQ(0, door.WaitExit()) << "the call ends after the banner";
  EXPECT_EQ(3, SavedRealm(door).Stats.Rank);
  EXPECT_TRUE(IsLogLine(ReadFileBytes(door.Path("data/Vrk.Emperor")), "AAA 99"));
  EXPECT_TRUE(IsLogLine(ReadFileBytes(door.Path("data/Vrk.Over")), "AAA 99 9999 99:99"));

  // The next call, of any caller, finds the round over.
  TDoorHarness next(VARKAND_BINARY);
  for (const char* dir : {"players", "data"}) {
    std::filesystem::copy(door.Path(dir), next.Path(dir),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_NE(std::string::npos,
            LogIn(next).find("This round of Varkand is over. A new round starts after the next"));
  QuitAndEnd(next);
}

// A caller who hangs up in the middle of a year has still used it up.
TEST(YearEndToEnd, HangingUpMidYearStillCountsTheYear) {
  TDoorHarness door(VARKAND_BINARY);
  WriteRealm(door, [](TVarkandStats& s) { s.YearsPlayed = 7; });
  LogIn(door);
  PlayUntil(door, "C", "Which investment");
  door.Close();
  EXPECT_NE(-1, door.WaitExit());
  const TVarkandPlayer saved = SavedRealm(door);
  EXPECT_EQ(8, saved.Stats.YearsPlayed);
  EXPECT_EQ(1, saved.Stats.TurnsToday);  // the login began a new day
}

const std::string kWinner = "Rival";
const std::string kYearRefused =
    "This round of Varkand is over. The game will reset at the next\r\n"
    "maintenance run. Try again afterward.";

// Two callers online at once; the rival wins the round while the caller is
// still at the menu, and the caller's next year is refused.
TEST(YearEndToEnd, CallerOnlineWhenAnotherIsCrownedIsRefused) {
  TDoorHarness caller(VARKAND_BINARY);
  TDoorHarness rival(VARKAND_BINARY);
  JoinGame(caller, caller);
  JoinGame(rival, caller);
  WriteRealm(caller, [](TVarkandStats&) {});
  WriteRealm(caller, EmperorReady, kWinner);
  LogIn(caller);
  LogIn(rival, kWinner);
  PlayUntil(rival, "C", "You have won the game!");
  rival.Send("\r");
  EXPECT_EQ(0, rival.WaitExit());

  const std::string refused = PlayUntil(caller, "C");
  EXPECT_NE(std::string::npos, refused.find(kYearRefused)) << refused;
  EXPECT_EQ(std::string::npos, refused.find("It is a NEW Year!")) << refused;
  QuitAndEnd(caller);
  EXPECT_EQ(0, SavedRealm(caller).Stats.YearsPlayed);
}

// Two callers play the winning year at once; the one who finishes first wins
// the round. The other is crowned and logged, but told the round is over.
TEST(YearEndToEnd, ASecondCrowningLeavesTheFirstWinner) {
  TDoorHarness first(VARKAND_BINARY);
  TDoorHarness second(VARKAND_BINARY);
  JoinGame(first, first);
  JoinGame(second, first);
  WriteRealm(first, EmperorReady, kWinner);
  WriteRealm(first, EmperorReady);
  LogIn(first, kWinner);
  LogIn(second);
  PlayUntil(second, "C", "Which investment");  // the year has begun

  PlayUntil(first, "C", "You have won the game!");
  first.Send("\r");
  EXPECT_EQ(0, first.WaitExit());
  const std::string over = ReadFileBytes(first.Path("data/Vrk.Over"));
  EXPECT_EQ(0u, over.find(kWinner + " on ")) << over;

  const std::string late = PlayUntil(second, "\r");
  EXPECT_TRUE(TextInOrder(late, {"Profit & Loss Report", "You have been Crowned ", kYearRefused,
                                 "Press any key", kMenuPrompt}))
      << late;
  EXPECT_EQ(std::string::npos, late.find("CONGRATULATIONS")) << late;
  EXPECT_NE(std::string::npos, PlayUntil(second, "C").find(kYearRefused));
  QuitAndEnd(second);

  EXPECT_EQ(over, ReadFileBytes(first.Path("data/Vrk.Over")));
  EXPECT_EQ(3, SavedRealm(first).Stats.Rank);
  const std::vector<std::string> crowned =
      SplitLines(ReadFileBytes(first.Path("data/Vrk.Emperor")));
  ASSERT_EQ(2u, crowned.size());
  EXPECT_EQ(0u, crowned[0].find(kWinner + " on "));
  EXPECT_EQ(0u, crowned[1].find(kCaller + " on "));
}

// The number shown right after the last AMark in AText.
int64_t NumberAfter(const std::string& AText, const std::string& AMark) {
  const size_t at = AText.rfind(AMark);
  if (at == std::string::npos) return INT64_MIN;
  return std::stoll(AText.substr(at + AMark.size()));
}

// The sysop edits the record of a caller who waits at the menu: the caller
// sees the edit at once, and the year played next builds on it.
TEST(YearEndToEnd, AnEditDuringTheVisitIsShownAndKept) {
  TDoorHarness door(VARKAND_BINARY);
  WriteRealm(door, [](TVarkandStats&) {});
  LogIn(door);
  TVarkandPlayer edited = SavedRealm(door);
  edited.Stats.Money = 987654;
  edited.Stats.Soldiers = 4321;
  SavePlayer(PlayersDir(door), edited);

  const std::string status = PlayUntil(door, "Y");
  EXPECT_EQ(987654, NumberAfter(status, "Money:    ")) << status;
  EXPECT_EQ(4321, NumberAfter(status, "Soldiers: ")) << status;
  const int64_t money = NumberAfter(PlayUntil(door, "C"), "You now have ");
  const std::string after = PlayUntil(door, "Y");
  QuitAndEnd(door);

  const TVarkandPlayer saved = SavedRealm(door);
  EXPECT_GT(money, 500000);  // the year started from the sysop's sum, not the old 5000
  EXPECT_EQ(money, saved.Stats.Money);
  EXPECT_EQ(NumberAfter(after, "Soldiers: "), saved.Stats.Soldiers);
  EXPECT_EQ(1, saved.Stats.YearsPlayed);
}

// One caller on two nodes at once, playing years in turn: every year of
// both counts.
TEST(YearEndToEnd, OneNameOnTwoNodesCountsEveryYear) {
  TDoorHarness first(VARKAND_BINARY);
  TDoorHarness second(VARKAND_BINARY);
  JoinGame(first, first);
  JoinGame(second, first);
  LogIn(first);
  LogIn(second);
  for (int round = 0; round < 2; ++round) {
    for (TDoorHarness* node : {&first, &second}) {
      EXPECT_NE(std::string::npos, PlayUntil(*node, "C").find("It is a NEW Year!"));
    }
  }
  QuitAndEnd(first);
  QuitAndEnd(second);
  const TVarkandPlayer saved = SavedRealm(first);
  EXPECT_EQ(4, saved.Stats.YearsPlayed);
  EXPECT_EQ(4, saved.Stats.TurnsToday);
  EXPECT_EQ(2, saved.Stats.PlaysToday);
}

// The realm is removed (as maintenance or an execution would) while its
// caller waits at the menu: the next command ends the call, and nothing
// brings the realm back.
TEST(YearEndToEnd, ARealmRemovedDuringTheVisitStaysGone) {
  TDoorHarness door(VARKAND_BINARY);
  WriteRealm(door, [](TVarkandStats&) {});
  door.WriteFile("data/VRK.PLAYERS", "Someone\n");
  LogIn(door);
  EXPECT_EQ("Someone\n" + kCaller + "\n", ReadFileBytes(door.Path("data/VRK.PLAYERS")));
  DeleteFile(PlayerFileName(PlayersDir(door), kCaller));
  door.WriteFile("data/VRK.PLAYERS", "Someone\n");

  PlayUntil(door, "C", "Your varkand is no more: its record has been removed from the game.");
  EXPECT_EQ(0, door.WaitExit());
  EXPECT_EQ(std::string::npos, door.Unmatched().find("NEW Year")) << door.Unmatched();
  EXPECT_FALSE(FileExists(PlayerFileName(PlayersDir(door), kCaller)));
  EXPECT_EQ("Someone\n", ReadFileBytes(door.Path("data/VRK.PLAYERS")));
}

}  // namespace
