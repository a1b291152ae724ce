// The built door started the way a BBS starts it, with a scripted caller.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "e2e/harness.h"
#include "support/file_text.h"

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::string_literals;

const std::string kClrScr = "\x1b[2J\x1b[1;1f";
const std::string kPrompt =
    "\x1b[1;33m\x1b[40m(\x1b[1;37m\x1b[40mPress any "
    "key\x1b[1;33m\x1b[40m)\x1b[0;37m\x1b[40m\x1b[40m ";
const std::string kMissingIntro =
    "\x1b[1;31m\x1b[40m[missing file: Vrk.Intro.80]\x1b[0;37m\x1b[40m\x1b[40m\r\n";
// What follows the key that answers the intro prompt.
const std::string kAfterIntro = "\r\n\r\n";
// The caller's telnet client announces itself: WILL TERMINAL-TYPE, DO
// SUPPRESS-GO-AHEAD, WILL NAWS with the window size, and the terminal type.
const std::string kNegotiation =
    "\xff\xfb\x18\xff\xfd\x03\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x18\xff\xf0"
    "\xff\xfa\x18\x00"
    "ANSI\xff\xf0"s;

int64_t MsSince(TClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

// The caller hangs up; the door must be gone within about 1.5 seconds.
void HangUpAndExpectQuickEnd(TDoorHarness& door) {
  auto start = TClock::now();
  door.Close();
  EXPECT_EQ(0, door.WaitExit(5000));
  EXPECT_LT(MsSince(start), 1500);
}

TEST(DoorEndToEnd, SocketDoorShowsTheIntroAndAnswersTelnet) {
  TDoorHarness door(VARKAND_BINARY);
  door.WriteFile("screens/Vrk.Intro.80", "|0EWelcome to |0FVarkand\nSecond line\n");
  door.StartSocketDoor();
  door.Send(kNegotiation);
  ASSERT_TRUE(door.Expect(kClrScr)) << door.Seen();
  ASSERT_TRUE(door.Expect("\x1b[1;33m\x1b[40mWelcome to \x1b[1;37m\x1b[40mVarkand\r\nSecond line" +
                          kPrompt))
      << door.Seen();
  door.Send("\x1b[A");  // a cursor key answers the prompt
  EXPECT_TRUE(door.Expect(kAfterIntro)) << door.Seen();
  // The door offers to echo and to suppress go-ahead, first thing; the
  // client's terminal type and window size it refuses.
  const std::string seen = door.Seen();
  EXPECT_EQ(0u, seen.find("\xff\xfb\x01\xff\xfb\x03")) << seen;
  std::string commands;
  for (size_t at = seen.find('\xff'); at != std::string::npos; at = seen.find('\xff', at + 3)) {
    commands += seen.substr(at, 3);
  }
  EXPECT_EQ("\xff\xfb\x01\xff\xfb\x03\xff\xfe\x18\xff\xfe\x1f", commands);
  door.Close();
  EXPECT_EQ(0, door.WaitExit());
}

TEST(DoorEndToEnd, ClosingTheConnectionAtAPromptEndsTheDoor) {
  for (bool dropFile : {false, true}) {
    TDoorHarness door(VARKAND_BINARY);
    if (dropFile) {
      int fd = door.ConnectCaller();
      door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32Sys(2, fd))});
    } else {
      door.StartSocketDoor();
    }
    ASSERT_TRUE(door.Expect(kPrompt)) << door.Seen();
    HangUpAndExpectQuickEnd(door);
  }
}

TEST(DoorEndToEnd, Door32SysNamingTheSocket) {
  for (const std::string& enter : {std::string("\r\n"), std::string("\r\0", 2)}) {
    TDoorHarness door(VARKAND_BINARY);
    int fd = door.ConnectCaller();
    std::string drop = door.WriteFile("node1/door32.sys", Door32Sys(2, fd));
    door.Start({"-D" + drop});
    ASSERT_TRUE(door.Expect(kClrScr + kMissingIntro + kPrompt)) << door.Seen();
    // An escape sequence split across two receives, then Enter.
    door.Send("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    door.Send("[B" + enter);
    EXPECT_TRUE(door.Expect(kAfterIntro)) << door.Seen();
    door.Close();
    EXPECT_EQ(0, door.WaitExit());
  }
}

TEST(DoorEndToEnd, Door32SysOnStandardInputAndOutput) {
  TDoorHarness door(VARKAND_BINARY);
  std::string drop = door.WriteFile("node1/DOOR32.SYS", Door32Sys(2, -1));
  door.Start({"-D" + drop}, TDoorStdio::Pipes);
  ASSERT_TRUE(door.Expect(kMissingIntro + kPrompt)) << door.Seen();
  // Standard input closed at the prompt is a caller who has gone.
  HangUpAndExpectQuickEnd(door);
  EXPECT_NE(std::string::npos, door.ReadFor(500).find("Caller Dropped Carrier."));
}

TEST(DoorEndToEnd, KeysWorkAfterASubnegotiationThatNeverEnds) {
  TDoorHarness door(VARKAND_BINARY);
  int fd = door.ConnectCaller();
  door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32Sys(2, fd))});
  ASSERT_TRUE(door.Expect(kPrompt)) << door.Seen();
  door.Send(" ");
  ASSERT_TRUE(door.Expect("Your command (? for menu): ")) << door.Seen();
  door.Send("t");
  ASSERT_TRUE(door.Expect("New tax rate (0-100):")) << door.Seen();
  // Line noise opens a subnegotiation that is never closed. The noise holds
  // no digit, so only the keys typed after it can set the rate.
  door.Send("\xff\xfa" + std::string(700, 'x') + "40\r");
  EXPECT_TRUE(door.Expect("Tax rate is now \x1b[1;37m\x1b[40m40%")) << door.Seen();
  door.Close();
  EXPECT_EQ(0, door.WaitExit());
}

TEST(DoorEndToEnd, LocalLoginFromStandardInput) {
  TDoorHarness door(VARKAND_BINARY);
  door.Start({}, TDoorStdio::Pipes);
  ASSERT_TRUE(door.Expect(" LOCAL LOGIN - FOR NODE 0")) << door.Seen();
  ASSERT_TRUE(door.Expect("Name or handle ")) << door.Seen();
  ASSERT_TRUE(door.Expect("\x1b[1;37m\x1b[44m" + std::string(40, ' ') + "\x1b[40D")) << door.Seen();
  // Backspace and DEL erase, digits are ignored.
  door.Send(
      "Bo\bb\x7f"
      "1x\r");
  EXPECT_TRUE(door.Expect("Bo\b \bb\b \bx\x1b[0;37m\x1b[40m\x1b[40m\r\n" + kClrScr + kMissingIntro +
                          kPrompt))
      << door.Seen();
  door.Send("k");
  EXPECT_TRUE(door.Expect(kAfterIntro)) << door.Seen();
  door.Close();
  EXPECT_EQ(0, door.WaitExit());
}

TEST(DoorEndToEnd, HangupSignalsEndTheDoorThroughItsExitHandler) {
  for (int sig : {SIGTERM, SIGHUP}) {
    TDoorHarness door(VARKAND_BINARY);
    door.StartSocketDoor(2);
    ASSERT_TRUE(door.Expect(kPrompt)) << door.Seen();
    auto start = TClock::now();
    door.Signal(sig);
    EXPECT_EQ(0, door.WaitExit());
    EXPECT_LT(MsSince(start), 1000);
    // The exit handler left the caller's terminal grey at the bottom left.
    EXPECT_EQ("\x1b[0;37m\x1b[40m\x1b[40m\x1b[255B\x1b[255D", door.ReadFor(1000));
  }
  TDoorHarness console(VARKAND_BINARY);
  console.Start({"-N1", "-Sx", "-D" + console.WriteFile("node1/door32.sys", Door32Sys(2, -1))},
                TDoorStdio::Pipes);
  ASSERT_TRUE(console.Expect(kPrompt)) << console.Seen();
  console.Signal(SIGTERM);
  EXPECT_EQ(0, console.WaitExit());
}

TEST(DoorEndToEnd, HangupSignalEndsADoorWhoseOutputIsNotRead) {
  TDoorHarness door(VARKAND_BINARY);
  std::string screen;
  for (int i = 0; i < 20000; ++i) screen += std::string(79, 'x') + "\n";
  door.WriteFile("screens/Vrk.Intro.80", screen);
  door.Start({"-D" + door.WriteFile("node1/DOOR32.SYS", Door32Sys(2, -1))}, TDoorStdio::Pipes);
  // The BBS stops reading, so the door's output fills the pipe; then it
  // signals the hang-up.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto start = TClock::now();
  door.Signal(SIGTERM);
  EXPECT_EQ(0, door.WaitExit(5000));
  EXPECT_LT(MsSince(start), 1500);
}

// Raw mode: no echo, no line editing, no signals from keys.
bool RawMode(const TDoorHarness& door) {
  termios modes{};
  return door.TerminalModes(modes) && (modes.c_lflag & (ECHO | ICANON | ISIG)) == 0;
}

bool CookedMode(const TDoorHarness& door) {
  termios modes{};
  return door.TerminalModes(modes) &&
         (modes.c_lflag & (ECHO | ICANON | ISIG)) == (ECHO | ICANON | ISIG);
}

TEST(DoorEndToEnd, LocalConsoleOnATerminal) {
  TDoorHarness door(VARKAND_BINARY);
  door.Start({}, TDoorStdio::Terminal);
  ASSERT_TRUE(door.Expect("Name or handle ")) << door.Seen();
  ASSERT_TRUE(door.Expect("\x1b[40D")) << door.Seen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(RawMode(door));
  // Cursor keys are decoded and then no text; nothing is echoed by the
  // terminal itself.
  door.Send("Bo\x1b[A\x1bOB\x1b[3~\r");
  EXPECT_TRUE(door.Expect("Bo\x1b[0;37m")) << door.Seen();
  EXPECT_TRUE(door.Expect(kPrompt)) << door.Seen();
  EXPECT_EQ(std::string::npos, door.Seen().find("\x1bOB"));
  door.Signal(SIGINT);
  EXPECT_EQ(0, door.WaitExit());
  EXPECT_TRUE(CookedMode(door));
}

TEST(DoorEndToEnd, TerminalIsRestoredAfterTheFatalErrorReport) {
  TDoorHarness door(VARKAND_BINARY);
  door.RemoveConfig();
  door.Start({}, TDoorStdio::Terminal);
  ASSERT_TRUE(door.Expect("Hit a key to quit ")) << door.Seen();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(RawMode(door));
  door.Send("x");
  EXPECT_EQ(0, door.WaitExit());
  EXPECT_TRUE(CookedMode(door));
}

TEST(DoorEndToEnd, ReservedModeAndMissingConfiguration) {
  TDoorHarness info(VARKAND_BINARY);
  info.Start({"-info"}, TDoorStdio::Pipes);
  EXPECT_TRUE(info.Expect("\x1b[1;33m\x1b[40m[INFO mode not yet implemented]")) << info.Seen();
  EXPECT_EQ(0, info.WaitExit());

  TDoorHarness none(VARKAND_BINARY);
  none.RemoveConfig();
  const std::string errors = none.Path("door.err");
  none.SetStderrFile(errors);
  none.Start({"-N1", "-S5"}, TDoorStdio::Pipes);
  EXPECT_TRUE(none.Expect("** ERROR: ")) << none.Seen();
  EXPECT_TRUE(none.Expect("Varkand is not set up correctly: no configuration file was found. The "
                          "sysop has been told."))
      << none.Seen();
  EXPECT_TRUE(none.Expect("Hit a key to quit ")) << none.Seen();
  none.Send("x");
  EXPECT_EQ(0, none.WaitExit());
  EXPECT_NE(std::string::npos,
            ReadAll(errors).find("Vrk.Config not found. Set VARKAND_CONFIG=/path/to/Vrk.Config"));
}

}  // namespace
