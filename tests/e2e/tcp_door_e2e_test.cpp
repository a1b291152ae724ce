// The door-server wrapper of contrib/tcp on its own, with a stand-in door:
// it refuses to run as root whatever its settings, and what the door writes
// on standard error reaches the wrapper's standard error (the log of
// tcpserver or systemd).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/harness.h"
#include "e2e/shell_command.h"
#include "e2e/unprivileged.h"

namespace fs = std::filesystem;

namespace {

const std::string WRAPPER = std::string(VARKAND_SOURCE_DIR) + "/contrib/tcp/varkand-tcp-door";

// A stand-in door in the game directory: the shell commands AScript, run
// with the wrapper's arguments.
std::string StandInDoor(TDoorHarness& AGame, const std::string& AScript) {
  const std::string door = AGame.WriteFile("door.sh", "#!/bin/sh\n" + AScript + "\n");
  fs::permissions(door, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  return door;
}

// The wrapper for a caller who types Ann, with the settings it reads, after
// APrefix (more settings, or the switch to the game's user); the result's
// output is the wrapper's standard error alone.
TCommandResult CallThroughTheWrapper(const TDoorHarness& AGame, const std::string& ADoor,
                                     const std::string& APrefix) {
  return RunCommand("{ printf 'Ann\\r\\n' | " + APrefix + "/usr/bin/env VARKAND=" +
                    ShellQuote(ADoor) + " VARKAND_CONFIG=" + ShellQuote(AGame.Path("Vrk.Config")) +
                    " VARKAND_MINUTES=60 " + ShellQuote(WRAPPER) + " >/dev/null; }");
}

TEST(TcpDoorWrapper, RefusesToRunAsRootAndSaysWhatToDo) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs only as root (the tests do not run as root)";
  TDoorHarness game(VARKAND_BINARY);  // only its directory is used
  const std::string door = StandInDoor(game, "touch " + ShellQuote(game.Path("started")));
  for (const char* node : {"", "VARKAND_NODE=1 "}) {
    const TCommandResult run = CallThroughTheWrapper(game, door, node);
    EXPECT_EQ(1, run.ExitCode) << node;
    EXPECT_NE(std::string::npos, run.Output.find("refusing to run as root")) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("tcpserver -u and -g")) << run.Output;
    EXPECT_FALSE(fs::exists(game.Path("started"))) << node;
  }
}

TEST(TcpDoorWrapper, TheDoorsStandardErrorReachesTheWrappers) {
  TDoorHarness game(VARKAND_BINARY);
  const std::string door = StandInDoor(
      game, "echo \"door trouble on node $(sed -n 11p \"${1#-D}\" | tr -d '\\r')\" >&2");
  ASSERT_TRUE(GiveToGameUser(game.Dir()));
  const TCommandResult run = CallThroughTheWrapper(game, door, AsGameUserPrefix());
  EXPECT_EQ(0, run.ExitCode) << run.Output;
  EXPECT_EQ("door trouble on node 1\n", run.Output);
}

}  // namespace
