// Callers whose names lead to one player file ("Joe_Bob", "Joe/Bob"), through
// the built door: a second name of a ruler's file is refused and changes
// nothing, and no ruler is offered his own realm as a target.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "e2e/visit.h"
#include "rules/player.h"
#include "support/file_text.h"
#include "support/records.h"

namespace fs = std::filesystem;

namespace {

const std::string kMenuPrompt = "Your command (? for menu): ";

// Starts ADoor for a caller under AAlias, on a socket named in a DOOR32.SYS.
void StartCaller(TDoorHarness& ADoor, const std::string& AAlias) {
  const int fd = ADoor.ConnectCaller();
  ADoor.Start({"-D" + ADoor.WriteFile("node1/door32.sys", Door32Sys(2, fd, AAlias))});
}

// ADoor plays in AGame's players, data, feeds and mail directories.
void PlayIn(TDoorHarness& ADoor, const TDoorHarness& AGame) {
  std::string paths;
  const std::pair<int, const char*> dirs[] = {
      {1, "players/"}, {2, "data/"}, {3, "messages/"}, {5, "mail/"}};
  for (const auto& [key, dir] : dirs) {
    paths += "PATH." + std::to_string(key) + "=" + AGame.Path(dir) + "\n";
  }
  ADoor.WriteConfig(paths);
}

// The player files with their bytes, and the roster's.
std::set<std::pair<std::string, std::string>> Realms(const TDoorHarness& AGame) {
  std::set<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::directory_iterator(AGame.Path("players"))) {
    files.emplace(entry.path().string(), ReadAll(entry.path().string()));
  }
  files.emplace("roster", ReadAll(AGame.Path("data/VRK.PLAYERS")));
  return files;
}

// How many processes wait for the flock on the directory at APath.
int WaitersForLock(const std::string& APath) {
  struct stat st {};
  if (::stat(APath.c_str(), &st) != 0) return 0;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  std::ifstream locks("/proc/locks");
  int waiters = 0;
  for (std::string line; std::getline(locks, line);) {
    waiters += line.find("->") != std::string::npos && line.find(inode) != std::string::npos;
  }
  return waiters;
}

TEST(SharedNamesEndToEnd, ASecondNameOfARulersFileIsRefusedAndChangesNothing) {
  const struct {
    std::string First, Second;
  } pairs[] = {
      {"Joe_Bob", "Joe/Bob"},
      {"Joe_Bob", "Joe\\Bob"},
      {"../../etc/x", "..\\..\\etc\\x"},
  };
  for (const auto& pair : pairs) {
    TDoorHarness game(VARKAND_BINARY);
    StartCaller(game, pair.First);
    PlayAndQuit(game, pair.First);
    ASSERT_EQ(std::vector<std::string>{pair.First}, FileLines(game.Path("data/VRK.PLAYERS")));
    const auto before = Realms(game);

    TDoorHarness second(VARKAND_BINARY);
    PlayIn(second, game);
    StartCaller(second, pair.Second);
    ASSERT_TRUE(second.Expect("Press any key")) << second.Seen();
    second.Send(" ");
    EXPECT_TRUE(second.Expect("That name is too close to the ruler " + pair.First + "'s name"))
        << pair.Second << second.Seen();
    EXPECT_EQ(0, second.WaitExit());
    EXPECT_EQ(std::string::npos, second.Seen().find("Welcome")) << pair.Second;
    EXPECT_EQ(before, Realms(game)) << pair.Second;
  }
}

// An old roster lists Joe_Bob's realm under a second name too. Joe_Bob's
// attack offers the other realm alone and refuses the second number.
TEST(SharedNamesEndToEnd, NoRulerCanTargetHisOwnRealmUnderAnotherName) {
  TDoorHarness game(VARKAND_BINARY);
  for (const std::string name : {"Joe_Bob", "Ann Lee"}) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = name;
    p.FirstPlay = "Jan 01";
    p.Stats.Soldiers = 3000, p.Stats.Nobles = 20, p.Stats.Serfs = 5000;
    p.Stats.Bushels = 100000000, p.Stats.Money = 1000000;
    SavePlayer(game.Path("players/"), p);
  }
  game.WriteFile("data/VRK.PLAYERS", "Joe_Bob\nJoe/Bob\nAnn Lee\n");
  const std::string ann = ReadAll(game.Path("players/ANN LEE"));

  StartCaller(game, "Joe_Bob");
  ASSERT_TRUE(AnswerUntil(game, "", kMenuPrompt, {{"Press any key", "\r"}}).Found) << game.Seen();
  std::vector<TPromptAnswer> answers = {{"Do you wish to attack another varkand?", "y"},
                                        {"Enter number of Player to attack", "2\r"}};
  answers.insert(answers.end(), YearAnswers().begin(), YearAnswers().end());
  const TAnswered year = AnswerUntil(game, "c", kMenuPrompt, answers, 20, "Not a valid choice.");
  ASSERT_TRUE(year.Found) << year.Shown;
  const size_t listed = year.Shown.find("--- Other Rulers ---");
  const size_t prompt = year.Shown.find("Enter number of Player to attack", listed);
  ASSERT_NE(std::string::npos, prompt) << year.Shown;
  const std::string list = year.Shown.substr(listed, prompt - listed);
  EXPECT_NE(std::string::npos, list.find(" 1. Ann Lee ")) << list;
  EXPECT_EQ(std::string::npos, list.find(" 2. ")) << list;
  EXPECT_EQ(std::string::npos, list.find("Joe")) << list;
  game.Send("Qy");
  EXPECT_EQ(0, game.WaitExit(20000));

  EXPECT_EQ(ann, ReadAll(game.Path("players/ANN LEE")));
  TVarkandPlayer joe;
  ASSERT_TRUE(ReadRecord(game.Path("players/"), "Joe_Bob", joe));
  EXPECT_EQ(0, joe.Stats.FightsWon + joe.Stats.FightsLost);
  EXPECT_EQ((std::vector<std::string>{"Joe_Bob", "Joe/Bob", "Ann Lee"}),
            FileLines(game.Path("data/VRK.PLAYERS")));
}

// Joe_Bob and Joe/Bob log in at the same instant: both wait at the players'
// lock, held here, past the intro. One founds the realm; the other is refused.
TEST(SharedNamesEndToEnd, OfTwoSuchNamesLoggingInAtOnceOneFoundsAndOneIsRefused) {
  TDoorHarness game(VARKAND_BINARY);
  TDoorHarness other(VARKAND_BINARY);
  PlayIn(other, game);
  fs::create_directories(game.Path("players"));
  const int lock = ::open(game.Path("players").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(0, ::flock(lock, LOCK_EX));
  StartCaller(game, "Joe_Bob");
  StartCaller(other, "Joe/Bob");
  for (TDoorHarness* door : {&game, &other}) {
    ASSERT_TRUE(door->Expect("Press any key")) << door->Seen();
    door->Send(" ");
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (WaitersForLock(game.Path("players")) < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::close(lock);

  int welcomed = 0, refused = 0;
  for (TDoorHarness* door : {&game, &other}) {
    bool atMenu = false, tooClose = false;
    for (int tries = 0; tries < 100 && !atMenu && !tooClose; ++tries) {
      atMenu = door->Expect("Your command (? for menu): ", 100);
      tooClose = door->Seen().find("That name is too close to the ruler") != std::string::npos;
    }
    ASSERT_TRUE(atMenu || tooClose) << door->Seen();
    refused += tooClose;
    welcomed += atMenu;
    if (atMenu) {
      EXPECT_NE(std::string::npos, door->Seen().find("A new varkand awaits.")) << door->Seen();
      door->Send("q");
      ASSERT_TRUE(door->Expect("Really quit Varkand?")) << door->Seen();
      door->Send("\r");
    }
    EXPECT_EQ(0, door->WaitExit());
  }
  EXPECT_EQ(1, welcomed);
  EXPECT_EQ(1, refused);
  EXPECT_EQ(1u, FileLines(game.Path("data/VRK.PLAYERS")).size());
}

}  // namespace
