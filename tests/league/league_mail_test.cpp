#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "league/league_paths.h"
#include "league/letters.h"
#include "league/outbox.h"
#include "league_boards_fixture.h"
#include "platform/files.h"
#include "support/text_search.h"

namespace {

const std::string FROM_BOB = "|07- |06Message From |0EBob@Ice Castle|06 to |0ECid|07 -|02\r\n";

class LeagueMailTest : public LeagueBoardsTest {
 protected:
  void SetUp() override {
    LeagueBoardsTest::SetUp();
    SetUpBoards({{1, "Hub Keep"}, {2, "Ice Castle"}, {3, "Dark Tower"}});
    AddRealm(2, "Bob", 500, 100);
    AddRealm(3, "Cid", 700, 300);
    Settle();
  }

  // Bob of board 2 writes to ARecipient of board ABoard, as the mail command does.
  void Write(int32_t ABoard, const std::string& ARecipient) {
    const TLeagueDirs dirs(Board(2).Dirs.Data);
    WriteFileAtomic(
        NewOutboxEntryPath(dirs, ABoard),
        OutboxEntryText({LetterRecord(kMailKind, {"Bob", ARecipient, {"Well met", "  Bob"}})}));
  }
  std::string Mailbox(int32_t ABoard, const std::string& ARuler) {
    const std::string path = Board(ABoard).Dirs.Mail + ARuler;
    return FileExists(path) ? ReadFileBytes(path) : std::string();
  }
  void ExpectNothingPending() {
    for (int32_t board : {1, 2, 3}) {
      EXPECT_TRUE(FilesIn(board, "data/league/deliveries").empty()) << board;
      EXPECT_TRUE(FilesIn(board, "data/league/outbox").empty()) << board;
    }
  }
};

// Carried as sent, twice over, or lost once and put out again: the letter
// lands in Cid's mailbox once, from "Bob@Ice Castle", and nowhere else.
TEST_F(LeagueMailTest, ALetterToAnotherBoardsRulerIsDeliveredOnce) {
  struct TRow {
    const char* What;
    std::function<TInTransit(std::set<std::string>&)> Mailer;  // given the names seen
  };
  const std::vector<TRow> rows = {
      {"as sent", [](std::set<std::string>&) { return TInTransit{}; }},
      {"each delivered twice, the second renamed by the mailer",
       [](std::set<std::string>&) { return DeliveredTwice(); }},
      {"each lost the first time", LostTheFirstTime},
  };
  for (const TRow& row : rows) {
    const std::string before = Mailbox(3, "Cid");
    Write(3, "Cid");
    std::set<std::string> seen;
    Settle(row.Mailer(seen));
    const std::string arrived = Mailbox(3, "Cid").substr(before.size());
    EXPECT_EQ(1, CountOf(arrived, FROM_BOB + "Well met\r\n  Bob\r\n|07\r\n")) << row.What;
    EXPECT_EQ(1, CountOf(arrived, "Well met")) << row.What;
    EXPECT_EQ("", Mailbox(2, "Bob")) << row.What;
    ExpectNothingPending();
  }
  EXPECT_EQ(3, CountOf(ReadBoardFile(3, "data/Vrk.Mail"), FROM_BOB));
}

// A ruler the board does not have, or a board that has left the league: the
// letter comes back to Bob's mailbox once, from the game, with its lines.
TEST_F(LeagueMailTest, AnUndeliverableLetterComesBackToItsSender) {
  struct TRow {
    const char* What;
    std::function<void()> Send;
    const char* Why;
  } rows[] = {
      {"no such ruler", [&] { Write(3, "Dee"); },
       "Your letter to |0FDee of Dark Tower|0C could not be delivered:\r\n"
       "|0CThere is no ruler of that name on Dark Tower."},
      {"the board has left",
       [&] {
         WriteFile("b1/data/Vrk.Boards", "1 member Hub Keep\n2 member Ice Castle\n");
         Settle();
         Write(3, "Cid");
       },
       "Your letter to |0FCid of board 3|0C could not be delivered:\r\n"
       "|0CTheir board has left the league."},
  };
  for (const TRow& row : rows) {
    DeleteFile(Board(2).Dirs.Mail + "Bob");
    row.Send();
    Settle();
    const std::string back = Mailbox(2, "Bob");
    EXPECT_EQ(1, CountOf(back, "|07- |06Message From |0EVarkand|06 to |0EBob|07 -|02\r\n"))
        << row.What;
    EXPECT_EQ(1, CountOf(back, row.Why)) << row.What << back;
    EXPECT_TRUE(Contains(back, "> Well met\r\n>   Bob\r\n|07\r\n")) << row.What;
    EXPECT_EQ("", Mailbox(3, "Cid")) << row.What;
    ExpectNothingPending();
  }
}

// A league run killed after the commit that applied the letter's packet:
// before the letter reached the mailbox, or after, before its pending
// delivery went. The next run delivers it once.
TEST_F(LeagueMailTest, ARunKilledBetweenTheCommitAndTheDeliveryDeliversOnce) {
  Write(3, "Cid");
  Settle();
  const std::string mailbox = Mailbox(3, "Cid");
  ASSERT_EQ(1, CountOf(mailbox, FROM_BOB));
  // The mark line before the entry names the pending delivery.
  const size_t mark = mailbox.find(
      "\x1e"
      "delivery ");
  ASSERT_EQ(0u, mark);
  const std::string identity = mailbox.substr(10, mailbox.find("\r\n") - 10);
  const std::string entry = mailbox.substr(mailbox.find("\r\n") + 2);
  const std::string pending = "b3/data/league/deliveries/" + identity;
  for (bool appended : {false, true}) {
    if (!appended) DeleteFile(Board(3).Dirs.Mail + "Cid");
    WriteFile(pending, PendingDeliveryText("Cid", entry));
    Run(3);
    EXPECT_EQ(mailbox, Mailbox(3, "Cid")) << appended;
    ExpectNothingPending();
  }
}

}  // namespace
