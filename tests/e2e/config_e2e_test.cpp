// Configured directories and callers' names through the built door: where
// player files land, directories that coincide, and names no file may carry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "e2e/harness.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const char* const SETPRIV = "/usr/bin/setpriv";
const std::string COMMAND_PROMPT = "Your command (? for menu): ";

// A DOOR32.SYS handing the door the caller's socket under this alias.
std::string Door32(int ASocket, const std::string& AAlias) {
  return "2\r\n" + std::to_string(ASocket) + "\r\n38400\r\nTest BBS\r\n1\r\nSome Caller\r\n" +
         AAlias + "\r\n10\r\n60\r\n1\r\n1\r\n";
}

// Every file below the directory, relative to it.
std::set<std::string> FilesBelow(const std::string& ADir) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(ADir)) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), ADir).string());
  }
  return files;
}

// Root may write anywhere, so as root the door runs as nobody: a player file
// meant for "/" then fails loudly instead of landing there.
bool RunAsNobody() {
  return ::geteuid() == 0 && ::access(SETPRIV, X_OK) == 0;
}

TEST(ConfigEndToEnd, EmptyPlayersDirectoryIsTheConfigurationsDirectory) {
  const std::string alias = "Varkand Root Probe";
  const bool nobody = RunAsNobody();
  TDoorHarness door(nobody ? SETPRIV : VARKAND_BINARY);
  door.WriteConfig("PATH.1=\n");
  for (const char* dir : {"", "data", "messages", "mail"}) {
    ASSERT_EQ(0, ::chmod(door.Path(dir).c_str(), 0777));
  }
  int fd = door.ConnectCaller();
  std::vector<std::string> args;
  if (nobody) args = {"--reuid=65534", "--regid=65534", "--clear-groups", VARKAND_BINARY};
  args.push_back("-D" + door.WriteFile("node1/door32.sys", Door32(fd, alias)));
  door.Start(args);
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  door.Send(" ");
  ASSERT_TRUE(door.Expect("Welcome, " + alias + "! A new varkand awaits.")) << door.Seen();
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();
  door.Send("q");
  ASSERT_TRUE(door.Expect("Really quit Varkand?")) << door.Seen();
  door.Send("\r");
  EXPECT_EQ(0, door.WaitExit());

  EXPECT_EQ(4u, FileLines(door.Path("VARKAND ROOT PROBE")).size());
  EXPECT_EQ(std::vector<std::string>{alias}, FileLines(door.Path("data/VRK.PLAYERS")));
  EXPECT_FALSE(fs::exists("/VARKAND ROOT PROBE"));
  std::error_code ec;
  fs::remove("/VARKAND ROOT PROBE", ec);  // should a fault have put it there
}

TEST(ConfigEndToEnd, CoincidingDirectoriesStopTheGameBeforeAnythingIsWritten) {
  TDoorHarness door(VARKAND_BINARY);
  door.WriteConfig("PATH.3=" + door.Path("players/") + "\n");
  int fd = door.ConnectCaller();
  const std::string drop = door.WriteFile("node1/door32.sys", Door32(fd, "Ann Lee"));
  const std::set<std::string> before = FilesBelow(door.Dir());
  const std::string errors = door.Dir() + ".err";  // beside the game: nothing is written in it
  door.SetStderrFile(errors);
  door.Start({"-D" + drop});
  ASSERT_TRUE(door.Expect("** ERROR: ")) << door.Seen();
  // The caller reads which keys are wrong; the paths are for the sysop.
  EXPECT_TRUE(door.Expect("Varkand is not set up correctly: PATH.1 and PATH.3 name the same "
                          "directory. The sysop has been told."))
      << door.Seen();
  ASSERT_TRUE(door.Expect("Hit a key to quit ")) << door.Seen();
  door.Send("x");
  EXPECT_EQ(0, door.WaitExit());
  EXPECT_EQ(std::string::npos, door.Seen().find("Welcome"));
  EXPECT_EQ(std::string::npos, door.Seen().find(door.Dir())) << door.Seen();
  EXPECT_EQ(before, FilesBelow(door.Dir()));
  const std::string logged = ReadAll(errors);
  fs::remove(errors);
  EXPECT_NE(std::string::npos,
            logged.find("varkand: node 1 error: PATH.1 and PATH.3 name the same directory (" +
                        door.Path("players/") +
                        "); give each of PATH.1, PATH.2, PATH.3 and PATH.5 its own directory"))
      << logged;
}

TEST(ConfigEndToEnd, NamesNoFileMayCarryAreRefused) {
  for (const std::string& alias : {std::string("Evil\x1b[2JGuy"), std::string(300, 'A')}) {
    TDoorHarness door(VARKAND_BINARY);
    int fd = door.ConnectCaller();
    door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32(fd, alias))});
    ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
    door.Send(" ");
    EXPECT_TRUE(door.Expect("Sorry, your name cannot be used in Varkand")) << door.Seen();
    EXPECT_EQ(0, door.WaitExit());
    EXPECT_EQ(std::string::npos, door.Seen().find("Welcome")) << alias;
    EXPECT_TRUE(fs::is_empty(door.Path("players"))) << alias;
    EXPECT_FALSE(fs::exists(door.Path("data/VRK.PLAYERS"))) << alias;
  }
}

}  // namespace
