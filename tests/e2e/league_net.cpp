/*
 * Builds three league boards on one machine, each its own door harness and binkd, and drives
 * league runs, polls and maintenance through the built program. The constructor writes each
 * board's league configuration and the hub's list of boards, then up to five times picks a free
 * port, rewrites every binkd configuration with it and starts the hub's binkd as a child process.
 * The hub's binkd process id is the shared state: Up() tests it and StopHub() clears it, both
 * after a start that never listened and in the destructor. Cycle fixes the order of runs and polls
 * that carries league files from the members to the hub and back.
 */
#include "e2e/league_net.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/shell_command.h"
#include "e2e/tcp_port.h"

// Passed to posix_spawnp so binkd inherits this process's environment, PATH included.
extern char** environ;

namespace {

constexpr int kHub = 1;
// Every loop over the boards names kHub and these two, so adding a member means adding it here.
const int kMembers[] = {2, 3};

// Names a link's box after the peer's board, zero-padded to three digits: board 2 gives "002".
std::string Box(int ABoard) {
  char name[8];
  std::snprintf(name, sizeof name, "%03d", ABoard);
  return name;
}

std::string Address(int ABoard) {
  return "2:5020/" + std::to_string(ABoard) + "@fidonet";
}

// Keyed by the member alone: the hub's node line for member 2 and member 2's node line for the hub
// both use Password(2), so the two ends of each link agree.
std::string Password(int AMember) {
  return "link-secret-" + std::to_string(AMember);
}

// The three boards differ only in LEAGUEBOARD, so all name the same league and the same hub.
std::string LeagueConfig(int ABoard) {
  return "RESET=1\nLEAGUE=Northern Realms\nLEAGUEBOARD=" + std::to_string(ABoard) +
         "\nLEAGUEHUB=1\nLEAGUEOUTBOUND=out\nLEAGUEINBOUND=in\nLEAGUERESEND=0\n";
}

// A node line: the link's address, where to call (members call the hub),
// its password, and its outbound and inbound boxes.
std::string NodeLine(const TDoorHarness& AGame, int APeer, int AMember, const std::string& AHost) {
  return "node " + Address(APeer) + " " + AHost + " " + Password(AMember) + " - " +
         AGame.Path("out/" + Box(APeer)) + " " + AGame.Path("in/" + Box(APeer)) + "\n";
}

}  // namespace

TLeagueNet::TLeagueNet() {
  // FGames is a std::map, so later loops over it visit boards in ascending order, hub first.
  for (int board : {kHub, kMembers[0], kMembers[1]}) {
    auto game = std::make_unique<TDoorHarness>(VARKAND_BINARY);
    game->WriteConfig(LeagueConfig(board));
    FGames.emplace(board, std::move(game));
  }
  // Only the hub gets the list of the league's boards.
  Game(kHub).WriteFile("data/Vrk.Boards",
                       "# The league's boards\n1 member Hub Keep\n2 member Ice Castle\n"
                       "3 member Dark Tower\n");
  // Up() is false until a hub listens; a FreePort() result of 0 or below skips the start and the
  // next attempt picks again. After five failures Up() stays false.
  for (int attempt = 0; attempt < 5 && !Up(); ++attempt) {
    FPort = FreePort();
    // The port appears in the hub's iport and in each member's node line, so every board's
    // configuration is rewritten on each attempt.
    for (const auto& [board, game] : FGames) WriteBinkdConfig(board);
    if (FPort > 0 && StartHub()) break;
  }
}

TLeagueNet::~TLeagueNet() {
  StopHub();
}

void TLeagueNet::WriteBinkdConfig(int ABoard) {
  TDoorHarness& game = Game(ABoard);
  // Only the hub gets FPort as iport; members are written 0.
  std::string config = "domain fidonet " + game.Path("binkd/outbound") + " 2\n" +
                       "address " + Address(ABoard) + "\n" +
                       "sysname \"Board " + std::to_string(ABoard) + "\"\n" +
                       "sysop \"Sysop\"\nlocation \"Test\"\nnodeinfo 115200,TCP,BINKP\n" +
                       "iport " + std::to_string(ABoard == kHub ? FPort : 0) + "\n" +
                       "inbound " + game.Path("binkd/inbound") + "\n" +
                       "inbound-nonsecure " + game.Path("binkd/inbound") + "\n" +
                       "temp-inbound " + game.Path("binkd/temp") + "\n" +
                       "log " + game.Path("binkd/binkd.log") + "\nloglevel 4\n" +
                       // A failed call holds no node back from the next poll.
                       "try 0\nhold 0\n";
  for (int member : kMembers) {
    // The hub has one node line for each member, with "-" as host and that member's password.
    if (ABoard == kHub) config += NodeLine(game, member, member, "-");
  }
  if (ABoard != kHub) {
    config += NodeLine(game, kHub, ABoard, "127.0.0.1:" + std::to_string(FPort));
  }
  for (const char* dir : {"binkd/outbound", "binkd/inbound", "binkd/temp"}) {
    std::filesystem::create_directories(game.Path(dir));
  }
  // Boxes exist only for real links: the hub gets out/ and in/ boxes for each member, while board
  // 2 skips itself and board 3 and gets only out/001 and in/001.
  for (int peer : {kHub, kMembers[0], kMembers[1]}) {
    if (peer == ABoard || (ABoard != kHub && peer != kHub)) continue;
    std::filesystem::create_directories(game.Path("out/" + Box(peer)));
    std::filesystem::create_directories(game.Path("in/" + Box(peer)));
  }
  game.WriteFile("binkd/binkd.cfg", config);
}

bool TLeagueNet::StartHub() {
  const std::string config = Game(kHub).Path("binkd/binkd.cfg");
  const char* argv[] = {"binkd", "-s", config.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Console output is discarded; binkd logs to the binkd.log its configuration names.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp looks up "binkd" on PATH, and a nonzero result means no child was made.
  const int failed =
      posix_spawnp(&pid, "binkd", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    FWhy = "binkd could not be started";
    return false;
  }
  // Recorded before the listen check, so StopHub can kill and reap a hub that never listened.
  FHubPid = pid;
  if (Listening(FPort, 5000)) return true;
  FWhy = "the hub's binkd did not listen on port " + std::to_string(FPort);
  // Clears FHubPid, so Up() is false again and the constructor's loop retries with a new port.
  StopHub();
  return false;
}

void TLeagueNet::StopHub() {
  // Returns at once when no hub runs, so the destructor after a failed start does nothing.
  if (FHubPid <= 0) return;
  ::kill(FHubPid, SIGTERM);
  int status = 0;
  ::waitpid(FHubPid, &status, 0);
  // Reset so that a second call, such as the destructor's, finds no hub.
  FHubPid = -1;
}

void TLeagueNet::LeagueRun(int ABoard) {
  // Runs from / under umask 002, with the board's configuration given only through VARKAND_CONFIG.
  const TCommandResult run =
      RunCommand("cd / && umask 002 && VARKAND_CONFIG=" +
                 ShellQuote(Game(ABoard).Path("Vrk.Config")) + " " + ShellQuote(VARKAND_BINARY) +
                 " -league </dev/null");
  EXPECT_EQ(0, run.ExitCode) << "board " << ABoard << ":\n" << run.Output;
}

void TLeagueNet::Poll(int ABoard) {
  const TCommandResult poll =
      RunCommand("timeout 60 binkd -p -P " + Address(kHub) + " " +
                 ShellQuote(Game(ABoard).Path("binkd/binkd.cfg")) + " </dev/null");
  EXPECT_EQ(0, poll.ExitCode) << "board " << ABoard << ":\n" << poll.Output;
}

void TLeagueNet::Cycle(int ATimes) {
  // With ATimes = 1: members 2 and 3 run, both poll, the hub runs, both poll again, and after the
  // loop 2 and 3 run once more, so 5 league runs and 4 polls in all.
  for (int i = 0; i < ATimes; ++i) {
    for (int member : kMembers) LeagueRun(member);
    for (int member : kMembers) Poll(member);
    LeagueRun(kHub);
    for (int member : kMembers) Poll(member);
  }
  for (int member : kMembers) LeagueRun(member);
}

void TLeagueNet::Maintenance(int ABoard) {
  const TCommandResult run =
      RunCommand("cd / && VARKAND_CONFIG=" + ShellQuote(Game(ABoard).Path("Vrk.Config")) + " " +
                 ShellQuote(VARKAND_BINARY) + " -maint </dev/null");
  EXPECT_EQ(0, run.ExitCode) << "board " << ABoard << ":\n" << run.Output;
}
