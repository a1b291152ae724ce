// One ruler attacks another through the built door, both callers on real
// sockets of one game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>
#include <string>

#include "e2e/harness.h"
#include "platform/files.h"
#include "rules/player.h"
#include "support/records.h"

namespace {

using TClock = std::chrono::steady_clock;
// The main menu's prompt; every step that returns to the menu waits for this text.
const std::string kMenuPrompt = "Your command (? for menu): ";

using TAnswer = TPromptAnswer;

// Sends AKeys, then answers every question as it comes until AUntil has
// been shown (after AAfter, when given); returns the plain text shown
// meanwhile.
std::string PlayUntil(TDoorHarness& ADoor, const std::string& AKeys,
                      const std::vector<TAnswer>& AAnswers, const std::string& AUntil,
                      const std::string& AAfter = "") {
  // A miss is recorded as a failure, but the text shown so far is still returned, so the caller's
  // later checks can report what was seen.
  const TAnswered answered = AnswerUntil(ADoor, AKeys, AUntil, AAnswers, 20, AAfter);
  if (!answered.Found) ADD_FAILURE() << "no \"" << AUntil << "\" in time";
  return answered.Shown;
}

// Replies for a year that attacks: defaults ('\r') for the spending questions, yes to attacking,
// player 1, a confirmation, battle command 'a', and Enter at each key prompt.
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

// Holds one game directory shared by every door a test starts; each door is its own TDoorHarness,
// pointed at this game's paths by LogIn.
class CombatOverSocket : public ::testing::Test {
 protected:
  std::string PlayersDir() { return Game.Path("players/"); }

  // Starts from a new player, sets the name and first-play text, lets AChange set the stats, and
  // saves the record before any door runs.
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
    // Reads the record from disk on every call, so checks see what the doors last saved.
    EXPECT_TRUE(ReadRecord(PlayersDir(), AName, p)) << AName;
    return p;
  }
  // Starts a door of this game for AAlias and plays to the main menu.
  std::string LogIn(TDoorHarness& ADoor, const std::string& AAlias) {
    // Points PATH.1 to PATH.6 at the shared game, leaving out PATH.4, whose entry is empty;
    // ExtraConfig is appended after them.
    std::string paths;
    const char* const dirs[] = {"players/", "data/", "messages/", "", "mail/", "screens/"};
    for (int i = 0; i < 6; ++i) {
      if (*dirs[i] != 0) paths += "PATH." + std::to_string(i + 1) + "=" + Game.Path(dirs[i]) + "\n";
    }
    ADoor.WriteConfig(paths + ExtraConfig);
    const int fd = ADoor.ConnectCaller();
    std::string drop = Door32Sys(2, fd);
    // 10 is the length of "\r\nTester\r\n", so only the default alias line is swapped for AAlias.
    drop.replace(drop.find("\r\nTester\r\n"), 10, "\r\n" + AAlias + "\r\n");
    ADoor.Start({"-D" + ADoor.WriteFile("node1/door32.sys", drop)});
    // Dismisses the login's key prompts and returns everything shown up to the menu, which the
    // combat-news checks search.
    return PlayUntil(ADoor, "", {{"Press any key", "\r"}}, kMenuPrompt);
  }
  static void Quit(TDoorHarness& ADoor) {
    // 'Q' then 'y' quits, and the door must exit with 0 within the limit given to WaitExit.
    ADoor.Send("Qy");
    EXPECT_EQ(0, ADoor.WaitExit(20000));
  }

  TDoorHarness Game{VARKAND_BINARY};
  std::string ExtraConfig;
};

int64_t Number(const std::string& AText, const std::string& APattern) {
  std::smatch m;
  // The -1 returned on no match lets callers assert with ASSERT_GE(…, 0); APattern must capture a
  // run of digits.
  if (!std::regex_search(AText, m, std::regex(APattern))) return -1;
  return std::stoll(m[1]);
}

// The number after the last AMark in AText, or -1.
int64_t LastNumberAfter(const std::string& AText, const std::string& AMark) {
  const size_t at = AText.rfind(AMark);
  if (at == std::string::npos) return -1;
  // stoll reads the digits that follow the mark and stops at the first non-digit.
  return std::stoll(AText.substr(at + AMark.size()));
}

// A year that declines the attack offer.
const std::vector<TAnswer> kPeacefulYear = {
    {"Are you sure?", "y"},
    {"Do you want to ", "\r"},
    {"Give them how much", "\r"},
    {"Which investment", "\r"},
    {"Do you wish to attack another varkand?", "n"},
    {"Press any key", "\r"},
};

// A realm that can fight for years: a large army, grain and gold.
void Strong(TVarkandStats& s) {
  s.Soldiers = 3000, s.Nobles = 20, s.Bushels = 100000000, s.Money = 1000000;
  s.Serfs = 5000;
}

}  // namespace

TEST_F(CombatOverSocket, AnnAttacksBobAndBobReadsItAtHisNextLogin) {
  WriteRealm("Ann Lee", Strong);
  WriteRealm("Bob Roe", Strong);
  {
    // Scoped so that Bob's door has exited before Ann plays.
    TDoorHarness bob(VARKAND_BINARY);
    LogIn(bob, "Bob Roe");  // on the roster
    Quit(bob);
  }
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");
  // 'c' starts Ann's year, and kYear answers through the battle and back to the menu.
  const std::string year = PlayUntil(ann, "c", kYear, kMenuPrompt);
  // 'soldiers?' matches the singular as well.
  const int64_t annLost = Number(year, "You lost (\\d+) soldiers?");
  const int64_t bobLost = Number(year, "Bob Roe lost (\\d+) soldiers?");
  ASSERT_GE(annLost, 0) << year;
  ASSERT_GE(bobLost, 0) << year;
  Quit(ann);

  // Bob's saved soldiers are his starting 3000 less the losses the battle reported.
  EXPECT_EQ(3000 - bobLost, Realm("Bob Roe").Stats.Soldiers);
  const TVarkandPlayer annNow = Realm("Ann Lee");
  // A tie counts as Ann's win here, which decides the counters and news line expected.
  const bool annWon = annLost <= bobLost;
  EXPECT_EQ(annWon ? 1 : 0, annNow.Stats.FightsWon);
  EXPECT_EQ(annWon ? 1 : 0, Realm("Bob Roe").Stats.FightsLost);
  const std::string news = ReadFileBytes(Game.Path("data/VRK.NEWS"));
  // The news holds exactly one entry: a colour code, a date and a time, another colour code, then
  // the outcome line.
  EXPECT_TRUE(std::regex_match(
      news,
      std::regex("\\|0C[A-Z][a-z]{2} \\d\\d  \\d{1,2}:\\d\\d [AP]M \\|03" +
                 std::string(annWon ? "Ann Lee defeated Bob Roe!" : "Bob Roe resisted Ann Lee!") +
                 "\r\n")))
      << news;

  TDoorHarness bob(VARKAND_BINARY);
  const std::string login = LogIn(bob, "Bob Roe");
  // Bob's feed is shown at this login; once he quits, the feed file is gone.
  EXPECT_NE(std::string::npos, login.find("--- Combat news while you were away ---")) << login;
  EXPECT_NE(std::string::npos,
            login.find("Ann Lee attacked you, killing " + std::to_string(bobLost) + " soldier"))
      << login;
  Quit(bob);
  EXPECT_FALSE(FileExists(Game.Path("messages/Bob Roe")));
}

TEST_F(CombatOverSocket, AnExecutionRemovesTheDefendersRealm) {
  // Ann's 5000 soldiers face a lone soldier with no nobles, a battle the test expects to end in an
  // execution.
  WriteRealm("Ann Lee", [](TVarkandStats& s) {
    s.Soldiers = 5000, s.Nobles = 20, s.Bushels = 100000000, s.Money = 1000000;
  });
  WriteRealm("Bob Roe",
             [](TVarkandStats& s) { s.Soldiers = 1, s.Nobles = 0, s.Money = 1000, s.Acres = 777; });
  // The roster, feed and mail exist beforehand so that removing each one can be checked.
  Game.WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\n");
  Game.WriteFile("messages/Bob Roe", "old news\r\n");
  Game.WriteFile("mail/Bob Roe", "old mail\r\n");
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");
  // Ann's acres after login, before her year starts.
  const int64_t acresBefore = Realm("Ann Lee").Stats.Acres;
  const std::string year = PlayUntil(ann, "c", kYear, kMenuPrompt);
  EXPECT_NE(std::string::npos, year.find("Your armies have executed Bob Roe!")) << year;
  // She takes all of Bob's 777 acres and his 1000 dollars.
  EXPECT_NE(std::string::npos, year.find("You take 777 acres of land and 1000 dollars!")) << year;
  Quit(ann);

  // The record's file name is upper case, unlike the feed and mail names.
  EXPECT_FALSE(FileExists(Game.Path("players/BOB ROE")));
  EXPECT_FALSE(FileExists(Game.Path("messages/Bob Roe")));
  EXPECT_FALSE(FileExists(Game.Path("mail/Bob Roe")));
  EXPECT_EQ(std::string::npos, ReadFileBytes(Game.Path("data/VRK.PLAYERS")).find("Bob Roe"));
  EXPECT_NE(
      std::string::npos,
      ReadFileBytes(Game.Path("data/VRK.DEATHS")).find("|03Bob Roe was executed by Ann Lee.\r\n"));
  // A lower bound only, allowing the year's land trading to cost up to 1000 acres besides the 777
  // gained.
  EXPECT_GE(Realm("Ann Lee").Stats.Acres, acresBefore + 777 - 1000);  // the year trades land too
}

// Bob waits at the menu on another node while Ann's army beats his: both
// files hold the losses Ann was shown, Bob's next command sees them, his own
// year builds on them, and the feed waits for his next login.
TEST_F(CombatOverSocket, AnAttackOnARulerAtTheMenuReachesHisVisit) {
  WriteRealm("Ann Lee", Strong);
  WriteRealm("Bob Roe", Strong);
  TDoorHarness bob(VARKAND_BINARY);
  LogIn(bob, "Bob Roe");
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");

  // The key pressed after the battle: both records are saved by then.
  const std::string battle = PlayUntil(ann, "c", kYear, "Press any key", "Bob Roe lost ");
  // The last 'Soldiers: ' shown before the battle is Ann's count on the investment screen.
  const int64_t annBefore = LastNumberAfter(battle, "Soldiers: ");  // the investment screen
  const int64_t annLost = Number(battle, "You lost (\\d+) soldiers?");
  const int64_t bobLost = Number(battle, "Bob Roe lost (\\d+) soldiers?");
  ASSERT_GE(annBefore, 0) << battle;
  ASSERT_GE(annLost, 0) << battle;
  ASSERT_GE(bobLost, 0) << battle;
  // Ann's saved soldiers are her count before the battle less her losses.
  EXPECT_EQ(annBefore - annLost, Realm("Ann Lee").Stats.Soldiers);
  EXPECT_EQ(3000 - bobLost, Realm("Bob Roe").Stats.Soldiers);
  const bool annWon = annLost <= bobLost;
  const std::string news = ReadFileBytes(Game.Path("data/VRK.NEWS"));
  EXPECT_TRUE(std::regex_match(
      news,
      std::regex("\\|0C[A-Z][a-z]{2} \\d\\d  \\d{1,2}:\\d\\d [AP]M \\|03" +
                 std::string(annWon ? "Ann Lee defeated Bob Roe!" : "Bob Roe resisted Ann Lee!") +
                 "\r\n")))
      << news;
  // '\r' answers the key prompt after the battle, and kYear carries Ann back to the menu.
  PlayUntil(ann, "\r", kYear, kMenuPrompt);
  Quit(ann);

  // 'Y' shows Bob's status; his door must already show the losses from an attack made while he sat
  // at the menu.
  const std::string status = PlayUntil(bob, "Y", {}, kMenuPrompt);
  EXPECT_EQ(3000 - bobLost, LastNumberAfter(status, "Soldiers: ")) << status;
  // The same year as kYear, except that it declines the attack.
  const std::string year = PlayUntil(bob, "c", kPeacefulYear, kMenuPrompt);
  EXPECT_NE(std::string::npos, year.find("It is a NEW Year!")) << year;
  const std::string after = PlayUntil(bob, "Y", {}, kMenuPrompt);
  Quit(bob);
  const TVarkandPlayer bobNow = Realm("Bob Roe");
  EXPECT_EQ(LastNumberAfter(after, "Soldiers: "), bobNow.Stats.Soldiers) << after;
  // An upper bound only: his year may lose more soldiers, but must not restore the ones Ann
  // killed.
  EXPECT_LE(bobNow.Stats.Soldiers, 3000 - bobLost);  // his year did not undo the losses
  EXPECT_EQ(annWon ? 1 : 0, bobNow.Stats.FightsLost);
  EXPECT_EQ(1, bobNow.Stats.YearsPlayed);
  EXPECT_TRUE(FileExists(Game.Path("messages/Bob Roe")));  // not shown during the visit

  TDoorHarness again(VARKAND_BINARY);
  const std::string login = LogIn(again, "Bob Roe");
  // The heading must come before the attack line.
  const size_t heading = login.find("--- Combat news while you were away ---");
  EXPECT_NE(std::string::npos, heading) << login;
  EXPECT_LT(heading,
            login.find("Ann Lee attacked you, killing " + std::to_string(bobLost) + " soldier"))
      << login;
  Quit(again);
  EXPECT_FALSE(FileExists(Game.Path("messages/Bob Roe")));
}

// A curse cast anonymously from the investment screen names "Someone" and
// costs the price plus a fifth, saved at once.
TEST_F(CombatOverSocket, AnAnonymousCurseNamesSomeoneAndCostsAFifthMore) {
  // The curse costs 30000, and anonymity adds a fifth (6000), for 36000 in all.
  ExtraConfig = "CURCOST=30000\nCURSE.2=Plague Spell\n";
  WriteRealm("Ann Lee", [](TVarkandStats& s) { s.Money = 1000000, s.Bushels = 100000000; });
  WriteRealm("Bob Roe", [](TVarkandStats&) {});
  Game.WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\n");
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");
  // The first three answers and the final key prompt are enough to reach the investment screen,
  // leaving the attack question unanswered.
  std::vector<TAnswer> toInvest(kYear.begin(), kYear.begin() + 3);
  toInvest.push_back(kYear.back());
  const std::string invest = PlayUntil(ann, "c", toInvest, "Which investment");
  const int64_t moneyBefore = LastNumberAfter(invest, "Money: $");
  // Ann must be able to afford the 36000 the anonymous curse costs.
  ASSERT_GT(moneyBefore, 36000) << invest;
  // '0' at the investment prompt starts the curse; the answers pick player 1, confirm, choose
  // curse 2 and cast it anonymously.
  const std::string cast = PlayUntil(ann, "0",
                                     {{"Enter number of Player", "1\r"},
                                      {"correct?", "y"},
                                      {"Curse Command", "2"},
                                      {"Cast anonymously?", "y"}},
                                     "Which investment");
  EXPECT_NE(std::string::npos, cast.find("For an extra $6000 the curse can be cast anonymously."))
      << cast;
  EXPECT_NE(std::string::npos, cast.find("You put the ")) << cast;
  // Checked while Ann is still in her year, so the charge must already be on disk.
  EXPECT_EQ(moneyBefore - 36000, Realm("Ann Lee").Stats.Money);  // saved at once
  // The curse number is read back from the tens place of Bob's Curses field.
  EXPECT_EQ(2, Realm("Bob Roe").Stats.Curses / 10);
  // One entry pattern fits both files: the news names Bob, and his feed says 'on you!'.
  const std::regex someone(
      "\\|02[A-Z][a-z]{2} \\d\\d  \\d{1,2}:\\d\\d [AP]M \\|06Someone put the "
      "Plague Spell on (Bob Roe\\.|you!)\r\n");
  const std::string news = ReadFileBytes(Game.Path("data/VRK.NEWS"));
  const std::string feed = ReadFileBytes(Game.Path("messages/Bob Roe"));
  EXPECT_TRUE(std::regex_match(news, someone)) << news;
  EXPECT_TRUE(std::regex_match(feed, someone)) << feed;
  EXPECT_NE(std::string::npos, feed.find(" on you!")) << feed;
  EXPECT_EQ(std::string::npos, news.find("Ann Lee")) << news;
  // Finishes Ann's year so that she can quit from the menu.
  PlayUntil(ann, "\r", kYear, kMenuPrompt);
  Quit(ann);
}

// Bob is executed while he waits at the menu: his next command ends the call
// and nothing brings his realm back.
TEST_F(CombatOverSocket, AnExecutedRulerAtTheMenuIsToldAndStaysGone) {
  WriteRealm("Ann Lee", [](TVarkandStats& s) {
    s.Soldiers = 5000, s.Nobles = 20, s.Bushels = 100000000, s.Money = 1000000;
  });
  WriteRealm("Bob Roe",
             [](TVarkandStats& s) { s.Soldiers = 1, s.Nobles = 0, s.Money = 1000, s.Acres = 777; });
  Game.WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\n");
  TDoorHarness bob(VARKAND_BINARY);
  LogIn(bob, "Bob Roe");
  TDoorHarness ann(VARKAND_BINARY);
  LogIn(ann, "Ann Lee");
  const std::string year = PlayUntil(ann, "c", kYear, kMenuPrompt);
  EXPECT_NE(std::string::npos, year.find("Your armies have executed Bob Roe!")) << year;
  Quit(ann);
  ASSERT_FALSE(FileExists(Game.Path("players/BOB ROE")));

  // Bob's next command runs into his removed record, and the door ends the call.
  PlayUntil(bob, "Y", {}, "Your varkand is no more: its record has been removed from the game.");
  EXPECT_EQ(0, bob.WaitExit(20000));
  EXPECT_FALSE(FileExists(Game.Path("players/BOB ROE")));
  EXPECT_FALSE(FileExists(Game.Path("messages/Bob Roe")));
  EXPECT_FALSE(FileExists(Game.Path("mail/Bob Roe")));
  // Only Ann is left on the roster.
  EXPECT_EQ("Ann Lee\n", ReadFileBytes(Game.Path("data/VRK.PLAYERS")));
}
