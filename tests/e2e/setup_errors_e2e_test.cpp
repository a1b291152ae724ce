// A game set up wrongly, through the built program: a configuration named
// by VARKAND_CONFIG that is not there, a players or data directory that is
// missing, and a door whose fault cannot be written to the game's error log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/harness.h"
#include "e2e/shell_command.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const char* const SETPRIV = "/usr/bin/setpriv";

// Runs the program in ADir without a caller (maintenance, the utility).
TCommandResult RunIn(const std::string& ADir, const std::string& AConfig, const std::string& AArgs) {
  return RunCommand("cd " + ShellQuote(ADir) + " && VARKAND_CONFIG=" + ShellQuote(AConfig) + " " +
                    ShellQuote(VARKAND_BINARY) + " " + AArgs + " </dev/null");
}

TEST(SetupErrorsEndToEnd, ConfigurationNamedByTheEnvironmentMustExist) {
  TDoorHarness game(VARKAND_BINARY);  // a usable game in the current directory
  for (const std::string& named : {game.Path("nothing/Vrk.Config"), game.Path("data")}) {
    const TCommandResult run = RunIn(game.Dir(), named, "-maint");
    EXPECT_EQ(2, run.ExitCode) << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("VARKAND_CONFIG=" + named + " names "))
        << run.Output;
    EXPECT_EQ(std::string::npos, run.Output.find("Maintenance")) << run.Output;
  }
  EXPECT_FALSE(fs::exists(game.Path("data/VRK.TOP10.1")));
}

TEST(SetupErrorsEndToEnd, MissingPlayersOrDataDirectoryIsAConfigurationError) {
  struct TCase {
    std::string Key, Dir, What;
  };
  for (const TCase& c : {TCase{"PATH.1", "players", "players"}, TCase{"PATH.2", "data", "data"}}) {
    TDoorHarness game(VARKAND_BINARY);
    const std::string typo = game.Path("typo/" + c.Dir + "/");
    game.WriteConfig(c.Key + "=" + typo + "\n");
    const std::string expected =
        c.Key + " names the " + c.What + " directory " + typo + ", which does not exist";
    for (const std::string mode : {"-maint", "-util"}) {
      const TCommandResult run = RunIn(game.Dir(), game.Path("Vrk.Config"), mode);
      EXPECT_EQ(2, run.ExitCode) << mode << run.Output;
      EXPECT_NE(std::string::npos, run.Output.find(expected)) << mode << run.Output;
    }
    // A caller reads the key in words; the sysop's log gets the path.
    const std::string errors = game.Path("door.err");
    game.SetStderrFile(errors);
    game.StartSocketDoor();
    ASSERT_TRUE(game.Expect("** ERROR: ")) << game.Seen();
    EXPECT_TRUE(game.Expect("Varkand is not set up correctly: " + c.Key + " (the " + c.What +
                            " directory) does not exist. The sysop has been told."))
        << game.Seen();
    ASSERT_TRUE(game.Expect("Hit a key to quit ")) << game.Seen();
    game.Send("x");
    EXPECT_EQ(0, game.WaitExit());
    EXPECT_EQ(std::string::npos, game.Seen().find(typo)) << game.Seen();
    EXPECT_NE(std::string::npos, ReadAll(errors).find(expected)) << c.Key;
    EXPECT_FALSE(fs::exists(game.Path("typo"))) << c.Key;
  }
}

// As root the door runs as nobody, so that directories it may not write stop
// it as they stop a BBS's doors' user.
std::vector<std::string> AsUnprivileged(std::vector<std::string> AArgs) {
  if (::geteuid() != 0) return AArgs;
  AArgs.insert(AArgs.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", VARKAND_BINARY});
  return AArgs;
}

TEST(SetupErrorsEndToEnd, SocketDoorsFaultGoesToStandardErrorWhenTheErrorLogCannotBeWritten) {
  if (::geteuid() == 0 && ::access(SETPRIV, X_OK) != 0) GTEST_SKIP() << "needs setpriv as root";
  TDoorHarness game(::geteuid() == 0 ? SETPRIV : VARKAND_BINARY);
  // The game as root sets it up without giving it to the doors' user.
  for (const char* dir : {"", "players", "data", "messages", "mail", "screens"}) {
    ASSERT_EQ(0, ::chmod(game.Path(dir).c_str(), 0755));
  }
  ASSERT_EQ(0, ::chmod(game.Path("Vrk.Config").c_str(), 0644));
  const std::string errors = game.Path("door.err");  // opened by the test, before the door starts
  game.SetStderrFile(errors);
  const int fd = game.ConnectCaller();
  game.Start(AsUnprivileged({"-D" + game.WriteFile("node1/door32.sys", Door32Sys(2, fd))}));
  ASSERT_TRUE(game.Expect("Press any key")) << game.Seen();
  game.Send(" ");
  ASSERT_TRUE(game.Expect("Varkand could not save its files. The sysop has been told."))
      << game.Seen();
  ASSERT_TRUE(game.Expect("Hit a key to quit ")) << game.Seen();
  game.Send("x");
  EXPECT_EQ(0, game.WaitExit());
  EXPECT_EQ(std::string::npos, game.Seen().find(game.Dir())) << game.Seen();
  const std::string logged = ReadAll(errors);
  EXPECT_NE(std::string::npos, logged.find("varkand: node 1 error: Error writing " +
                                           game.Path("players/TESTER")))
      << logged;
  EXPECT_NE(std::string::npos, logged.find("Permission denied")) << logged;
}

TEST(SetupErrorsEndToEnd, StandardIoDoorKeepsItsFaultsOffStandardError) {
  TDoorHarness game(VARKAND_BINARY);
  game.WriteConfig("PATH.2=" + game.Path("gone/") + "\n");
  const std::string errors = game.Path("door.err");
  game.SetStderrFile(errors);
  game.Start({"-D" + game.WriteFile("node1/door32.sys", Door32Sys(0, -1))}, TDoorStdio::Pipes);
  ASSERT_TRUE(game.Expect("Hit a key to quit ")) << game.Seen();
  game.Send("x");
  EXPECT_EQ(0, game.WaitExit());
  EXPECT_EQ("", ReadAll(errors));
}

}  // namespace
