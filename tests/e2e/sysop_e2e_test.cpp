// The sysop's side of the built door: the usage screen without a
// configuration, runs for a scheduler (plain output, exit codes), the call
// and error logs, the caller's name beside the socket switches, and a door
// started in another directory than its game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "e2e/harness.h"
#include "e2e/visit.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const char* const SETPRIV = "/usr/bin/setpriv";

bool Contains(const std::string& AText, const std::string& APart) {
  return AText.find(APart) != std::string::npos;
}

TEST(SysopEndToEnd, UsageScreenNeedsNoConfiguration) {
  for (const char* help : {"-?", "/?", "-h", "--help"}) {
    TDoorHarness door(VARKAND_BINARY);
    door.RemoveConfig();
    door.Start({help}, TDoorStdio::Pipes);
    EXPECT_TRUE(door.Expect(" USAGE: varkand <PARAMETERS>")) << help << door.Seen();
    EXPECT_TRUE(door.Expect("  -MAINT ")) << help << door.Seen();
    EXPECT_EQ(0, door.WaitExit()) << help;
    EXPECT_FALSE(Contains(door.Seen(), "\x1b")) << help;
    EXPECT_FALSE(Contains(door.Seen(), "ERROR")) << help;
  }
}

// Under a scheduler standard output is a file or a pipe and standard input
// has ended: the report is plain text and the run ends at once, not zero.
TEST(SysopEndToEnd, FailedRunsForASchedulerArePlainAndNotZero) {
  {
    TDoorHarness run(VARKAND_BINARY);
    run.RemoveConfig();
    run.Start({"-maint"}, TDoorStdio::Pipes);
    run.Close();
    EXPECT_EQ(2, run.WaitExit());
    const std::string out = run.ReadFor(1000);
    EXPECT_TRUE(Contains(out, "\n** ERROR: Vrk.Config not found.")) << out;
    EXPECT_TRUE(Contains(out, "Hit a key to quit \n")) << out;
    EXPECT_FALSE(Contains(out, "\x1b")) << out;
    EXPECT_FALSE(Contains(out, "Carrier")) << out;
  }
  {
    TDoorHarness run(VARKAND_BINARY);
    run.Start({"-maint"}, TDoorStdio::Pipes);
    EXPECT_EQ(0, run.WaitExit(20000));
    const std::string out = run.ReadFor(1000);
    EXPECT_TRUE(Contains(out, "Maintenance completed successfully")) << out;
    EXPECT_FALSE(Contains(out, "\x1b")) << out;
  }
}

// A run that fails on the way (here the roster cannot be read) ends with 1
// and leaves its error in the error log.
TEST(SysopEndToEnd, FailedMaintenanceIsLogged) {
  const bool root = ::geteuid() == 0;
  if (root && ::access(SETPRIV, X_OK) != 0) GTEST_SKIP() << "root may read any file";
  TDoorHarness run(root ? SETPRIV : VARKAND_BINARY);
  for (const char* dir : {"", "players", "data", "messages", "mail"}) {
    ASSERT_EQ(0, ::chmod(run.Path(dir).c_str(), 0777));
  }
  ASSERT_EQ(0, ::chmod(run.WriteFile("data/VRK.PLAYERS", "Ann\n").c_str(), 0));
  std::vector<std::string> args;
  if (root) args = {"--reuid=65534", "--regid=65534", "--clear-groups", VARKAND_BINARY};
  args.push_back("-maint");
  run.Start(args);
  EXPECT_EQ(1, run.WaitExit());
  const std::string errors = ReadAll(run.Path("data/VRK.ERROR"));
  EXPECT_TRUE(std::regex_search(
      errors, std::regex("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d maintenance error: Error "
                         "reading .*VRK.PLAYERS: Permission denied\r\n$")))
      << errors;
}

TEST(SysopEndToEnd, CallsAreLogged) {
  TDoorHarness door(VARKAND_BINARY);
  int fd = door.ConnectCaller();
  door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32Sys(2, fd))});
  PlayAndQuit(door, "Tester");

  // A caller who hangs up at the intro screen.
  fd = door.ConnectCaller();
  door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32Sys(2, fd))});
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  door.Close();
  EXPECT_EQ(0, door.WaitExit());

  const std::string log = ReadAll(door.Path("data/Vrk.Log"));
  const std::string stamp = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ";
  EXPECT_TRUE(std::regex_match(
      log, std::regex(stamp + "node 1 start Tester\r\n" + stamp + "node 1 end quit Tester\r\n" +
                      stamp + "node 1 start Tester\r\n" + stamp + "node 1 end hang-up Tester\r\n")))
      << log;
}

// Some BBS packages hand over the socket with -N and -S and write the
// caller's details to a drop file: the connection is the switches', the name
// the drop file's (whose own connection lines are ignored).
TEST(SysopEndToEnd, SocketSwitchesWithADropFile) {
  TDoorHarness door(VARKAND_BINARY);
  int fd = door.ConnectCaller();
  const std::string drop = door.WriteFile("node1/door32.sys", Door32Sys(2, 999));
  door.Start({"-N1", "-S" + std::to_string(fd), "-D" + drop});
  PlayAndQuit(door, "Tester");
}

TEST(SysopEndToEnd, SocketSwitchesWithoutADropFileTellTheCaller) {
  TDoorHarness door(VARKAND_BINARY);
  door.Start({"-N1", "-S" + std::to_string(door.ConnectCaller())});
  EXPECT_TRUE(door.Expect("The BBS passed no name for you")) << door.Seen();
  EXPECT_EQ(0, door.WaitExit());
  EXPECT_FALSE(Contains(door.Seen(), "Welcome"));
  EXPECT_TRUE(fs::is_empty(door.Path("players")));
  EXPECT_TRUE(Contains(ReadAll(door.Path("data/VRK.ERROR")),
                       " node 1 error: the BBS passed no caller name; add -D<drop file>"));
}

TEST(SysopEndToEnd, RelativeDirectoriesFollowTheConfigurationNotTheStartDirectory) {
  TDoorHarness door(VARKAND_BINARY);
  door.WriteConfig(
      "PATH.1=players\nPATH.2=./data/\nPATH.3=messages\nPATH.5=mail\nPATH.6=screens\n");
  door.WriteFile("screens/Vrk.Intro.80", "The intro of this game");
  const std::string elsewhere = door.Path("bbs/node1");
  fs::create_directories(elsewhere);
  door.SetStartDirectory(elsewhere);
  int fd = door.ConnectCaller();
  door.Start({"-D" + door.WriteFile("bbs/node1/door32.sys", Door32Sys(2, fd))});
  ASSERT_TRUE(door.Expect("The intro of this game")) << door.Seen();
  PlayAndQuit(door, "Tester");
  EXPECT_TRUE(fs::exists(door.Path("players/TESTER")));
  EXPECT_TRUE(Contains(ReadAll(door.Path("data/VRK.PLAYERS")), "Tester"));
  EXPECT_EQ(1, std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()));
}

}  // namespace
