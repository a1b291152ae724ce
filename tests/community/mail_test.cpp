/*
 * Tests the player-mail feature: picking a recipient from the roster in data/VRK.PLAYERS,
 * confirming, typing up to five lines, and adding one entry to both the recipient's file under
 * mail/ and the log data/Vrk.Mail. It also covers the league path, where a letter to another
 * board's ruler goes to data/league/outbox instead, and ShowNewMail, which shows a mailbox and
 * removes what it showed. MailTest drives DoMail by queuing keys with Io.Type and returning the
 * screen output, so each test is a key script followed by checks on output and files. NewMailTest
 * wraps ShowNewMail with a callback that can add to the mailbox while it is shown, acting as
 * another node. Expected text is compared byte for byte, including the |NN codes and CR LF line
 * ends.
 */
#include "community/mail.h"

#include "league/board_list.h"
#include "league/letters.h"
#include "league/outbox.h"
#include "league/standing_files.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "support/feature_fixture.h"
#include "year/text_in_order.h"

namespace {

// Confirmation printed after a successful send to Bob Roe; tests expect it after the editor
// prompt.
const std::string SENT =
    "\r\n|0AMail sent to |0FBob Roe|0A.|07\r\n"
    "|07They will see it next time they log in.|07\r\n";

// The caller from SetUpCaller is Ann Lee with rank 3. The roster lists her first, then two rulers,
// and only BOB ROE has a player record, so Cy Ash shows as a missing record.
class MailTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    SetUpCaller();
    // Rank 3 puts the title "Prince" before the sender's name in the mail header; rank 99 later
    // gives an empty title.
    P.Stats.Rank = 3;
    WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\nCy Ash\n");
    // Record files are named by the upper-case name; rank 1 is listed as "Count".
    WritePlayer("BOB ROE", 1);
  }

  // Queues the keys, runs one DoMail and returns the output.
  std::string Mail(const std::string& AKeys) {
    Io.Type(AKeys);
    DoMail(Call(), P);
    return Output();
  }
  // The record has two date lines and a time line, then the stats line from BuildStatsLine; only
  // the rank differs from a new player.
  void WritePlayer(const std::string& AFile, int64_t ARank) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Stats.Rank = ARank;
    WriteFile("players/" + AFile, "Mar 01\nMar 14 73\n 9:00AM\n" + BuildStatsLine(p.Stats) + "\n");
  }
  // An absent file reads as the empty string, so absent and empty compare alike.
  std::string Read(const std::string& ARelative) {
    return FileExists(Path(ARelative)) ? ReadFileBytes(Path(ARelative)) : std::string();
  }
};

// MailCandidates trims each name and keeps that trimmed form and the roster order. It drops
// blanks, exact "." and "..", and every case-insensitive whole-name match of the caller,
// duplicates included. "Ann Leet", "../Dee" and "..." stay.
TEST(MailCandidates, TheCallerAndNamesThatNameNoMailboxAreLeftOut) {
  const std::vector<std::string> roster = {" ann lee ", "Bob Roe", "ANN LEE", "\tCy Ash\r",
                                           "",          "   ",     ".",       "..",
                                           "../Dee",    "...",     "Ann Leet"};
  EXPECT_EQ((std::vector<std::string>{"Bob Roe", "Cy Ash", "../Dee", "...", "Ann Leet"}),
            MailCandidates(roster, "Ann Lee"));
  // The caller's own name is trimmed too, so " ANN LEE" still removes "Ann Lee".
  EXPECT_EQ((std::vector<std::string>{"Bob Roe"}),
            MailCandidates({"Bob Roe", "Ann Lee"}, " ANN LEE"));
}

// A roster holding only the caller, in any case, ends at once with this message and no prompt, so
// no keys are needed.
TEST_F(MailTest, NoOneElseToWriteTo) {
  WriteFile("data/VRK.PLAYERS", "ANN LEE\n");
  EXPECT_EQ(
      "\r\n|0E--- Send Player Mail ---|07\r\n|0CThere are no other rulers to write to.|07\r\n",
      Mail(""));
}

// A blank line and 21 rulers fill a page. Q ends the listing, not the
// choice: a ruler left unshown can still be written to.
TEST_F(MailTest, QStopsTheListingAndAnyNumberCanStillBeChosen) {
  std::string roster = "Ann Lee\n";
  for (int i = 1; i <= 40; ++i) roster += "Other " + std::to_string(i) + "\n";
  WriteFile("data/VRK.PLAYERS", roster);
  // q answers the first More prompt. 30 and Return pick Other 30, because the caller is left out
  // of the numbering. y confirms, then one line is typed and an empty line ends the message.
  const std::string out = Mail("q30\ryWell met\r\r");
  const size_t more = out.find("|0E-- More -- ");
  ASSERT_NE(std::string::npos, more);
  // The trailing space keeps "Other 2" or "Other 1" from matching. All 21 shown rulers come before
  // the More prompt, and "Other 22" never appears.
  EXPECT_LT(out.find("|0EOther 21 "), more);
  EXPECT_FALSE(Contains(out, "Other 22 "));
  // After q, the More prompt is blanked with 60 spaces and a carriage return before the send
  // prompt.
  EXPECT_TRUE(TextInOrder(out.substr(more), {std::string(60, ' ') + "\r\r\n|03Send mail to ",
                                             "|0AMail sent to |0FOther 30|0A.|07"}));
  EXPECT_TRUE(Contains(Read("mail/Other 30"), "Well met\r\n"));
}

// Names are padded to 20 columns, and the longer name is not cut. A ruler without a record shows
// "(record missing)" in place of a rank, and rank 40 shows an empty title.
TEST_F(MailTest, TheListShowsRanksAndMissingRecords) {
  WriteFile("data/VRK.PLAYERS", "Ann Lee\nBob Roe\nCy Ash\nA Very Long Ruler Name Indeed\n");
  WritePlayer("A VERY LONG RULER NAME INDEED", 40);
  // Return cancels, so the check stops just past the |0F that follows "Send mail to".
  std::string out = Mail("\r");
  EXPECT_EQ(
      "\r\n|0E--- Send Player Mail ---|07\r\n\r\n"
      "  |0F 1|07. |0EBob Roe             |07 Rank: |0ACount\r\n"
      "  |0F 2|07. |0ECy Ash              |07 (record missing)\r\n"
      "  |0F 3|07. |0EA Very Long Ruler Name Indeed|07 Rank: |0A\r\n"
      "\r\n|03Send mail to |07(|0Enumber|07, |0EReturn|07=|0Ecancel|07)|03: |0F",
      out.substr(0, out.find("|0F", out.find("Send mail to")) + 3));
}

// Nothing may be sent, and every queued key must be read. Return cancels, and 0 and 3 are out of
// range for the two-entry list. n declines the confirmation and is echoed as "N". "1\r\r\r" picks
// Bob, accepts with Return, then ends on an empty first line; a line of spaces counts as empty.
TEST_F(MailTest, ChoicesThatSendNothing) {
  struct {
    std::string keys, line;
  } cases[] = {
      {"\r", "|03: |0F"},
      {"0\r", "|0CNot a valid choice.|07\r\n"},
      {"3\r", "|0CNot a valid choice.|07\r\n"},
      {"2\rn", "|02Is |0FCy Ash|02 correct? |07(|0EY|07/|0En|07)|02: N\r\n"},
      {"1\r\r\r", "|0C(empty message -- not sent)|07\r\n"},
      {"1\ry   \r", "|0C(empty message -- not sent)|07\r\n"},
  };
  for (const auto& c : cases) {
    std::string out = Mail(c.keys);
    EXPECT_TRUE(Contains(out, c.line)) << c.keys;
    EXPECT_FALSE(Contains(out, "Mail sent")) << c.keys;
    EXPECT_TRUE(Io.Input.empty()) << c.keys;
  }
  // A failed choice creates neither the mail directory nor the log.
  EXPECT_FALSE(DirectoryExists(Path("mail")));
  EXPECT_FALSE(FileExists(Path("data/Vrk.Mail")));
}

TEST_F(MailTest, TheEntryReachesTheMailboxAndTheLogAlike) {
  // Return at the Y/n question accepts. Typed |0E codes and the leading spaces of "  indented" are
  // kept, and the whitespace-only line ends the message without being stored.
  std::string out = Mail("1\r\rHello there, |0Eneighbour|07.\r  indented\r   \r");
  EXPECT_TRUE(TextInOrder(out, {"|02Is |0FBob Roe|02 correct? |07(|0EY|07/|0En|07)|02: \r\r\n",
                                "\r\n|06Enter up to 5 lines, |0FReturn|06 on an empty line ends.|07"
                                "\r\n|05: |0F",
                                SENT}));
  // Each entry is a header with title and names, the lines joined by CR LF, and a closing |07
  // line. The same bytes go to the mailbox and to the log.
  const std::string entry =
      "|07- |06Message From |0EPrince Ann Lee|06 to |0EBob Roe|07 -|02\r\n"
      "Hello there, |0Eneighbour|07.\r\n  indented\r\n|07\r\n";
  EXPECT_EQ(entry, Read("mail/Bob Roe"));
  EXPECT_EQ(entry, Read("data/Vrk.Mail"));
  // A second message is added after the first.
  P.Stats.Rank = 99;
  Mail("1\ry1\r2\r3\r4\r5\r");
  const std::string second =
      "|07- |06Message From |0E Ann Lee|06 to |0EBob Roe|07 "
      "-|02\r\n1\r\n2\r\n3\r\n4\r\n5\r\n|07\r\n";
  EXPECT_EQ(entry + second, Read("mail/Bob Roe"));
  EXPECT_EQ(entry + second, Read("data/Vrk.Mail"));
}

// A directory at the mailbox path makes the write fail. The caller sees the failure message, and
// the log file is never created.
TEST_F(MailTest, AMailboxThatCannotBeWrittenIsReportedAndNotLogged) {
  EnsureDirectory(Path("mail/Bob Roe"));
  std::string out = Mail("1\ryhello\r\r");
  EXPECT_TRUE(Contains(out,
                       "|0CYour mail to |0FBob Roe|0C was not sent: it could not be written. "
                       "The sysop has been told.|07\r\n"));
  EXPECT_FALSE(Contains(out, "Mail sent"));
  EXPECT_FALSE(FileExists(Path("data/Vrk.Mail")));
}

// Slashes in a name become underscores in the mailbox file name, which keeps the file inside
// mail/; the screen keeps the name as listed. ".." is filtered out, so only one ruler is numbered.
TEST_F(MailTest, NamesWithSeparatorsStayInTheMailDirectory) {
  WriteFile("data/VRK.PLAYERS", "Ann Lee\n../../escape\n..\n");
  std::string out = Mail("1\ryhi\r\r");
  EXPECT_TRUE(Contains(out, "|0AMail sent to |0F../../escape|0A.|07"));
  EXPECT_TRUE(FileExists(Path("mail/.._.._escape")));
  EXPECT_FALSE(FileExists(Path("escape")));
  EXPECT_FALSE(FileExists(Path("../escape")));
  EXPECT_FALSE(Contains(out, " 2|07."));
}

// On a board in a league the caller may pick another board (one of the
// hub's list, not suspended, with rulers in the league's standing) and then
// its ruler; the letter waits in the league's outbox for that board.
TEST_F(MailTest, ALetterToAnotherBoardsRulerWaitsInTheLeaguesOutbox) {
  // The board list flags Frozen Pit as suspended, and it is left out although Zed is in the
  // standing; Ice Castle, where the standing places Ann Lee, is left out too.
  JoinLeague();
  const TBoardList boards{5, 1,
                          {{1, false, "Hub Keep"},
                           {2, false, "Ice Castle"},
                           {3, false, "Dark Tower"},
                           {4, true, "Frozen Pit"}}};
  WriteFile("data/league/boards", BoardListText(boards));
  // Each standing entry starts with a board number, then the ruler's name; Dark Tower (3) has Cid
  // and Dee, listed in standing order.
  const TStanding standing{kLeagueStandingBoard, 9,
                           {{3, "Cid", 900, 50, 10, 1, 2},
                            {2, "Ann Lee", 800, 40, 10, 1, 2},
                            {4, "Zed", 700, 30, 10, 0, 2},
                            {1, "Hal", 600, 20, 10, 0, 2},
                            {3, "Dee", 500, 10, 10, 0, 2}}};
  WriteFile("data/league/standing", StandingFileText(standing));

  // "a" picks another board, 2 picks Dark Tower (the second listed), 2 picks Dee, and y confirms.
  const std::string out = Mail("a2\r2\ryHello from afar\r\r");
  EXPECT_TRUE(TextInOrder(out, {"|02Is |0FDee of Dark Tower|02 correct?",
                                "|0AMail sent to |0FDee of Dark Tower|0A.|07"}));
  EXPECT_TRUE(TextInOrder(out, {"  |0F 1|07. |0EHub Keep|07\r\n  |0F 2|07. |0EDark Tower|07\r\n",
                                "|03Which board ",
                                "  |0F 1|07. |0ECid                 |07 Rank: |0ACount\r\n"
                                "  |0F 2|07. |0EDee                 |07 Rank: |0ABaron\r\n",
                                "|03Send mail to "}));
  EXPECT_FALSE(Contains(out, "Frozen Pit"));
  EXPECT_FALSE(Contains(out, "Ice Castle"));
  std::vector<std::string> entries;
  // Exactly one outbox entry exists; its name starts with the target board as three digits, and it
  // holds a MAIL record of sender, recipient and text. The log names the recipient as "Dee@Dark
  // Tower", and no local mailbox is made.
  ASSERT_TRUE(ListNames(Path("data/league/outbox"), entries));
  ASSERT_EQ(1u, entries.size());
  EXPECT_TRUE(entries[0].starts_with("003-"));
  EXPECT_EQ(OutboxEntryText({{"MAIL", {"Ann Lee", "Dee", "Hello from afar"}}}),
            Read("data/league/outbox/" + entries[0]));
  EXPECT_EQ("|07- |06Message From |0EPrince Ann Lee|06 to |0EDee@Dark Tower|07 -|02\r\n"
            "Hello from afar\r\n|07\r\n",
            Read("data/Vrk.Mail"));
  EXPECT_FALSE(DirectoryExists(Path("mail")));

  // "T" (or any other key) writes to a ruler of this board as before.
  EXPECT_TRUE(Contains(Mail("t1\ryHi\r\r"), "|0AMail sent to |0FBob Roe|0A.|07"));
  EXPECT_TRUE(Contains(Read("mail/Bob Roe"), "Hi\r\n"));
}

// No caller is set up; every call works on the mailbox file mail/Ann Lee.
class NewMailTest : public FeatureTest {
 protected:
  // Shows the mailbox; AArriving is appended by another node while it is shown.
  std::string Show(const std::string& AArriving = "") {
    shown.clear();
    // The callback receives the mailbox text while it is shown. Adding to the file inside it
    // mimics a letter arriving mid-display.
    EXPECT_TRUE(ShowNewMail(Call(), Path("mail/Ann Lee"), [&](const std::string& AText) {
      shown = AText;
      if (!AArriving.empty()) AppendToFile(Path("mail/Ann Lee"), AArriving);
    }));
    return Output();
  }
  std::string shown;
};

// Only the bytes that were shown are removed, so the "second" entry arrives after display and
// stays. The output holds the heading and a closing line, while the mail text reaches only the
// callback. The second Show empties and removes the file, and a call with no file returns false.
TEST_F(NewMailTest, MailArrivingWhileShownStaysForTheNextLogin) {
  WriteFile("mail/Ann Lee", "first\r\n|07\r\n");
  EXPECT_EQ("\r\n|0E--- You have new mail ---|07\r\n|07\r\n", Show("second\r\n|07\r\n"));
  EXPECT_EQ("first\r\n|07\r\n", shown);
  EXPECT_EQ("second\r\n|07\r\n", ReadFileBytes(Path("mail/Ann Lee")));
  Show();
  EXPECT_EQ("second\r\n|07\r\n", shown);
  EXPECT_FALSE(FileExists(Path("mail/Ann Lee")));
  EXPECT_FALSE(ShowNewMail(Call(), Path("mail/Ann Lee"), [](const std::string&) {}));
}

TEST_F(NewMailTest, MailShownToACallerWhoHasGoneIsKept) {
  WriteFile("mail/Ann Lee", "first\r\n|07\r\n");
  // With carrier down for a socket caller, the shown mail is not removed.
  Door().StdIO = false;  // a socket caller
  Io.CarrierUp = false;
  Show();
  EXPECT_EQ("first\r\n|07\r\n", ReadFileBytes(Path("mail/Ann Lee")));
}

// A letter from another board lands with its delivery's mark, which the
// reader never sees. Should a killed league run have left its pending
// delivery, the reader ends it before the letter leaves the mailbox, so no
// later delivery brings the letter again.
TEST_F(NewMailTest, ALettersMarkIsNotShownAndEndsAPendingDeliveryLeftBehind) {
  WriteFile("data/VRK.PLAYERS", "Ann Lee\n");
  // DeliverPending moves a pending letter into mail/ and deletes the pending file; redelivering
  // the same id later returns "" and makes no mailbox. The log ends up with the entry exactly
  // once.
  const TDeliveryDirs dirs{Path("data"), Path("mail")};
  const std::string pending = PendingDeliveryPath(TLeagueDirs(dirs.Data), "003-00ab-7-1");
  const std::string entry = MailboxEntryText("Cid@Dark Tower", "Ann Lee", {"from afar"});
  WriteFileAtomic(pending, PendingDeliveryText("Ann Lee", entry));
  EXPECT_EQ("Letter 003-00ab-7-1 delivered to Ann Lee.", DeliverPending(dirs, "003-00ab-7-1"));
  EXPECT_FALSE(FileExists(pending));
  WriteFileAtomic(pending, PendingDeliveryText("Ann Lee", entry));  // the run killed before it went
  Show();
  EXPECT_EQ(entry, shown);
  EXPECT_FALSE(FileExists(Path("mail/Ann Lee")));
  EXPECT_FALSE(FileExists(pending));
  EXPECT_EQ("", DeliverPending(dirs, "003-00ab-7-1"));
  EXPECT_FALSE(FileExists(Path("mail/Ann Lee")));
  EXPECT_EQ(entry, ReadFileBytes(Path("data/Vrk.Mail")));
}

// A mailbox rewritten with other content during display is left whole; the return value is not
// checked here.
TEST_F(NewMailTest, AMailboxReplacedWhileShownIsKept) {
  WriteFile("mail/Ann Lee", "old\r\n");
  shown.clear();
  ShowNewMail(Call(), Path("mail/Ann Lee"),
              [&](const std::string&) { WriteFile("mail/Ann Lee", "other\r\n"); });
  EXPECT_EQ("other\r\n", ReadFileBytes(Path("mail/Ann Lee")));
}

}  // namespace
