// The door at a caller's real terminal: the Linux telnet client through
// tcpserver and the wrapper in contrib/tcp, the same session over a
// connection that was negotiated before the door started, the node numbers
// of callers at the same time, the warning of a short grant, and a signal
// to a door on a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "e2e/harness.h"
#include "e2e/shell_command.h"
#include "e2e/tcp_port.h"
#include "e2e/unprivileged.h"
#include "support/file_text.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

const std::string kMenuPrompt = "Your command (? for menu): ";
const std::string kOffer = "\xff\xfb\x01\xff\xfb\x03";  // IAC WILL ECHO, IAC WILL SGA

std::string FindTool(const std::string& AName) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::string path = std::string(dir) + "/" + AName;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

int64_t MsSince(TClock::time_point AStart) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - AStart).count();
}

void CopyShippedScreens(const TDoorHarness& ADoor) {
  fs::copy(fs::path(VARKAND_SOURCE_DIR) / "data/screens", ADoor.Path("screens"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The game served with no BBS in front: tcpserver starts the wrapper for
// every connection, the wrapper asks for a name and starts the door.
class TerminalOverTcp : public ::testing::Test {
 protected:
  void SetUp() override {
    TcpServer = FindTool("tcpserver");
    Telnet = FindTool("telnet");
    if (TcpServer.empty() || Telnet.empty()) {
      GTEST_SKIP() << "needs the telnet client and tcpserver (Debian packages telnet and "
                      "ucspi-tcp; make test installs them when it runs as root)";
    }
    Server = std::make_unique<TDoorHarness>(TcpServer);
    CopyShippedScreens(*Server);
    ::setenv("VARKAND", VARKAND_BINARY, 1);
    Port = FreePort();
    ASSERT_GT(Port, 0);
    // No look-ups of names or remote users: they only slow each call down.
    // Run as root, tcpserver runs the calls as the doors' user, as the
    // README's recipe has it.
    ASSERT_TRUE(GiveToGameUser(Server->Dir()));
    std::vector<std::string> args{"-RHl0"};
    if (const TGameUser user = GameUser(); user.Switch) {
      args.insert(args.end(), {"-u", std::to_string(user.Uid), "-g", std::to_string(user.Gid)});
    }
    args.insert(args.end(), {"127.0.0.1", std::to_string(Port),
                             std::string(VARKAND_SOURCE_DIR) + "/contrib/tcp/varkand-tcp-door"});
    Server->Start(args);
    ASSERT_TRUE(Listening(Port)) << "tcpserver did not start on port " << Port;
  }

  // Logs in, corrects a number with backspace, presses up-arrow at the main
  // menu, plays a year and quits; every one-key choice goes without Enter.
  void PlayASession(TDoorHarness& ACaller, const std::string& ANameLine) {
    ASSERT_TRUE(ACaller.Expect("What name do you rule under? ")) << ACaller.Seen();
    ASSERT_TRUE(AnswerUntil(ACaller, ANameLine, "Press any key", {}).Found) << ACaller.Seen();
    const TAnswered welcome = AnswerUntil(ACaller, " ", kMenuPrompt, {});
    ASSERT_TRUE(welcome.Found) << welcome.Shown;
    EXPECT_NE(std::string::npos, welcome.Shown.find("Welcome, Tester! A new varkand awaits."));

    ACaller.Send("\x1b[A");
    EXPECT_EQ("", ACaller.ReadFor(1000)) << "up-arrow at the main menu does nothing";

    ASSERT_TRUE(AnswerUntil(ACaller, "t", "New tax rate (0-100):", {}).Found) << ACaller.Seen();
    ACaller.Send("99");
    ACaller.Send("\x7f\x7f");
    const TAnswered tax = AnswerUntil(ACaller, "30\r", kMenuPrompt, {});
    ASSERT_TRUE(tax.Found) << tax.Shown;
    EXPECT_NE(std::string::npos, tax.Shown.find("Tax rate is now 30%")) << tax.Shown;

    const TAnswered year = AnswerUntil(ACaller, "c", kMenuPrompt, YearAnswers(), 30);
    ASSERT_TRUE(year.Found) << year.Shown;
    EXPECT_NE(std::string::npos, year.Shown.find("It is a NEW Year!")) << year.Shown;

    ASSERT_TRUE(AnswerUntil(ACaller, "q", "Really quit Varkand?", {}).Found) << ACaller.Seen();
    const TAnswered farewell = AnswerUntil(ACaller, "y", "Farewell, ", {});
    EXPECT_TRUE(farewell.Found) << farewell.Shown;
  }

  // A caller connected through tcpserver, at the intro screen as ANameLine.
  std::unique_ptr<TDoorHarness> CallerAtTheIntro(const std::string& AName) {
    auto caller = std::make_unique<TDoorHarness>(VARKAND_BINARY);  // only its connection is used
    caller->ConnectTo(Port);
    EXPECT_TRUE(caller->Expect("What name do you rule under? ")) << caller->Seen();
    caller->Send(AName + "\r\n");
    EXPECT_TRUE(caller->Expect("Press any key")) << caller->Seen();
    return caller;
  }

  // The node number of the call log's line "node N AEvent AName", once it
  // is there (-1 when it does not come within five seconds).
  int NodeInCallLog(const std::string& AEvent, const std::string& AName) {
    const std::regex line("node ([0-9]+) " + AEvent + " " + AName + "\r?$");
    for (const auto start = TClock::now(); MsSince(start) < 5000;) {
      for (const std::string& text : FileLines(Server->Path("data/Vrk.Log"))) {
        std::smatch match;
        if (std::regex_search(text, match, line)) return std::stoi(match[1]);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  std::string TcpServer, Telnet;
  std::unique_ptr<TDoorHarness> Server;
  int Port = -1;
};

TEST_F(TerminalOverTcp, LinuxTelnetClientPlaysInCharacterMode) {
  TDoorHarness telnet(Telnet);
  telnet.Start({"127.0.0.1", std::to_string(Port)}, TDoorStdio::Terminal);
  // The name is typed while the client is still in line mode (the wrapper
  // does not negotiate); the door switches it to character mode.
  PlayASession(telnet, "Tester\r");
  EXPECT_NE(-1, telnet.WaitExit()) << "the client saw the connection close";
}

TEST_F(TerminalOverTcp, ASessionNegotiatedBeforeTheDoorStartsPlaysTheSame) {
  TDoorHarness client(VARKAND_BINARY);  // only its connection is used
  client.ConnectTo(Port);
  // What a BBS and the client agreed before the door was started (the
  // wrapper here reads it as part of the name line and drops it).
  client.Send("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03");
  PlayASession(client, "Tester\r\n");
  const std::string seen = client.Seen();
  const size_t offer = seen.find(kOffer);
  ASSERT_NE(std::string::npos, offer);
  EXPECT_EQ(std::string::npos, seen.find('\xff', offer + kOffer.size()))
      << "the door sent telnet commands after its offer";
  EXPECT_EQ(offer, seen.find('\xff')) << "the door sent telnet commands before its offer";
}

TEST_F(TerminalOverTcp, AClientConfirmingTheOfferGetsNoAnswer) {
  TDoorHarness client(VARKAND_BINARY);
  client.ConnectTo(Port);
  ASSERT_TRUE(client.Expect("What name do you rule under? ")) << client.Seen();
  client.Send("Tester\r\n");
  ASSERT_TRUE(client.Expect(kOffer)) << client.Seen();
  client.Send("\xff\xfd\x01\xff\xfd\x03\xff\xfd\x01");
  ASSERT_TRUE(client.Expect("Press any key")) << client.Seen();
  const std::string more = client.ReadFor(500);
  EXPECT_EQ(std::string::npos, more.find('\xff'));
  EXPECT_EQ(client.Seen().find(kOffer), client.Seen().rfind(kOffer)) << "offered once";
}

// Callers at the same time get different node numbers, so that the call log
// tells them apart; a number is free again once its call has ended.
TEST_F(TerminalOverTcp, CallersAtTheSameTimeGetTheLowestFreeNodeNumbers) {
  auto ann = CallerAtTheIntro("Ann");
  auto bob = CallerAtTheIntro("Bob");
  const int annNode = NodeInCallLog("start", "Ann");
  const int bobNode = NodeInCallLog("start", "Bob");
  EXPECT_EQ(1, annNode);
  EXPECT_EQ(2, bobNode);

  ann->Close();
  ASSERT_NE(-1, NodeInCallLog("end [a-z -]+", "Ann")) << ReadAll(Server->Path("data/Vrk.Log"));
  // The wrapper holds the number until the door has ended.
  const std::string lock = ShellQuote(Server->Path("node-locks/" + std::to_string(annNode)));
  for (const auto start = TClock::now(); MsSince(start) < 5000;) {
    if (RunCommand("flock -n " + lock + " true").ExitCode == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  auto cid = CallerAtTheIntro("Cid");
  EXPECT_EQ(annNode, NodeInCallLog("start", "Cid"));
}

TEST(TerminalWarnings, AOneMinuteGrantIsWarnedOfSoonAfterStartUp) {
  TDoorHarness door(VARKAND_BINARY);
  CopyShippedScreens(door);
  std::string drop = Door32Sys(2, door.ConnectCaller());
  const std::string hour = "\r\n60\r\n";
  drop.replace(drop.find(hour), hour.size(), "\r\n1\r\n");
  const auto start = TClock::now();
  door.Start({"-D" + door.WriteFile("node1/door32.sys", drop)});
  const TAnswered warned =
      AnswerUntil(door, "", "You have 1 minute left before your time is up.", {}, 5);
  ASSERT_TRUE(warned.Found) << warned.Shown;
  EXPECT_LT(MsSince(start), 3000);
  // The prompt the warning interrupted is shown again.
  door.ReadFor(300);
  EXPECT_NE(std::string::npos, StripAnsi(door.Seen())
                                   .find("You have 1 minute left before your time is up.\r\n"
                                         "(Press any key) "))
      << door.Seen();
  door.Close();
  EXPECT_EQ(0, door.WaitExit());
}

TEST(TerminalSignals, SighupEndsADoorOnAPseudoTerminalAtOnce) {
  TDoorHarness door(VARKAND_BINARY);
  door.Start({"-D" + door.WriteFile("node1/DOOR32.SYS", Door32Sys(2, -1))}, TDoorStdio::Terminal);
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  const auto start = TClock::now();
  door.Signal(SIGHUP);
  EXPECT_EQ(0, door.WaitExit(3000));
  EXPECT_LT(MsSince(start), 1000);
}

}  // namespace
