// varkand -check through the built program: what it says of a game set up
// well and of each way a set-up can fail, and its exit code.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "e2e/harness.h"
#include "e2e/shell_command.h"

namespace fs = std::filesystem;

namespace {

// A game as the README's installing section leaves it: the shipped screens,
// every directory writable by the group.
void InstallScreens(TDoorHarness& AGame) {
  // Copies the shipped screens over the harness's game, then adds group write to the four game
  // directories, giving the layout the "good" case expects to pass with exit 0.
  fs::copy(std::string(VARKAND_SOURCE_DIR) + "/data/screens", AGame.Path("screens"),
           fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  for (const char* dir : {"players", "data", "messages", "mail"}) {
    fs::permissions(AGame.Path(dir), fs::perms::group_write, fs::perm_options::add);
  }
}

// Board 2 of a league whose hub is AHub, its outbound and inbound
// directories made for the group; ABoxes: with the hub's box in each.
void JoinLeague(TDoorHarness& AGame, const std::string& AHub, bool ABoxes) {
  // The board is always 2, so AHub "2" makes this board the hub and "1" makes it a member.
  AGame.WriteConfig("LEAGUE=North\nLEAGUEBOARD=2\nLEAGUEHUB=" + AHub +
                    "\nLEAGUEOUTBOUND=out\nLEAGUEINBOUND=in\n");
  for (const std::string dir : {"out", "in", "out/001", "in/001"}) {
    // Only the box paths are longer than three characters, so without ABoxes just out/ and in/ are
    // made.
    if (!ABoxes && dir.size() > 3) continue;
    fs::create_directories(AGame.Path(dir));
    fs::permissions(AGame.Path(dir), fs::perms::group_write, fs::perm_options::add);
  }
}

TCommandResult Check(const std::string& AConfig) {
  // Runs from / with input from /dev/null, so nothing depends on the test's working directory and
  // the program reads no keys.
  return RunCommand("cd / && VARKAND_CONFIG=" + ShellQuote(AConfig) + " " +
                    ShellQuote(VARKAND_BINARY) + " -check </dev/null");
}

bool Says(const TCommandResult& ARun, const std::string& AText) {
  return ARun.Output.find(AText) != std::string::npos;
}

TEST(CheckEndToEnd, ReportsEachFindingAndExitsWithWhatWouldStopACall) {
  struct TCase {
    const char* Name;
    std::function<void(TDoorHarness&)> Spoil;
    int Exit;
    std::string Line;  // "" for the case's path
  };
  // Each case spoils a fresh game in one way and gives the expected exit code and one text the
  // report must contain; '@' in Line stands for the game directory followed by a slash.
  const std::vector<TCase> cases = {
      {"good", [](TDoorHarness&) {}, 0, "A call would work (0 errors, "},
      {"no players directory", [](TDoorHarness& g) { fs::remove(g.Path("players")); }, 1,
       "error    PATH.1 players directory @players/: does not exist; create it"},
      {"feeds created by a call", [](TDoorHarness& g) { fs::remove(g.Path("messages")); }, 0,
       "warning  PATH.3 feeds directory @messages/: does not exist yet"},
      {"shared directories",
       [](TDoorHarness& g) { g.WriteConfig("PATH.5=" + g.Path("data/") + "\n"); }, 1,
       "error    PATH.2 and PATH.5 name the same directory"},
      {"no intro", [](TDoorHarness& g) { fs::remove(g.Path("screens/Vrk.Intro.80")); }, 1,
       "error    screen Vrk.Intro.80: missing from @screens/"},
      {"no help page", [](TDoorHarness& g) { fs::remove(g.Path("screens/Vrk.Help.4")); }, 0,
       "warning  screen Vrk.Help.4: missing from @screens/"},
      {"news not a file", [](TDoorHarness& g) { fs::create_directory(g.Path("data/VRK.NEWS")); },
       1, "error    @data/VRK.NEWS: not a file"},
      {"roster not group-writable",
       [](TDoorHarness& g) { ::chmod(g.WriteFile("data/VRK.PLAYERS", "Ann\n").c_str(), 0644); }, 0,
       "warning  @data/VRK.PLAYERS: other members of the group cannot write it"},
      {"no league", [](TDoorHarness&) {}, 0, "ok       league: none"},
      {"half a league", [](TDoorHarness& g) { g.WriteConfig("LEAGUE=North\n"); }, 1,
       "error    league: LEAGUEBOARD is not set: a league needs LEAGUE, LEAGUEBOARD, "},
      {"league member", [](TDoorHarness& g) { JoinLeague(g, "1", true); }, 0,
       "ok       league: North, board 2 (this board is a member; hub: board 1)\n"
       "ok       LEAGUEOUTBOUND outbound directory @out/: writable\n"
       "ok       LEAGUEOUTBOUND box of the hub @out/001/: writable\n"
       "ok       LEAGUEINBOUND inbound directory @in/: writable\n"
       "ok       LEAGUEINBOUND box of the hub @in/001/: writable\n"},
      {"league hub without its list", [](TDoorHarness& g) { JoinLeague(g, "2", false); }, 0,
       "ok       league: North, board 2 (this board is the hub)\n"
       "warning  Vrk.Boards @data/Vrk.Boards: missing; the hub lists the league's boards there"},
      {"league hub",
       [](TDoorHarness& g) {
         // The hub's list below names board 1, so the check looks for board 1's outbound box,
         // which was not made.
         JoinLeague(g, "2", false);
         g.WriteFile("data/Vrk.Boards", "1 member Ice Castle\n2 member Hub Keep\n");
       },
       0,
       "ok       Vrk.Boards: 2 boards\n"
       "ok       LEAGUEOUTBOUND outbound directory @out/: writable\n"
       "warning  LEAGUEOUTBOUND box of board 1 @out/001/: does not exist; create it"},
      {"member without the hub's box", [](TDoorHarness& g) { JoinLeague(g, "1", false); }, 0,
       "warning  LEAGUEOUTBOUND box of the hub @out/001/: does not exist; create it with the group "
       "the mailer shares (mkdir -m 2775 @out/001/; chgrp <that group> @out/001/)"},
      {"no web pages", [](TDoorHarness&) {}, 0, "ok       web pages: none (WEBDIR not set)"},
      {"web pages", [](TDoorHarness& g) { g.WriteConfig("WEBDIR=" + g.Path("data/") + "\n"); }, 0,
       "ok       WEBDIR @data/: writable"},
      {"web directory made by the run", [](TDoorHarness& g) { g.WriteConfig("WEBDIR=site\n"); }, 0,
       "ok       WEBDIR @site/: does not exist yet; the nightly run creates it"},
      {"web directory without its parent",
       [](TDoorHarness& g) { g.WriteConfig("WEBDIR=no/site\n"); }, 1,
       "error    WEBDIR @no/site/: does not exist, and its parent @no/ does not exist"},
      {"no inbound directory", [](TDoorHarness& g) { JoinLeague(g, "2", false), fs::remove(g.Path("in")); }, 0,
       "warning  LEAGUEINBOUND inbound directory @in/: does not exist; create it"},
  };
  for (const TCase& c : cases) {
    // A fresh game for every case, so no case's spoiling carries over into the next.
    TDoorHarness game(VARKAND_BINARY);
    InstallScreens(game);
    c.Spoil(game);
    const TCommandResult run = Check(game.Path("Vrk.Config"));
    std::string line = c.Line;
    const std::string dir = game.Dir() + "/";
    // Replaces each '@' with the game directory and a slash, then skips past the inserted text so
    // an '@' inside the directory name is not replaced again. For example, '@out/001/' with
    // directory D becomes 'D/out/001/'.
    for (size_t at = 0; (at = line.find('@', at)) != std::string::npos; at += dir.size()) {
      line.replace(at, 1, dir);
    }
    EXPECT_EQ(c.Exit, run.ExitCode) << c.Name << "\n" << run.Output;
    EXPECT_TRUE(Says(run, line)) << c.Name << ": " << line << "\n" << run.Output;
    // Every run, whether good or spoiled, must still report the configuration file it read.
    EXPECT_TRUE(Says(run, "ok       configuration: " + game.Path("Vrk.Config"))) << run.Output;
  }
}

TEST(CheckEndToEnd, WithoutAConfigurationExitsTwo) {
  TDoorHarness game(VARKAND_BINARY);
  const TCommandResult missing = Check(game.Path("Vrk.Cfg"));
  // Exit 2 is for a configuration that cannot be read at all: first a path that names no file,
  // then a file the program rejects.
  EXPECT_EQ(2, missing.ExitCode) << missing.Output;
  EXPECT_TRUE(Says(missing, "error    configuration: VARKAND_CONFIG=" + game.Path("Vrk.Cfg") +
                                " names no file"))
      << missing.Output;
  game.WriteFile("Vrk.Config", "PATH.1=players\n");  // no BOOM marker
  const TCommandResult unusable = Check(game.Path("Vrk.Config"));
  EXPECT_EQ(2, unusable.ExitCode) << unusable.Output;
}

TEST(CheckEndToEnd, AsRootItWarnsThatOnlyTheDoorsUserCanTell) {
  // The root warning can only appear when the effective user is root.
  if (::geteuid() != 0) GTEST_SKIP() << "runs only as root";
  TDoorHarness game(VARKAND_BINARY);
  InstallScreens(game);
  const TCommandResult run = Check(game.Path("Vrk.Config"));
  EXPECT_TRUE(Says(run, "warning  running as root")) << run.Output;
  EXPECT_TRUE(Says(run, "runuser -u bbs -- varkand -check")) << run.Output;
  // The second half needs setpriv; without it the test ends after the warning checks.
  if (::access("/usr/bin/setpriv", X_OK) != 0) return;
  // The same game as a user who may not write it: root's directories stop a call.
  fs::permissions(game.Dir(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  // Runs the check under uid and gid 65534 with no supplementary groups, so directories created by
  // root are not writable to it.
  const TCommandResult nobody = RunCommand(
      "cd / && VARKAND_CONFIG=" + ShellQuote(game.Path("Vrk.Config")) +
      " /usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " + ShellQuote(VARKAND_BINARY) +
      " -check </dev/null");
  // Exit 1: an unwritable players directory is an error that would stop a call.
  EXPECT_EQ(1, nobody.ExitCode) << nobody.Output;
  EXPECT_TRUE(Says(nobody, "error    PATH.1 players directory " + game.Path("players/") +
                               ": this user cannot write it"))
      << nobody.Output;
}

}  // namespace
