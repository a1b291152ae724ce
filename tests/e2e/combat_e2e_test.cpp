// One ruler attacks another through the built door, both callers on real
// sockets of one game.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>

#include "e2e/harness.h"
#include "platform/files.h"
#include "rules/player.h"

namespace {

using TClock = std::chrono::steady_clock;
const std::string kMenuPrompt = "Your command (? for menu): ";

struct TAnswer {
  std::string Prompt, Keys;
};

// Sends AKeys, then answers every question as it comes until AUntil has
// been shown; returns the plain text shown meanwhile.
std::string PlayUntil(TDoorHarness& ADoor, const std::string& AKeys,
                      const std::vector<TAnswer>& AAnswers, const std::string& AUntil) {
  const size_t start = ADoor.Seen().size();
  size_t answered = 0;
  const auto deadline = TClock::now() + std::chrono::seconds(20);
  ADoor.Send(AKeys);
  while (TClock::now() < deadline) {
    ADoor.ReadFor(20);
    const std::string shown = StripAnsi(ADoor.Seen().substr(start));
    size_t first = std::string::npos;
    const TAnswer* answer = nullptr;
    for (const TAnswer& a : AAnswers) {
      const size_t at = shown.find(a.Prompt, answered);
      if (at < first) first = at, answer = &a;
    }
    const size_t until = shown.find(AUntil, answered);
    if (until != std::string::npos && until <= first) return shown.substr(0, until + AUntil.size());
    if (answer == nullptr) continue;
    answered = first + answer->Prompt.size();
    ADoor.Send(answer->Keys);
  }
  ADD_FAILURE() << "no \"" << AUntil << "\" in time";
  return StripAnsi(ADoor.Seen().substr(start));
}

const std::vector<TAnswer> kYear = {
    {"Are you sure?", "y"},
    {"Do you want to ", "\r"},
    {"Give them how much", "\r"},
    {"Which investment", "\r"},
    {"Do you wish to attack another varkand?", "y"},
    {"Enter number of Player to attack", "1\r"},
    {"correct?", "y"},
    {"Battle command", "a"},
    {"Press any key", "\r"},
};

class CombatOverSocket : public ::testing::Test {
 protected:
  std::string PlayersDir() { return Game.Path("players/"); }

  void WriteRealm(const std::string& AName, const std::function<void(TVarkandStats&)>& AChange) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = AName;
    p.FirstPlay = "Jan 01";
    AChange(p.Stats);
    SavePlayer(PlayersDir(), p);
  }
  TVarkandPlayer Realm(const std::string& AName) {
    TVarkandPlayer p;
    EXPECT_TRUE(LoadPlayer(PlayersDir(), AName, p)) << AName;
    return p;
  }
  // Starts a door of this game for AAlias and plays to the main menu.
  std::string LogIn(TDoorHarness& ADoor, const std::string& AAlias) {
    std::string paths;
    const char* const dirs[] = {"players/", "data/", "messages/", "", "mail/", "screens/"};
    for (int i = 0; i < 6; ++i) {
      if (*dirs[i] != 0) paths += "PATH." + std::to_string(i + 1) + "=" + Game.Path(dirs[i]) + "\n";
    }
    ADoor.WriteConfig(paths);
    const int fd = ADoor.ConnectCaller();
    std::string drop = Door32Sys(2, fd);
    drop.replace(drop.find("\r\nTester\r\n"), 10, "\r\n" + AAlias + "\r\n");
    ADoor.Start({"-D" + ADoor.WriteFile("node1/door32.sys", drop)});
    return PlayUntil(ADoor, "", {{"Press any key", "\r"}}, kMenuPrompt);
  }
  static void Quit(TDoorHarness& ADoor) {
    ADoor.Send("Qy");
    EXPECT_EQ(0, ADoor.WaitExit(20000));
  }

  TDoorHarness Game{VARKAND_BINARY};
};

int64_t Number(const std::string& AText, const std::string& APattern) {
  std::smatch m;
  if (!std::regex_search(AText, m, std::regex(APattern))) return -1;
  return std::stoll(m[1]);
}

}  // namespace

TEST_F(CombatOverSocket, AnnAttacksBobAndBobReadsItAtHisNextLogin) {
  auto strong = [](TVarkandStats& s) {
    s.Soldiers = 3000, s.Nobles = 20, s.Bushels = 100000000, s.Money = 1000000;
    s.Serfs = 5000;
  };
  WriteRealm("Ann Lee", strong);
  WriteRealm("Bob Roe", strong);
  {
    TDoorHarness bob(VARKAND_BINARY);
    LogIn(bob, "Bob Roe");  // on the roster
    Quit(bob);
  }
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");
  const std::string year = PlayUntil(ann, "c", kYear, kMenuPrompt);
  const int64_t annLost = Number(year, "You lost (\\d+) soldiers?");
  const int64_t bobLost = Number(year, "Bob Roe lost (\\d+) soldiers?");
  ASSERT_GE(annLost, 0) << year;
  ASSERT_GE(bobLost, 0) << year;
  Quit(ann);

  EXPECT_EQ(3000 - bobLost, Realm("Bob Roe").Stats.Soldiers);
  const TVarkandPlayer annNow = Realm("Ann Lee");
  const bool annWon = annLost <= bobLost;
  EXPECT_EQ(annWon ? 1 : 0, annNow.Stats.FightsWon);
  EXPECT_EQ(annWon ? 1 : 0, Realm("Bob Roe").Stats.FightsLost);
  const std::string news = ReadFileBytes(Game.Path("data/VRK.NEWS"));
  EXPECT_TRUE(std::regex_match(
      news,
      std::regex("\\|0C[A-Z][a-z]{2} \\d\\d  \\d{1,2}:\\d\\d [AP]M \\|03" +
                 std::string(annWon ? "Ann Lee defeated Bob Roe!" : "Bob Roe resisted Ann Lee!") +
                 "\r\n")))
      << news;

  TDoorHarness bob(VARKAND_BINARY);
  const std::string login = LogIn(bob, "Bob Roe");
  EXPECT_NE(std::string::npos, login.find("--- Combat news while you were away ---")) << login;
  EXPECT_NE(std::string::npos,
            login.find("Ann Lee attacked you, killing " + std::to_string(bobLost) + " soldier"))
      << login;
  Quit(bob);
  EXPECT_FALSE(FileExists(Game.Path("messages/Bob Roe")));
}

TEST_F(CombatOverSocket, AnExecutionRemovesTheDefendersRealm) {
  WriteRealm("Ann Lee", [](TVarkandStats& s) {
    s.Soldiers = 5000, s.Nobles = 20, s.Bushels = 100000000, s.Money = 1000000;
  });
  WriteRealm("Bob Roe",
             [](TVarkandStats& s) { s.Soldiers = 1, s.Nobles = 0, s.Money = 1000, s.Acres = 777; });
  Game.WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\n");
  Game.WriteFile("messages/Bob Roe", "old news\r\n");
  Game.WriteFile("mail/Bob Roe", "old mail\r\n");
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");
  const int64_t acresBefore = Realm("Ann Lee").Stats.Acres;
  const std::string year = PlayUntil(ann, "c", kYear, kMenuPrompt);
  EXPECT_NE(std::string::npos, year.find("Your armies have executed Bob Roe!")) << year;
  EXPECT_NE(std::string::npos, year.find("You take 777 acres of land and 1000 dollars!")) << year;
  Quit(ann);

  EXPECT_FALSE(FileExists(Game.Path("players/BOB ROE")));
  EXPECT_FALSE(FileExists(Game.Path("messages/Bob Roe")));
  EXPECT_FALSE(FileExists(Game.Path("mail/Bob Roe")));
  EXPECT_EQ(std::string::npos, ReadFileBytes(Game.Path("data/VRK.PLAYERS")).find("Bob Roe"));
  EXPECT_NE(
      std::string::npos,
      ReadFileBytes(Game.Path("data/VRK.DEATHS")).find("|03Bob Roe was executed by Ann Lee.\r\n"));
  EXPECT_GE(Realm("Ann Lee").Stats.Acres, acresBefore + 777 - 1000);  // the year trades land too
}
