// Three boards of one league joined by the real mailer: callers play on each
// board, one is crowned, league runs and binkd polls alternate, and every
// board ends with the same league standing and the same winner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/league_net.h"
#include "e2e/realm_visit.h"
#include "e2e/shell_command.h"
#include "platform/files.h"

namespace {

// A caller of the board plays one year and quits.
void PlayAYear(TDoorHarness& AGame, const std::string& ACaller) {
  LogIn(AGame, ACaller);
  PlayUntil(AGame, "C");
  QuitAndEnd(AGame);
}

std::string FileOf(TDoorHarness& AGame, const std::string& ARelative) {
  const std::string path = AGame.Path(ARelative);
  return FileExists(path) ? ReadFileBytes(path) : "";
}

TEST(LeagueOverBinkd, ThreeBoardsPlayOneRoundWithOneWinner) {
  if (!HaveCommand("binkd")) GTEST_SKIP() << "binkd is not installed (Debian package binkd)";
  TLeagueNet net;
  if (!net.Up()) GTEST_SKIP() << net.Why();
  const struct {
    int Board;
    const char* Caller;
  } callers[] = {{1, "Ann"}, {2, "Bob"}, {3, "Cid"}};
  for (const auto& c : callers) {
    WriteRealm(net.Game(c.Board), [](TVarkandStats&) {}, c.Caller);
    PlayAYear(net.Game(c.Board), c.Caller);
  }
  net.Cycle(2);
  const std::string standing = FileOf(net.Game(1), "data/league/standing");
  for (const auto& c : callers) {
    EXPECT_NE(std::string::npos, standing.find(c.Caller)) << standing;
    EXPECT_EQ(standing, FileOf(net.Game(c.Board), "data/league/standing")) << c.Board;
    EXPECT_NE(std::string::npos, FileOf(net.Game(c.Board), "data/VRK.LEAGUE.1").find("Ice Castle"));
  }

  // Boards 3 and 2 crown a ruler before either hears of the other.
  for (int board : {3, 2}) {
    const std::string caller = board == 2 ? "Bob" : "Cid";
    WriteRealm(net.Game(board), EmperorReady, caller);
    LogIn(net.Game(board), caller);
    PlayUntil(net.Game(board), "C", "You have won the game!");
    net.Game(board).Send("\r");
    EXPECT_EQ(0, net.Game(board).WaitExit());
  }
  net.Cycle(2);
  for (const auto& c : callers) {
    const std::string over = FileOf(net.Game(c.Board), "data/Vrk.Over");
    EXPECT_TRUE(over.starts_with("Bob of Ice Castle on ")) << c.Board << ": " << over;
    net.Maintenance(c.Board);
    EXPECT_NE(std::string::npos, FileOf(net.Game(c.Board), "data/Vrk.Emperors").find("Bob of Ice Castle"))
        << c.Board;
    EXPECT_FALSE(FileExists(net.Game(c.Board).Path("data/Vrk.Over"))) << c.Board;
  }
  // The next round goes on across the league, and every packet sent is
  // acknowledged in the end.
  net.Cycle(3);
  for (const auto& c : callers) {
    const std::string sent = net.Game(c.Board).Path("data/league/sent");
    std::string left;
    for (const auto& e : std::filesystem::directory_iterator(sent)) left += e.path().filename().string() + " ";
    EXPECT_EQ("", left) << c.Board;
  }
}

}  // namespace
