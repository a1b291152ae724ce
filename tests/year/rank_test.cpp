/*
 * Tests CheckRankAndWin, which raises or demotes a player's rank from the realm's figures. At the
 * top rank it logs the ruler and may end the round. The file also tests the won-game banner. The
 * fixture points the data path at a directory under the test's path and names ranks 0 to 3 Lord,
 * Baron, King and Emperor. Each test writes stats, calls CheckRankAndWin with a RoundOver flag,
 * then checks the text shown, the new rank and the files Vrk.Emperor and Vrk.Over.
 */
#include "year/rank.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "doorkit/door.h"
#include "platform/files.h"
#include "rules/session.h"
#include "year/year_fixture.h"

namespace {

class RankTest : public YearPhaseTest {
 protected:
  void SetUp() override {
    YearPhaseTest::SetUp();
    // CheckRankAndWin writes its files under the PATH.2 directory, so this keeps them under
    // Path("data").
    Session.Config().AssignKey("PATH.2", Path("data"));
    const char* titles[] = {"Lord", "Baron", "King", "Emperor"};
    // Rank values 0 to 3 print with these titles in the crowning and demotion lines.
    for (int i = 0; i < 4; ++i) Session.Config().Rank[i] = titles[i];
    P.Name = "Alric";
  }
  void SetRealm(int64_t nobles, int64_t palace, int64_t soldiers, int64_t acres, int64_t serfs,
                int64_t spies, int64_t won) {
    TVarkandStats& s = P.Stats;
    s.Nobles = nobles;
    s.Palace = palace;
    s.Soldiers = soldiers;
    s.Acres = acres;
    s.Serfs = serfs;
    s.Spies = spies;
    s.FightsWon = won;
  }
  // Lowering any one of these by one, or winning no fight, keeps a rank-2 ruler at rank 2, as the
  // threshold table shows.
  void SetEmperorRealm() { SetRealm(40, 10, 800, 100000, 3000, 10, 1); }
  std::string Emperors() {
    // Empty until a rise to rank 3 has been logged, since the file is only read if it exists.
    return FileExists(Path("data/Vrk.Emperor")) ? ReadFileBytes(Path("data/Vrk.Emperor")) : "";
  }

  bool RoundOver = false;  // the round as the visit has seen it end
};

// Nine nobles stay at rank 0, ten reach Baron, and the full figures without a won fight reach only
// King. Ranks above 3 and the huge rank are left as they are with nothing shown. A rank of -1 is
// lifted to 0 and crowned Lord.
TEST_F(RankTest, ThresholdsRaiseAndDemote) {
  Session.Config().Reset_ = 0;
  struct {
    const char* name;
    int64_t oldRank;
    int64_t nobles, palace, soldiers, acres, serfs, spies, won;
    int64_t newRank;
    std::string shown;
  } cases[] = {
      {"nine nobles", 0, 9, 5, 200, 5000, 1000, 0, 0, 0, ""},
      {"rank 1", 0, 10, 5, 200, 5000, 1000, 0, 0, 1,
       "\r\n|07You have been Crowned |09Baron|07.|07\r\n"},
      {"no fight won", 0, 40, 10, 800, 100000, 3000, 10, 0, 2,
       "\r\n|07You have been Crowned |09King|07.|07\r\n"},
      {"nine spies", 2, 40, 10, 800, 100000, 3000, 9, 5, 2, ""},
      {"39 nobles", 2, 39, 10, 800, 100000, 3000, 10, 1, 2, ""},
      {"palace at nine tenths", 2, 40, 9, 800, 100000, 3000, 10, 1, 2, ""},
      {"799 soldiers", 2, 40, 10, 799, 100000, 3000, 10, 1, 2, ""},
      {"99,999 acres", 2, 40, 10, 800, 99999, 3000, 10, 1, 2, ""},
      {"2999 serfs", 2, 40, 10, 800, 100000, 2999, 10, 1, 2, ""},
      {"soldiers lost", 2, 20, 8, 399, 25000, 2000, 0, 0, 1,
       "\r\n|07You have been |09DEMOTED|07 to Baron.|07\r\n"},
      {"operator rank", 5, 40, 10, 800, 100000, 3000, 10, 1, 5, ""},
      {"operator rank, poor", 20, 0, 0, 0, 0, 0, 0, 0, 20, ""},
      {"negative rank", -1, 0, 0, 0, 0, 0, 0, 0, 0,
       "\r\n|07You have been Crowned |09Lord|07.|07\r\n"},
      {"wrapped rank", int64_t{1} << 32, 0, 0, 0, 0, 0, 0, 0, int64_t{1} << 32, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    P.Stats.Rank = c.oldRank;
    SetRealm(c.nobles, c.palace, c.soldiers, c.acres, c.serfs, c.spies, c.won);
    CheckRankAndWin(Call(), P, RoundOver);
    EXPECT_EQ(c.newRank, P.Stats.Rank);
    EXPECT_EQ(c.shown, Output());
    EXPECT_FALSE(RoundOver);
  }
  // No case reaches rank 3, so nothing is logged as Emperor.
  EXPECT_EQ("", Emperors());
}

// With Reset_ 0, reaching rank 3 crowns and logs the ruler, but never sets RoundOver or writes
// Vrk.Over. Holding rank 3 adds no log line. Dropping to 2 with 799 soldiers and rising again adds
// a second one, hence two lines.
TEST_F(RankTest, WithoutResetEmperorIsOnlyATitleLoggedOnEachRise) {
  Session.Config().Reset_ = 0;
  P.Stats.Rank = 1;
  SetEmperorRealm();
  CheckRankAndWin(Call(), P, RoundOver);
  EXPECT_EQ("\r\n|07You have been Crowned |09Emperor|07.|07\r\n", Output());
  CheckRankAndWin(Call(), P, RoundOver);  // staying at rank 3 logs nothing
  P.Stats.Soldiers = 799;
  CheckRankAndWin(Call(), P, RoundOver);
  EXPECT_EQ(2, P.Stats.Rank);
  P.Stats.Soldiers = 800;
  CheckRankAndWin(Call(), P, RoundOver);
  EXPECT_EQ(3, P.Stats.Rank);
  EXPECT_EQ("Alric on Mar 14\r\nAlric on Mar 14\r\n", Emperors());
  EXPECT_FALSE(RoundOver);
  EXPECT_FALSE(FileExists(Path("data/Vrk.Over")));
}

// The round's first winner stays its winner: a ruler crowned after another
// won the round is logged, but the flag keeps the first name.
TEST_F(RankTest, CrowningWithResetEndsTheRound) {
  // A win already recorded in Vrk.Over; when wonBefore is set it must survive the new crowning
  // byte for byte.
  const std::string first = "Bertha on Mar 14 2026 15:02\r\n";
  for (const bool wonBefore : {false, true}) {
    SCOPED_TRACE(wonBefore);
    P = TVarkandPlayer{};
    RoundOver = false;
    P.Name = "Alric";
    WriteFile("data/Vrk.Emperor", "Bertha on Jan 02\r\n");
    DeleteFile(Path("data/Vrk.Over"));
    if (wonBefore) WriteFile("data/Vrk.Over", first);
    P.Stats.Rank = 2;
    SetEmperorRealm();
    // The return is true only for the round's first win. In both runs RoundOver is set and Alric
    // is appended after the existing Emperor line.
    EXPECT_EQ(!wonBefore, CheckRankAndWin(Call(), P, RoundOver));
    EXPECT_EQ("\r\n|07You have been Crowned |09Emperor|07.|07\r\n", Output());
    EXPECT_EQ(3, P.Stats.Rank);
    EXPECT_TRUE(RoundOver);
    EXPECT_EQ("Bertha on Jan 02\r\nAlric on Mar 14\r\n", Emperors());
    EXPECT_EQ(wonBefore ? first : "Alric on Mar 14 2026 15:09\r\n",
              ReadFileBytes(Path("data/Vrk.Over")));
  }
  // No temporary file is left behind.
  std::set<std::string> files;
  // Lists the data directory after both runs; only the two named files may be there.
  for (const auto& entry : std::filesystem::directory_iterator(Path("data"))) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ((std::set<std::string>{"Vrk.Emperor", "Vrk.Over"}), files);
}

// A plain file sits where the data directory's parent should be, so no file can be written. The
// rank, RoundOver and the crowning text must still come out as usual.
TEST_F(RankTest, UnwritableDataDirStillCrownsAndWins) {
  WriteFile("blocker", "a file where a directory should be");
  Session.Config().AssignKey("PATH.2", Path("blocker/data"));
  SetEmperorRealm();
  CheckRankAndWin(Call(), P, RoundOver);
  EXPECT_EQ(3, P.Stats.Rank);
  EXPECT_TRUE(RoundOver);
  EXPECT_EQ("\r\n|07You have been Crowned |09Emperor|07.|07\r\n", Output());
}

// Prints a fixed congratulation text from the call alone, with no player record.
TEST_F(RankTest, WonBanner) {
  ShowWonBanner(Call());
  EXPECT_EQ(
      "\r\n|07              CONGRATULATIONS!!!\r\n\r\n|03You have won the game!\r\n"
      "|06Your name has been added to the honorable list of Emperors.\r\n"
      "|07The Varkand game will be Reset tonight during Auto-Maintenance.\r\n\r\n",
      Output());
}

}  // namespace
