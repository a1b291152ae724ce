// The league run of the built program ("varkand -league"): its log lines and
// exit codes, and its run lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "e2e/harness.h"
#include "e2e/shell_command.h"

namespace {

// Sets all five league keys, so a run gets past the configuration check; the banner the first test
// expects ("North, board 2 … hub: board 1") is built from these values.
const std::string kMember =
    "LEAGUE=North\nLEAGUEBOARD=2\nLEAGUEHUB=1\nLEAGUEOUTBOUND=out\nLEAGUEINBOUND=in\n";

// Runs from / with only VARKAND_CONFIG pointing at the game, so the program must find its files
// through the configuration; stdin from /dev/null means the run has no keyboard.
TCommandResult LeagueRun(const TDoorHarness& AGame) {
  return RunCommand("cd / && VARKAND_CONFIG=" + ShellQuote(AGame.Path("Vrk.Config")) + " " +
                    ShellQuote(VARKAND_BINARY) + " -league </dev/null");
}

TEST(LeagueEndToEnd, ARunLogsItsStartAndEnd) {
  TDoorHarness game(VARKAND_BINARY);
  game.WriteConfig(kMember);
  const TCommandResult run = LeagueRun(game);
  EXPECT_EQ(0, run.ExitCode) << run.Output;
  // With std::regex's default grammar, ^ matches only at the start of the output, so the banner
  // with its YYYY-MM-DD HH:MM:SS stamp must be the very first line.
  EXPECT_TRUE(std::regex_search(run.Output,
                                std::regex("^League run of North, board 2 \\(hub: board 1\\) -- "
                                           "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\n")))
      << run.Output;
  EXPECT_TRUE(run.Output.ends_with("League run completed\n")) << run.Output;
}

TEST(LeagueEndToEnd, ASecondRunWhileOneWorksLeavesEverythingToIt) {
  TDoorHarness game(VARKAND_BINARY);
  game.WriteConfig(kMember);
  // Holds the same lock file the program takes under data/, as a working run would; O_CREAT makes
  // the file exist before any run has made it.
  const int lock =
      ::open(game.Path("data/.vrk-league.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(0, ::flock(lock, LOCK_EX));
  const TCommandResult run = LeagueRun(game);
  ::close(lock);
  EXPECT_EQ(0, run.ExitCode) << run.Output;
  // The whole output is this one line with exit code 0: a locked-out run reports and stops without
  // touching anything.
  EXPECT_EQ("Another league run is still working; this run leaves everything to it.\n", run.Output);
}

// Exit code 2 is for an incomplete league configuration: one with LEAGUEHUB missing and one with
// no league keys at all.
TEST(LeagueEndToEnd, WithoutAWholeLeagueTheRunExitsTwo) {
  const struct {
    std::string Config;
    std::string Says;
  } rows[] = {
      {"LEAGUE=North\nLEAGUEBOARD=2\n",
       "LEAGUEHUB is not set: a league needs LEAGUE, LEAGUEBOARD, LEAGUEHUB, LEAGUEOUTBOUND and "
       "LEAGUEINBOUND"},
      {"",
       "no league is configured (set LEAGUE, LEAGUEBOARD, LEAGUEHUB, LEAGUEOUTBOUND and "
       "LEAGUEINBOUND in "},
  };
  for (const auto& row : rows) {
    // Each row gets a fresh game directory, so no lock file left by an earlier row can hide a
    // later one.
    TDoorHarness game(VARKAND_BINARY);
    game.WriteConfig(row.Config);
    const TCommandResult run = LeagueRun(game);
    EXPECT_EQ(2, run.ExitCode) << row.Config << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find(row.Says)) << run.Output;
    // No lock file is left, so the configuration is checked before the run lock is taken.
    EXPECT_FALSE(std::filesystem::exists(game.Path("data/.vrk-league.lock"))) << row.Config;
  }
}

}  // namespace
