#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <functional>
#include <set>

#include "league/board_list.h"
#include "league/league_round.h"
#include "league/league_state.h"
#include "league/packet_files.h"
#include "rules/news.h"
#include "league_boards_fixture.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/text_search.h"

namespace {

class LeagueRunTest : public LeagueBoardsTest {
 protected:
  void SetUp() override {
    LeagueBoardsTest::SetUp();
    SetUpBoards({{1, "Hub Keep"}, {2, "Ice Castle"}, {3, "Dark Tower"}});
  }

  std::vector<TLeagueBoard> BoardsHeld(int32_t ANumber) const {
    const auto list = ParseBoardListText(ReadBoardFile(ANumber, "data/league/boards"));
    return list ? list->Boards : std::vector<TLeagueBoard>{};
  }
};

TEST_F(LeagueRunTest, TheHubsListAndTheLeaguesStandingReachEveryBoardAndKeptCopiesGo) {
  AddRealm(1, "Ann", 500, 100);
  AddRealm(2, "Bob", 900, 50);
  AddRealm(3, "Cid", 700, 300);
  Settle();
  for (int32_t board : {1, 2, 3}) {
    EXPECT_EQ(BoardsHeld(1), BoardsHeld(board));
    EXPECT_EQ(1, CountOf(ReadBoardFile(board, "data/VRK.NEWS"), "Dark Tower joined")) << board;
    EXPECT_EQ(ReadBoardFile(1, "data/league/standing"), ReadBoardFile(board, "data/league/standing"));
    const std::string realms = ReadBoardFile(board, "data/VRK.LEAGUE.1");
    EXPECT_LT(realms.find("Bob"), realms.find("Cid")) << board;
    EXPECT_LT(realms.find("Cid"), realms.find("Ann")) << board;
    EXPECT_TRUE(FilesIn(board, "data/league/sent").empty()) << board;
  }
  // At rest nothing moves: acknowledgements are not acknowledged.
  for (int32_t board : {1, 2, 3}) Run(board);
  EXPECT_EQ(0, Carry());
}

}  // namespace

namespace {

// Three lists of boards from the hub (Dark Tower suspended, then back),
// carried by a mailer that loses, reorders, damages or doubles packets: each
// member ends with the hub's list and each change in its news once.
TEST_F(LeagueRunTest, EveryPacketIsAppliedOnceWhateverTheMailerDoes) {
  const std::string v1 = "1 member Hub Keep\n2 member Ice Castle\n3 member Dark Tower\n";
  const std::string v2 = "1 member Hub Keep\n2 member Ice Castle\n3 suspended Dark Tower\n";
  struct TRow {
    const char* What;
    std::function<TInTransit(std::set<std::string>&)> Mailer;  // given the names seen
  };
  auto firstTime = [](std::set<std::string>& ASeen, const std::string& AName) {
    return ASeen.insert(AName).second;
  };
  const std::vector<TRow> rows = {
      {"as sent", [](std::set<std::string>&) { return TInTransit{}; }},
      {"each delivered twice, the second renamed by the mailer",
       [](std::set<std::string>&) { return DeliveredTwice(); }},
      {"each lost the first time (put out again at the next run)", LostTheFirstTime},
      {"in reverse order: only the newest of each box goes first",
       [&](std::set<std::string>& ASeen) {
         return [&](const std::string& AName, std::string&) {
           const bool newest = AName.find("s0000000003") != std::string::npos;
           return newest || !firstTime(ASeen, AName) ? std::vector<std::string>{AName}
                                                     : std::vector<std::string>{};
         };
       }},
      {"bytes changed the first time",
       [&](std::set<std::string>& ASeen) {
         return [&](const std::string& AName, std::string& ABytes) {
           if (firstTime(ASeen, AName) && ABytes.size() > 200) ABytes[200] ^= 0x20;
           return std::vector<std::string>{AName};
         };
       }},
  };
  for (const TRow& row : rows) {
    std::filesystem::remove_all(TempDir);
    SetUpBoards({{1, "Hub Keep"}, {2, "Ice Castle"}, {3, "Dark Tower"}});
    for (const std::string& list : {v1, v2, v1}) {
      WriteFile("b1/data/Vrk.Boards", list);
      Run(1);
    }
    std::set<std::string> seen;
    Settle(row.Mailer(seen));
    for (int32_t board : {2, 3}) {
      EXPECT_EQ(BoardsHeld(1), BoardsHeld(board)) << row.What;
      const std::string news = ReadBoardFile(board, "data/VRK.NEWS");
      EXPECT_EQ(1, CountOf(news, "Dark Tower joined")) << row.What;
      EXPECT_EQ(1, CountOf(news, "Dark Tower was suspended")) << row.What;
      EXPECT_EQ(1, CountOf(news, "Dark Tower is back")) << row.What;
      EXPECT_TRUE(FilesIn(board, "in/001").empty()) << row.What;
    }
    EXPECT_TRUE(FilesIn(1, "data/league/sent").empty()) << row.What;
  }
}

}  // namespace

namespace {

// A member speaks for another board: the hub refuses it for the box it came
// in, tells that box's board only, and the board it named hears nothing.
TEST_F(LeagueRunTest, APacketForgedInAnotherBoardsNameIsRefusedByTheHub) {
  Settle();
  TPacket forged;
  forged.League = "Northern Realms";
  forged.Id = {3, TInstallId{42}, 1, 1};
  forged.Records = {{"NEWS", {"Dark Tower surrenders."}}};
  WritePacketFile(Path("b2/out/001"), forged);
  forged.Id.Destination = 2;
  WritePacketFile(Path("b2/out/001"), forged);
  Settle();
  EXPECT_EQ(2u, FilesIn(1, "data/league/rejected").size());
  EXPECT_EQ(2, CountOf(ReadBoardFile(1, "data/VRK.ERROR"), "is not the board of the box"));
  for (int32_t board : {1, 2, 3}) {
    EXPECT_EQ(0, CountOf(ReadBoardFile(board, "data/VRK.NEWS"), "surrenders")) << board;
  }
  EXPECT_TRUE(FilesIn(1, "data/league/sent").empty());
}

}  // namespace

namespace {

std::string OverLine(const std::string& AText) {
  return AText.substr(0, AText.find(" on "));
}

// What the board's maintenance does once the round is decided.
void ResetRound(const TTestBoard& ABoard) {
  ASSERT_TRUE(LeagueRoundDecided(TLeagueDirs(ABoard.Dirs.Data)));
  DeleteFile(ABoard.Dirs.Data + kRoundOverFile);
  StartNextLeagueRound(TLeagueDirs(ABoard.Dirs.Data), ABoard.Dirs.Data);
}

// Two boards crown a ruler before they hear of each other: the hub decides
// (claims of one run by board number), every board names the one winner,
// nothing resets before the decision, and after each board's reset the
// league goes on in the next round, a board that reset early waiting for the
// hub.
TEST_F(LeagueRunTest, TwoCrowningsEndWithOneWinnerOnEveryBoardAndTheNextRound) {
  Settle();
  WriteFile("b3/data/Vrk.Over", RoundOverFlagText("Cid"));
  WriteFile("b2/data/Vrk.Over", RoundOverFlagText("Bob"));
  EXPECT_FALSE(LeagueRoundDecided(TLeagueDirs(Board(2).Dirs.Data)));
  Settle();
  for (int32_t board : {1, 2, 3}) {
    EXPECT_EQ("Bob of Ice Castle", OverLine(ReadBoardFile(board, "data/Vrk.Over"))) << board;
    EXPECT_TRUE(LeagueRoundDecided(TLeagueDirs(Board(board).Dirs.Data))) << board;
    EXPECT_EQ(1, CountOf(ReadBoardFile(board, "data/VRK.NEWS"), "Bob of Ice Castle is crowned"));
  }
  // Board 2 resets first; its new round's packets wait at the hub until it resets.
  ResetRound(Board(2));
  AddRealm(2, "Dan", 100, 10);
  Settle();
  EXPECT_EQ(std::string::npos, ReadBoardFile(1, "data/league/standing").find("Dan"));
  ResetRound(Board(1));
  ResetRound(Board(3));
  Settle();
  for (int32_t board : {1, 2, 3}) {
    EXPECT_NE(std::string::npos, ReadBoardFile(board, "data/league/standing").find("Dan")) << board;
    EXPECT_FALSE(LeagueRoundDecided(TLeagueDirs(Board(board).Dirs.Data))) << board;
    EXPECT_TRUE(FilesIn(board, "data/league/sent").empty()) << board;
  }
}

}  // namespace

namespace {

// Board 3's mailer is stopped over three nightly runs: nothing moves to or
// from it while the others go on; once it is back everything arrives and
// every board holds the same standing.
TEST_F(LeagueRunTest, AMemberWhoseMailerStoppedForThreeNightsCatchesUp) {
  AddRealm(1, "Ann", 500, 100);
  AddRealm(2, "Bob", 900, 50);
  AddRealm(3, "Cid", 700, 300);
  Settle();
  const auto stopped = [](const std::string& AName, std::string&) {
    const bool toOrFrom3 = AName.find("t003") != std::string::npos ||
                           AName.starts_with("vk003");
    return toOrFrom3 ? std::vector<std::string>{} : std::vector<std::string>{AName};
  };
  for (int night = 1; night <= 3; ++night) {
    AdvanceTestClock(24 * 3600 * 1000LL);
    AddRealm(night == 2 ? 3 : 2, "New" + std::to_string(night), 100 * night, 10);
    Settle(stopped);
  }
  EXPECT_EQ(std::string::npos, ReadBoardFile(3, "data/league/standing").find("New1"));
  Settle();
  for (int32_t board : {1, 2, 3}) {
    const std::string standing = ReadBoardFile(board, "data/league/standing");
    for (const char* name : {"Ann", "Bob", "Cid", "New1", "New2", "New3"}) {
      EXPECT_NE(std::string::npos, standing.find(name)) << board << " " << name;
    }
    EXPECT_TRUE(FilesIn(board, "data/league/sent").empty()) << board;
  }
}

}  // namespace

namespace {

// Board 2 is restored from a backup of its league directory: the hub tells
// it that it applied numbers board 2 has not sent (as far as its state
// knows), so board 2 takes a new install id; what it sends then is applied
// as a new stream, none of it taken for an old number.
TEST_F(LeagueRunTest, ABoardRestoredFromABackupTakesANewInstallId) {
  Settle();
  const std::string backup = ReadBoardFile(2, "data/league/state");
  // A board's standing goes out again an hour after the last.
  for (const char* name : {"Bob", "Bea"}) {
    AddRealm(2, name, 300, 10);
    AdvanceTestClock(3600 * 1000);
    Settle();
  }
  WriteFile("b2/data/league/state", backup);
  const auto install = [&] {
    const auto state = ParseLeagueState(ReadBoardFile(2, "data/league/state"));
    return state ? state->Install : TInstallId{};
  };
  const TInstallId before = install();
  AddRealm(2, "Bix", 300, 10);
  AdvanceTestClock(3600 * 1000);
  Settle();
  EXPECT_NE(before, install());
  const std::string standing = ReadBoardFile(1, "data/league/standing");
  for (const char* name : {"Bob", "Bea", "Bix"}) {
    EXPECT_NE(std::string::npos, standing.find(name)) << name;
  }
  EXPECT_NE(std::string::npos, ReadBoardFile(2, "data/VRK.ERROR").find("restored from a backup"));
}

}  // namespace

namespace {

// What a killed run or caller left half-written in the league's directories
// and the outbound box goes once it is an hour old; a fresh one may still be
// in the hands of a process at work.
TEST_F(LeagueRunTest, TemporaryFilesLeftBehindGoOnceAnHourOld) {
  Settle();
  const auto leave = [&](const std::string& ARelative, int64_t AAgeSeconds) {
    const std::string path = WriteFile(ARelative, "half a file");
    const time_t when = static_cast<time_t>(EpochSeconds() - AAgeSeconds);
    const utimbuf times{when, when};
    ::utime(path.c_str(), &times);
    return path;
  };
  const std::string oldSent = leave("b2/data/league/sent/.vk002t001s0000000009.vkp.tmp77-0", 7200);
  const std::string oldBox = leave("b2/out/001/.vk002t001s0000000009.vkp.tmp77-1", 7200);
  const std::string fresh = leave("b2/data/league/outbox/.001-00000000001-0000000077-000000000001.rec.tmp77-2", 60);
  Run(2);
  EXPECT_FALSE(FileExists(oldSent));
  EXPECT_FALSE(FileExists(oldBox));
  EXPECT_TRUE(FileExists(fresh));
}

}  // namespace
