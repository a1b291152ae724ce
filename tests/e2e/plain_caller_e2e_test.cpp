// A caller whose DOOR32.SYS declares a plain-text terminal plays a short
// visit without receiving a single escape sequence; an ANSI caller still
// gets colours.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace {

// DOOR32.SYS for caller Tester on node 1, telnet on this handle, with the
// terminal given on line 10 (0 plain text, 1 ANSI).
std::string Door32WithTerminal(int AHandle, int AEmulation) {
  return "2\r\n" + std::to_string(AHandle) +
         "\r\n38400\r\nTest BBS\r\n1\r\nTest Caller\r\nTester\r\n10\r\n60\r\n" +
         std::to_string(AEmulation) + "\r\n1\r\n";
}

// Log in, look at the status and the menu, change the tax rate with a typo
// mended by backspace, quit; everything the caller received.
std::string ShortVisit(int AEmulation) {
  TDoorHarness door(VARKAND_BINARY);
  door.WriteFile("screens/Vrk.Intro.80",
                 "\x1b[2J|0EWelcome to \x1b[1;37mVarkand\x1b[0m\nSecond line\n");
  door.WriteFile("screens/Vrk.Menu1", "|0B[|0FC|0B] |07Play a new year\n");
  const int fd = door.ConnectCaller();
  door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32WithTerminal(fd, AEmulation))});
  const std::string prompt = "Your command (? for menu): ";
  EXPECT_TRUE(door.Expect("Press any key")) << door.Seen();
  door.Send(" ");
  EXPECT_TRUE(door.Expect("Play a new year")) << door.Seen();
  EXPECT_TRUE(door.Expect(prompt)) << door.Seen();
  door.Send("y");
  EXPECT_TRUE(door.Expect("Your Current Status")) << door.Seen();
  EXPECT_TRUE(door.Expect(prompt)) << door.Seen();
  door.Send("t");
  EXPECT_TRUE(door.Expect("New tax rate (0-100):")) << door.Seen();
  door.Send("45\b0\r");
  EXPECT_TRUE(door.Expect("Tax rate is now ")) << door.Seen();
  EXPECT_TRUE(door.Expect("40%")) << door.Seen();
  EXPECT_TRUE(door.Expect(prompt)) << door.Seen();
  door.Send("q");
  EXPECT_TRUE(door.Expect("Really quit Varkand?")) << door.Seen();
  door.Send("\r");
  EXPECT_TRUE(door.Expect("Farewell")) << door.Seen();
  EXPECT_EQ(0, door.WaitExit());
  while (door.ReadAvailable(200)) {
  }
  return door.Seen();
}

TEST(PlainCallerEndToEnd, PlainTextCallerGetsNoEscapeSequences) {
  const std::string plain = ShortVisit(0);
  EXPECT_EQ(std::string::npos, plain.find('\x1b')) << plain;
  EXPECT_NE(std::string::npos, plain.find("\r\nWelcome to Varkand\r\nSecond line")) << plain;
  EXPECT_NE(std::string::npos, plain.find("45\b \b0")) << plain;

  const std::string ansi = ShortVisit(1);
  EXPECT_NE(std::string::npos, ansi.find("\x1b[2J")) << ansi;
  EXPECT_NE(std::string::npos, ansi.find("\x1b[1;37mVarkand")) << ansi;
}

}  // namespace
