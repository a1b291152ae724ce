// The door started as the launch recipes for sysops start it: behind the
// TCP wrapper with the connection as standard input and output (tcpserver,
// inetd, a systemd socket with Accept=yes), and on a pseudo-terminal with a
// DOOR32.SYS whose handle is -1 (a BBS that runs doors on standard I/O).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "e2e/harness.h"
#include "e2e/visit.h"
#include "e2e/shell_command.h"
#include "e2e/unprivileged.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const fs::path CONTRIB = fs::path(VARKAND_SOURCE_DIR) / "contrib";
const std::string WRAPPER = (CONTRIB / "tcp/varkand-tcp-door").string();

// The wrapper gets the caller's connection as standard input and output,
// as tcpserver, inetd and systemd hand it over, and nothing else of ours.
// The name line may carry telnet negotiation and control bytes from the
// caller's client; only the name is left of it. It runs as the doors' user
// (the wrapper refuses root).
TEST(LaunchEndToEnd, TcpWrapperWithTheConnectionOnStandardInputAndOutput) {
  struct TCase {
    std::string Typed, Name;
  };
  const TCase cases[] = {
      {"Tester\r\n", "Tester"},
      {std::string("\xff\xfb\x18\xff\xfd\x03  Ann\x07 Lee \r\n"), "Ann Lee"},
  };
  for (const auto& c : cases) {
    TDoorHarness door(AsGameUser("/bin/sh", {}).Program);
    const std::string conn = std::to_string(door.ConnectCaller());
    fs::create_directories(door.Path("tmp"));
    ASSERT_TRUE(GiveToGameUser(door.Dir()));
    door.Start(AsGameUser("/bin/sh", {"-c",
                                      "VARKAND=$1 TMPDIR=$2; export VARKAND TMPDIR; exec \"$3\" <&" +
                                          conn + " >&" + conn + " " + conn + "<&-",
                                      "sh", VARKAND_BINARY, door.Path("tmp"), WRAPPER})
                   .Args);
    ASSERT_TRUE(door.Expect("What name do you rule under? ")) << door.Seen();
    door.Send(c.Typed);
    PlayAndQuit(door, c.Name);
    std::string upper = c.Name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(fs::is_regular_file(door.Path("players/" + upper))) << c.Name;
    // The drop file with the caller's name does not outlive the call.
    EXPECT_TRUE(fs::is_empty(door.Path("tmp"))) << c.Name;
  }
}

// The socket units for the door-only server, checked by systemd itself,
// with the wrapper's path pointing at the wrapper in the source tree.
TEST(LaunchEndToEnd, TheSystemdSocketUnitsPassSystemdsCheck) {
  const std::string socket = ReadAll(CONTRIB / "systemd/varkand-door.socket");
  const std::string service = ReadAll(CONTRIB / "systemd/varkand-door@.service");
  EXPECT_NE(std::string::npos, socket.find("\nAccept=yes\n"));
  EXPECT_NE(std::string::npos, service.find("\nStandardInput=socket\n"));
  EXPECT_NE(std::string::npos, service.find("\nStandardOutput=socket\n"));
  if (!HaveCommand("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";

  const fs::path dir =
      fs::temp_directory_path() / ("varkand-door-units-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "varkand-door.socket") << socket;
  std::ofstream(dir / "varkand-door@.service") << std::regex_replace(
      service, std::regex("/usr/local/share/varkand/contrib/tcp/varkand-tcp-door"), WRAPPER);
  const TCommandResult check =
      RunCommand("cd " + ShellQuote(dir.string()) +
                 " && systemd-analyze verify ./varkand-door.socket ./varkand-door@.service");
  fs::remove_all(dir);
  EXPECT_EQ(0, check.ExitCode) << check.Output;
  EXPECT_EQ("", check.Output);
}

// A BBS that runs the door on a pseudo-terminal and writes a DOOR32.SYS
// with handle -1: the caller plays on standard input and output.
TEST(LaunchEndToEnd, StandardIOOnATerminalWithDoor32HandleMinusOne) {
  TDoorHarness door(VARKAND_BINARY);
  const std::string drop = door.WriteFile("node1/door32.sys", Door32Sys(2, -1));
  door.Start({"-D" + drop}, TDoorStdio::Terminal);
  PlayAndQuit(door, "Tester");
  EXPECT_TRUE(fs::is_regular_file(door.Path("players/TESTER")));
}

}  // namespace
