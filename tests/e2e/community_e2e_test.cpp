// Gambling, the Wall and mail through the built door, several callers of one
// game at once, each on a real socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

#include "e2e/harness.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

// Each RANK.n names the title shown for a player whose stat index 4 holds n: Ann Lee is given 2
// and appears as "Duke Ann Lee", while Bob Roe keeps the default 0 and is greeted as "Lord".
const std::string RANKS = "RANK.0=Lord\nRANK.1=Baron\nRANK.2=Duke\nRANK.3=Emperor\n";
const std::string COMMAND_PROMPT = "Your command (? for menu): ";
// In milliseconds for Expect; ComposeOnWall divides it by 1000 for AnswerUntil, giving 20.
const int SLOW_MS = 20000;  // many doors share two cores

// A new realm's counters with some of them (stat index, value) changed.
std::string StatsLine(const std::vector<std::pair<int, int64_t>>& AChanges) {
  // The 37 counters hold stat indexes 4 to 40, and StatsLine accepts only indexes in that range.
  // Index 8 (money) starts at 5000, index 34 at 5 and index 35 (Wall access) at 3.
  std::vector<int64_t> stats = {0, 5000, 1000, 10000, 5000, 20, 0, 0, 0,  0,  0, 2,  0,
                                0, 15,   0,    0,     0,    4,  8, 0, 30, 20, 0, 10, 0,
                                0, 0,    0,    0,     5,    3,  1, 0, 0,  0,  0};
  // Shifts the stat index down to the vector position; for example, {35, 4} overwrites stats[31].
  for (auto [index, value] : AChanges) stats[index - 4] = value;
  std::string line;
  // Joins the values with single spaces, with no space before the first or after the last.
  for (int64_t value : stats) line += (line.empty() ? "" : " ") + std::to_string(value);
  return line;
}

class CommunityOverSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every caller's PATH.6 points at this copy, so all the doors show the real screens.
    fs::copy(fs::path(VARKAND_SOURCE_DIR) / "data/screens", Game.Path("screens"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  void WritePlayer(const std::string& AFile, const std::vector<std::pair<int, int64_t>>& AStats) {
    // The stats line is the fourth line of the file, the one MoneyOf reads with at(3).
    Game.WriteFile("players/" + AFile, "Mar 01\nMar 01 60\n 9:00AM\n" + StatsLine(AStats) + "\n");
  }
  int64_t MoneyOf(const std::string& AFile) {
    std::istringstream in(FileLines(Game.Path("players/" + AFile)).at(3));
    int64_t value = 0;
    // Reads the first five counters and keeps the last one read, which is stat index 8. A new
    // realm therefore gives 5000.
    for (int i = 4; i <= 8; ++i) in >> value;
    return value;
  }

  // A caller dials in and passes the intro screen.
  std::unique_ptr<TDoorHarness> Call(const std::string& AAlias) {
    auto door = std::make_unique<TDoorHarness>(VARKAND_BINARY);
    // Each caller has its own harness, but all their PATH keys point into Game's directories, so
    // they share one set of players, data, mail and Wall files.
    door->WriteConfig(RANKS + "PATH.1=" + Game.Path("players/") + "\nPATH.2=" + Game.Path("data/") +
                      "\nPATH.3=" + Game.Path("messages/") + "\nPATH.5=" + Game.Path("mail/") +
                      "\nPATH.6=" + Game.Path("screens/") + "\n");
    int fd = door->ConnectCaller();
    // The connected socket's number goes on the drop file's second line, and the alias goes on the
    // seventh.
    door->Start({"-D" + door->WriteFile("node1/door32.sys",
                                        "2\r\n" + std::to_string(fd) +
                                            "\r\n38400\r\nTest BBS\r\n1\r\nSome Caller\r\n" +
                                            AAlias + "\r\n10\r\n60\r\n1\r\n1\r\n")});
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(door->Expect("Press any key", SLOW_MS)) << door->Seen();
    door->Send(" ");
    return door;
  }
  // Sends the keys once the text has been shown.
  static void Answer(TDoorHarness& ADoor, const std::string& AText, const std::string& AKeys) {
    // A failed ASSERT returns only from this helper, so the test continues and fails on its next
    // wait.
    ASSERT_TRUE(ADoor.Expect(AText, SLOW_MS)) << ADoor.Seen();
    ADoor.Send(AKeys);
  }
  static void Quit(TDoorHarness& ADoor) {
    Answer(ADoor, COMMAND_PROMPT, "q");
    Answer(ADoor, "Really quit Varkand?", "\r");
    EXPECT_EQ(0, ADoor.WaitExit());
  }
  // At the main menu: writes a message on the Wall up to the preview question.
  static void ComposeOnWall(TDoorHarness& ADoor, const std::string& AMessage, bool AAnonymous) {
    ASSERT_TRUE(ADoor.Expect(COMMAND_PROMPT, SLOW_MS)) << ADoor.Seen();
    // A Wall of nine or ten messages stops at the More prompt on the way.
    ASSERT_TRUE(
        AnswerUntil(ADoor, "e", "Write on The Varkand Wall?", {{"-- More --", " "}}, SLOW_MS / 1000)
            .Found)
        << ADoor.Seen();
    ADoor.Send("y");
    Answer(ADoor, "Write Anonymously?", AAnonymous ? "y" : "n");
    Answer(ADoor, "(Press Return on a blank line to end):", AMessage + "\r");
    // The Enter sent on the blank line ends the message.
    Answer(ADoor, "\r\n", "\r");
    ASSERT_TRUE(ADoor.Expect("Does this look OK?", SLOW_MS)) << ADoor.Seen();
  }
  static void ConfirmPost(TDoorHarness& ADoor) {
    ADoor.Send("\r");
    ASSERT_TRUE(ADoor.Expect("Your message has been posted to The Varkand Wall.", SLOW_MS))
        << ADoor.Seen();
  }

  // Nothing starts this harness; the tests use only its directory, paths and files.
  TDoorHarness Game{VARKAND_BINARY};
};

TEST_F(CommunityOverSocket, MailFromAnnReachesBobAtHisNextLogin) {
  WritePlayer("ANN LEE", {{4, 2}});
  WritePlayer("BOB ROE", {});
  // The players list gives Ann a recipient list in which Bob Roe is chosen as entry 1.
  Game.WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\n");
  {
    auto ann = Call("Ann Lee");
    Answer(*ann, COMMAND_PROMPT, "!");
    ASSERT_TRUE(ann->Expect("Bob Roe", SLOW_MS)) << ann->Seen();
    Answer(*ann, "Send mail to", "1\r");
    Answer(*ann, "correct?", "y");
    Answer(*ann, "Enter up to 5 lines", "Well met, neighbour.\r");
    // Control bytes, a DEL and an escape sequence typed into a line.
    Answer(*ann, "\r\n", "Bring \x01x\x7fgrain|\x1b[31m and |0Egold|07.\r");
    Answer(*ann, "\r\n", "   Yours, Ann\r");
    Answer(*ann, "\r\n", "\r");
    ASSERT_TRUE(ann->Expect("Mail sent to", SLOW_MS)) << ann->Seen();
    ASSERT_TRUE(ann->Expect("They will see it next time they log in.")) << ann->Seen();
    Quit(*ann);
  }
  const std::string mailbox = ReadAll(Game.Path("mail/Bob Roe"));
  // The recipient's mailbox and data/Vrk.Mail hold the same text. Only the mailbox is removed once
  // Bob reads it.
  EXPECT_EQ(mailbox, ReadAll(Game.Path("data/Vrk.Mail")));
  std::vector<std::string> lines = FileLines(Game.Path("mail/Bob Roe"));
  ASSERT_EQ(5u, lines.size()) << mailbox;
  EXPECT_EQ("|07- |06Message From |0EDuke Ann Lee|06 to |0EBob Roe|07 -|02\r", lines[0]);
  EXPECT_EQ("Well met, neighbour.\r", lines[1]);
  EXPECT_EQ("Bring grain|1m and |0Egold|07.\r", lines[2]);  // the editor takes printable keys only
  EXPECT_EQ("   Yours, Ann\r", lines[3]);
  EXPECT_EQ("|07\r", lines[4]);
  for (const std::string& line : lines) {
    // Stops before each line's final \r, which every expected line keeps.
    EXPECT_TRUE(std::none_of(line.begin(), line.end() - 1, [](char c) {
      return static_cast<unsigned char>(c) < 32 || c == 127;
    })) << line;
  }

  auto bob = Call("Bob Roe");
  // Bob's stat index 4 was left at 0, so he is greeted with RANK.0.
  ASSERT_TRUE(bob->Expect("Welcome back, Lord Bob Roe!")) << bob->Seen();
  ASSERT_TRUE(bob->Expect("--- You have new mail ---")) << bob->Seen();
  ASSERT_TRUE(bob->Expect("Message From ")) << bob->Seen();
  ASSERT_TRUE(bob->Expect("Duke Ann Lee")) << bob->Seen();
  ASSERT_TRUE(bob->Expect("Well met, neighbour.")) << bob->Seen();
  ASSERT_TRUE(bob->Expect("   Yours, Ann")) << bob->Seen();
  Answer(*bob, "Press any key", " ");
  Quit(*bob);
  EXPECT_FALSE(fs::exists(Game.Path("mail/Bob Roe")));
  EXPECT_EQ(mailbox, ReadAll(Game.Path("data/Vrk.Mail")));
}

TEST_F(CommunityOverSocket, EightCallersPostingAtOnceAllKeepTheirPosts) {
  const int callers = 8;
  auto alias = [](int i) { return "Caller " + std::to_string(100 + i); };
  auto message = [](int i) { return "Greetings from the realm number " + std::to_string(i); };
  std::vector<std::unique_ptr<TDoorHarness>> doors;
  // All eight are logged in and waiting at the preview before any of them posts, so the eight
  // writes of the Wall file overlap.
  for (int i = 0; i < callers; ++i) doors.push_back(Call(alias(i)));
  for (int i = 0; i < callers; ++i) ComposeOnWall(*doors[i], message(i), i % 2 == 0);
  for (auto& door : doors) door->Send("\r");  // every post at the same moment
  for (auto& door : doors) {
    ASSERT_TRUE(door->Expect("Your message has been posted", SLOW_MS)) << door->Seen();
    Quit(*door);
  }
  std::vector<std::string> wall = FileLines(Game.Path("data/Vrk.Wall"));
  // Ten entries of two lines each, message then signature. The eight new posts sit ahead of the
  // two entries already there.
  ASSERT_EQ(20u, wall.size());
  for (int i = 0; i < callers; ++i) {
    auto at = std::find(wall.begin(), wall.end(), message(i));
    ASSERT_NE(wall.end(), at) << message(i);
    // Each even-numbered caller wrote anonymously, and the file keeps that author with a leading
    // "*".
    EXPECT_EQ((i % 2 == 0 ? "*" : "") + alias(i), *(at + 1));
  }
  EXPECT_EQ("Live long and conquer!", wall[16]);
  EXPECT_EQ("Nobody", wall[19]);

  // Three more posts, one after the other: the tenth pushes out the default
  // message and the eleventh the oldest of the eight.
  auto last = Call("Caller 100");
  for (int i = 1; i <= 3; ++i) {
    ComposeOnWall(*last, "One more message, number " + std::to_string(i), false);
    ConfirmPost(*last);
  }
  Quit(*last);
  std::vector<std::string> expected;
  for (int i = 3; i >= 1; --i) {
    expected.push_back("One more message, number " + std::to_string(i));
    expected.push_back("Caller 100");
  }
  expected.insert(expected.end(), wall.begin(), wall.begin() + 14);
  EXPECT_EQ(expected, FileLines(Game.Path("data/Vrk.Wall")));
}

TEST_F(CommunityOverSocket, OnlyHighWallAccessSeesWhoWroteAnonymously) {
  // Stat index 35 is the Wall access level: the default 3 shows "Anonymous", while 4 shows the
  // author.
  WritePlayer("READER THREE", {{35, 3}});
  WritePlayer("READER FOUR", {{35, 4}});
  {
    auto writer = Call("Shadow Writer");
    ComposeOnWall(*writer, "Nobody knows who wrote this", true);
    ConfirmPost(*writer);
    Quit(*writer);
  }
  struct {
    std::string alias, signature;
  } readers[] = {{"Reader Three", "- Anonymous\r\n"}, {"Reader Four", "- *Shadow Writer\r\n"}};
  for (const auto& reader : readers) {
    auto door = Call(reader.alias);
    Answer(*door, COMMAND_PROMPT, "e");
    Answer(*door, "Write on The Varkand Wall?", "n");
    Quit(*door);
    const std::string screen = StripAnsi(door->Seen());
    EXPECT_NE(std::string::npos,
              screen.find("Nobody knows who wrote this\r\n    " + reader.signature))
        << reader.alias << screen;
    // Reader Three's screen must not contain "Shadow" anywhere, and Reader Four's must contain it.
    EXPECT_EQ(reader.alias == "Reader Three", screen.find("Shadow") == std::string::npos);
  }
}

TEST_F(CommunityOverSocket, ALostBetStaysLostWhenTheCallerHangsUp) {
  WritePlayer("ANN LEE", {{34, 1000}});  // no end of wins stops the betting
  auto door = Call("Ann Lee");
  Answer(*door, COMMAND_PROMPT, "g");
  const std::regex result("You (won|lost) ([0-9]+) dollars!");
  // The starting money of a new realm, stat index 8.
  int64_t money = 5000;
  for (bool lost = false; !lost;) {
    Answer(*door, "Bet how much", "100\r");
    Answer(*door, "Pick a number between", "1\r");
    ASSERT_TRUE(door->Expect(" dollars!", SLOW_MS)) << door->Seen();
    const std::string screen = StripAnsi(door->Seen());
    std::smatch match;
    // Seen() holds every earlier round as well, so only the last match belongs to this bet.
    for (auto it = std::sregex_iterator(screen.begin(), screen.end(), result);
         it != std::sregex_iterator(); ++it) {
      match = *it;
    }
    ASSERT_FALSE(match.empty()) << screen;
    lost = match[1] == "lost";
    // For example, a win of 100 takes 5000 to 5100, and a loss then brings it back to 5000.
    money += (lost ? -1 : 1) * std::stoll(match[2]);
  }
  // Waiting for the next prompt ensures the losing round has finished before the line drops.
  ASSERT_TRUE(door->Expect("Bet how much", SLOW_MS)) << door->Seen();
  door->Close();  // hangs up instead of leaving the tables
  EXPECT_EQ(0, door->WaitExit());
  // The saved money must equal the tally, including the final loss, even though the caller never
  // left the tables.
  EXPECT_EQ(money, MoneyOf("ANN LEE"));
  std::vector<std::string> log = FileLines(Game.Path("data/Vrk.Gamble"));
  ASSERT_FALSE(log.empty());
  // The last line of the gamble log must record this losing bet of 100.
  EXPECT_NE(std::string::npos, log.back().find("  Ann Lee lost 100 dollars (Odds ")) << log.back();
}

}  // namespace
