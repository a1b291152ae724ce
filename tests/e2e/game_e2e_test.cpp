// A caller's visit through the built door: over a real socket with a drop
// file, and in local mode on a pseudo-terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "e2e/harness.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// The fourth line of a new realm's player file. StatOf numbers its values from 4, so index 18 is
// the 15th value (15 here), which the tax command changes. PendingCombatNewsAndMailAreShownOnce
// replaces the first value, 0, with 2 by way of substr(1).
const std::string NEW_REALM_STATS =
    "0 5000 1000 10000 5000 20 0 0 0 0 0 2 0 0 15 0 0 0 4 8 0 30 20 0 10 0 0 0 0 0 5 3 1 0 0 0 0";
const std::string RANKS = "RANK.0=Lord\nRANK.1=Baron\nRANK.2=Duke\nRANK.3=Emperor\n";
const std::string COMMAND_PROMPT = "Your command (? for menu): ";

// The counter of a stats line at a stat index (4 to 40).
int64_t StatOf(const std::string& ALine, int AIndex) {
  std::istringstream in(ALine);
  int64_t value = 0;
  for (int i = 4; i <= AIndex; ++i) in >> value;
  return value;
}

// Uses the local time, as the dates in the player file are compared with it. The 32-byte buffer
// holds the short formats used here.
std::string Today(const char* AFormat) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, AFormat, &local);
  return buf;
}

// Overwrites the harness's screens directory with the shipped screens and returns that directory's
// path.
std::string CopyShippedScreens(const TDoorHarness& ADoor) {
  fs::copy(fs::path(VARKAND_SOURCE_DIR) / "data/screens", ADoor.Path("screens"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return ADoor.Path("screens");
}

// Every call plays in the directories of one game; each call is a door of
// its own, started from a DOOR32.SYS that hands it the caller's socket.
class GameOverSocket : public ::testing::Test {
 protected:
  // Game is never started. Only its directories and screens serve the doors started by Call.
  void SetUp() override { CopyShippedScreens(Game); }

  // Each call gets a harness, and so a temporary directory, of its own. Its configuration appends
  // PATH lines naming Game's directories after the standard ones, and the tests then find the
  // player, data, message and mail files there. The drop file matches Door32Sys's except for the
  // real-name line. It is passed with -D alone, so the socket number reaches the door only through
  // its handle line.
  std::unique_ptr<TDoorHarness> Call(const std::string& AAlias) {
    auto door = std::make_unique<TDoorHarness>(VARKAND_BINARY);
    door->WriteConfig(RANKS + "PATH.1=" + Game.Path("players/") + "\nPATH.2=" + Game.Path("data/") +
                      "\nPATH.3=" + Game.Path("messages/") + "\nPATH.5=" + Game.Path("mail/") +
                      "\nPATH.6=" + Game.Path("screens/") + "\n");
    int fd = door->ConnectCaller();
    std::string drop = "2\r\n" + std::to_string(fd) +
                       "\r\n38400\r\nTest BBS\r\n1\r\nSome Caller\r\n" + AAlias +
                       "\r\n10\r\n60\r\n1\r\n1\r\n";
    door->Start({"-D" + door->WriteFile("node1/door32.sys", drop)});
    EXPECT_TRUE(door->Expect("Press any key")) << door->Seen();  // the intro screen
    door->Send(" ");
    return door;
  }

  // Return answers the quit question. The farewell and exit code 0 show that the game ended
  // normally.
  void Quit(TDoorHarness& ADoor, const std::string& AFarewell) {
    ADoor.Send("q");
    EXPECT_TRUE(ADoor.Expect("Really quit Varkand?")) << ADoor.Seen();
    ADoor.Send("\r");
    EXPECT_TRUE(ADoor.Expect(AFarewell)) << ADoor.Seen();
    EXPECT_EQ(0, ADoor.WaitExit());
  }

  TDoorHarness Game{VARKAND_BINARY};
};

TEST_F(GameOverSocket, NewRealmStatusTaxQuitAndReturn) {
  // The player file is named by the alias in upper case. A later call as "ann lee" reaches the
  // same file.
  const std::string file = Game.Path("players/ANN LEE");
  {
    auto door = Call("Ann Lee");
    ASSERT_TRUE(door->Expect("Welcome, Ann Lee! A new varkand awaits.")) << door->Seen();
    ASSERT_TRUE(door->Expect(COMMAND_PROMPT)) << door->Seen();
    // Four lines: the date, the date with the day of the year, the time, and the stats line.
    auto lines = FileLines(file);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(Today("%b %d"), lines[0]);
    // stoi drops leading zeros. For example, on Mar 02 of a common year %j gives "061" and the
    // line reads "Mar 02 61".
    EXPECT_EQ(Today("%b %d ") + std::to_string(std::stoi(Today("%j"))), lines[1]);
    EXPECT_EQ(' ', lines[2][0]);
    EXPECT_TRUE(lines[2].ends_with("AM") || lines[2].ends_with("PM")) << lines[2];
    EXPECT_EQ(NEW_REALM_STATS, lines[3]);
    // The player list keeps the alias as first typed.
    EXPECT_EQ(std::vector<std::string>{"Ann Lee"}, FileLines(Game.Path("data/VRK.PLAYERS")));

    door->Send("y");
    ASSERT_TRUE(door->Expect("Your Current Status")) << door->Seen();
    ASSERT_TRUE(door->Expect(COMMAND_PROMPT)) << door->Seen();
    // Colour codes are stripped so that the padded columns can be matched as plain text.
    std::string status = StripAnsi(door->Seen());
    EXPECT_NE(std::string::npos, status.find("  Acres:    5000\r\n  Serfs:    1000\r\n"));
    EXPECT_NE(std::string::npos, status.find("  Tax Rate: 15%\r\n"));

    door->Send("t");
    ASSERT_TRUE(door->Expect("New tax rate (0-100):")) << door->Seen();
    door->Send("40\r");
    ASSERT_TRUE(door->Expect("Tax rate is now ")) << door->Seen();
    ASSERT_TRUE(door->Expect(COMMAND_PROMPT)) << door->Seen();
    // The new rate is already in the file before quitting.
    EXPECT_EQ(40, StatOf(FileLines(file)[3], 18));

    Quit(*door, "Farewell, Lord Ann Lee!");
    lines = FileLines(file);
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(1, StatOf(lines[3], 38));  // PlaysToday
    EXPECT_EQ(2, StatOf(lines[3], 36));  // ConsecutivePlays
    EXPECT_EQ(40, StatOf(lines[3], 18));
  }
  {
    // The lower-case alias finds the existing realm. The greeting uses this call's spelling, while
    // the player list keeps the first spelling.
    auto door = Call("ann lee");
    ASSERT_TRUE(door->Expect("Welcome back, Lord ann lee!")) << door->Seen();
    ASSERT_TRUE(door->Expect(COMMAND_PROMPT)) << door->Seen();
    Quit(*door, "Farewell, Lord ann lee!");
    EXPECT_EQ(2, StatOf(FileLines(file)[3], 38));
    EXPECT_EQ(std::vector<std::string>{"Ann Lee"}, FileLines(Game.Path("data/VRK.PLAYERS")));
  }
}

TEST_F(GameOverSocket, PendingCombatNewsAndMailAreShownOnce) {
  // A returning realm with 2 as its first value, hence the title Duke. The news and mail files are
  // named by the alias as given, unlike the upper-cased player file.
  Game.WriteFile("players/TESTER",
                 "Mar 01\nMar 02 61\n 9:00AM\n2" + NEW_REALM_STATS.substr(1) + "\n");
  Game.WriteFile("messages/Tester", "|02Mar 13  9:41 PM |06Bob raided your mills.\r\n");
  Game.WriteFile("mail/Tester", "From Bob: well met\r\n");
  {
    auto door = Call("Tester");
    ASSERT_TRUE(door->Expect("Welcome back, Duke Tester!")) << door->Seen();
    ASSERT_TRUE(door->Expect("--- Combat news while you were away ---")) << door->Seen();
    ASSERT_TRUE(door->Expect("Bob raided your mills.")) << door->Seen();
    ASSERT_TRUE(door->Expect("--- You have new mail ---")) << door->Seen();
    ASSERT_TRUE(door->Expect("From Bob: well met")) << door->Seen();
    ASSERT_TRUE(door->Expect("Press any key")) << door->Seen();
    door->Send(" ");
    ASSERT_TRUE(door->Expect(COMMAND_PROMPT)) << door->Seen();
    // The news and mail files are removed once shown, which is why the second call shows neither.
    EXPECT_FALSE(fs::exists(Game.Path("messages/Tester")));
    EXPECT_FALSE(fs::exists(Game.Path("mail/Tester")));
    Quit(*door, "Farewell, Duke Tester!");
  }
  {
    auto door = Call("Tester");
    ASSERT_TRUE(door->Expect(COMMAND_PROMPT)) << door->Seen();
    std::string seen = door->Seen();
    EXPECT_EQ(std::string::npos, seen.find("Combat news while you were away"));
    EXPECT_EQ(std::string::npos, seen.find("You have new mail"));
    Quit(*door, "Farewell, Duke Tester!");
  }
}

TEST_F(GameOverSocket, NamesThatCannotNameAFileAreRefused) {
  // Each alias is refused before any command prompt, and the door still exits with 0.
  for (const std::string alias : {"..", " . "}) {
    auto door = Call(alias);
    EXPECT_TRUE(door->Expect("Sorry, your name cannot be used in Varkand")) << door->Seen();
    EXPECT_EQ(0, door->WaitExit());
    EXPECT_EQ(std::string::npos, door->Seen().find("Your command"));
  }
  // A socket handed over without a drop file names no caller at all.
  TDoorHarness door(VARKAND_BINARY);
  // -N1 and -S name the node and the socket, but without -D the door has no caller name.
  door.Start({"-N1", "-S" + std::to_string(door.ConnectCaller())});
  EXPECT_TRUE(door.Expect("The BBS passed no name for you")) << door.Seen();
  EXPECT_EQ(0, door.WaitExit());
  // Both directories are checked: the refused calls wrote no player into Game, and this door wrote
  // none into its own.
  EXPECT_TRUE(fs::is_empty(Game.Path("players")));
  EXPECT_TRUE(fs::is_empty(door.Path("players")));
  EXPECT_FALSE(fs::exists(Game.Path("data/VRK.PLAYERS")));
}

// What a terminal shows, without colours and carriage returns (the
// terminal's own output processing may add some).
std::string ScreenText(const std::string& AOutput) {
  // For example, "Y\r\n\r\n---" becomes "Y\n\n---".
  std::string text = StripAnsi(AOutput);
  std::erase(text, '\r');
  return text;
}

// The modes a new pseudo-terminal starts with, as the door's terminal had
// them before the door ran.
termios FreshTerminalModes() {
  // If openpty fails, the modes stay zero-filled and the comparison in SysopLogsInPlaysAndQuits
  // fails.
  int master = -1, slave = -1;
  termios modes{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &modes);
    ::close(master);
    ::close(slave);
  }
  return modes;
}

TEST(GameOnTerminal, SysopLogsInPlaysAndQuits) {
  // Taken before the door runs. After it exits, these modes are compared field by field with the
  // modes of its pseudo-terminal.
  const termios before = FreshTerminalModes();
  TDoorHarness door(VARKAND_BINARY);
  CopyShippedScreens(door);
  // Only ranks are added, so the door keeps the harness's own directories.
  door.WriteConfig(RANKS);
  door.Start({}, TDoorStdio::Terminal);
  ASSERT_TRUE(door.Expect("LOCAL LOGIN - FOR NODE")) << door.Seen();
  ASSERT_TRUE(door.Expect("Press Enter at the prompt to log in as SYSOP.")) << door.Seen();
  ASSERT_TRUE(door.Expect("Name or handle ")) << door.Seen();
  ASSERT_TRUE(door.Expect("\x1b[40D")) << door.Seen();  // the line editor is ready
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  door.Send("\r");
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  door.Send(" ");
  ASSERT_TRUE(door.Expect("Welcome, SYSOP! A new varkand awaits.")) << door.Seen();
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();

  // The key appears once, written by the game; the terminal does not echo it.
  size_t typedAt = door.Seen().size();
  door.Send("y");
  ASSERT_TRUE(door.Expect("Your Current Status")) << door.Seen();
  // Measured from typedAt, the text starts with the key in upper case and a blank line.
  EXPECT_TRUE(ScreenText(door.Seen().substr(typedAt)).starts_with("Y\n\n---"))
      << door.Seen().substr(typedAt);
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();
  EXPECT_NE(std::string::npos, ScreenText(door.Seen()).find("Name:     SYSOP\n"));

  typedAt = door.Seen().size();
  door.Send("q");
  ASSERT_TRUE(door.Expect("Really quit Varkand?")) << door.Seen();
  EXPECT_TRUE(ScreenText(door.Seen().substr(typedAt)).starts_with("Q\n\nReally"))
      << door.Seen().substr(typedAt);
  door.Send("\r");
  ASSERT_TRUE(door.Expect("Farewell, Lord SYSOP!")) << door.Seen();
  EXPECT_EQ(0, door.WaitExit());

  termios after{};
  // The harness still holds the door's side of the terminal, so its modes can be read after the
  // door has exited.
  ASSERT_TRUE(door.TerminalModes(after));
  EXPECT_EQ(before.c_iflag, after.c_iflag);
  EXPECT_EQ(before.c_oflag, after.c_oflag);
  EXPECT_EQ(before.c_cflag, after.c_cflag);
  EXPECT_EQ(before.c_lflag, after.c_lflag);
  EXPECT_EQ(0, std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc));
  // A sysop login also creates a four-line player file, named SYSOP.
  EXPECT_EQ(4u, FileLines(door.Path("players/SYSOP")).size());
}

}  // namespace
