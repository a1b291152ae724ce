/*
 * Runs the league march through the battle menu and DoMarch, against a league laid out on disk as
 * a board list, a standing and the caller's player file. The fixture rebuilds that layout before
 * every test and before every table row. Save keeps the player file and the record Me in step, so
 * each call starts from the same state. One test follows a march from the menu into the player
 * file, the march file, the outbox and the day count, and then into the away listings. The other
 * test runs each refusal and checks that nothing on disk or in memory changed.
 */
#include "combat/league_march.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "combat/battle.h"
#include "combat/march_days.h"
#include "league/board_list.h"
#include "league/outbox.h"
#include "league/standing_files.h"
#include "platform/files.h"
#include "support/feature_fixture.h"

namespace fs = std::filesystem;

namespace {

// Ann Lee of board 2 (Ice Castle) in a league whose other boards are Hub Keep
// (1, no realm in the standing), Dark Tower (3, suspended) and Fire Hill (4:
// Bob and Cid). The input "M" then "2\r2\r" picks Cid of Fire Hill.
class LeagueMarchTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    SetUpLeague();
  }

  // The league, the caller and the league's files as every test starts.
  void SetUpLeague() {
    JoinLeague();
    // Marches are switched on here; the refusal rows turn this key or LEAGUE off to reach their
    // messages.
    Session.Config().AssignKey("LEAGUEMARCHES", "1");
    SetUpCaller();
    // 320 soldiers bound what a march may take, so the refusal table's 321 is one too many.
    P.Stats.Soldiers = 320;
    Save();
    // Clearing the league directory first means no row sees the march, outbox or day-count files
    // left by the row before.
    fs::remove_all(Path("data/league"));
    TBoardList boards;
    // The caller's own board 2 and the board flagged true are left out, so only boards 1 and 4 are
    // offered, renumbered as 1 and 2.
    boards.Boards = {{1, false, "Hub Keep"},
                     {2, false, "Ice Castle"},
                     {3, true, "Dark Tower"},
                     {4, false, "Fire Hill"}};
    WriteFile("data/league/boards", BoardListText(boards));
    TStanding standing{kLeagueStandingBoard, 1000, {}};
    // Board 4 holds two realms in this order, so choice 2 on that board is the second one; the
    // realm on the suspended board is never offered.
    standing.Realms = {{4, "Bob", 900, 50, 10, 0, 5},
                       {3, "Dan", 800, 50, 10, 0, 5},
                       {4, "Cid", 700, 300, 10, 0, 5},
                       {2, "Ann Lee", 500, 320, 10, 0, 5}};
    WriteFile("data/league/standing", StandingFileText(standing));
  }

  void Save() {
    SavePlayer(Path("players/"), P);
    // Me is rebuilt from P after every save, so the record the calls receive matches the file.
    Me = {P, P, false};
  }
  TVarkandPlayer OnDisk() {
    TPlayerRecord r;
    EXPECT_TRUE(Call().Records.Load("Ann Lee", r).Ok());
    return r.P;
  }
  // Every name in a directory of the league, hidden ones too.
  std::vector<std::string> LeagueFiles(const std::string& ADir) {
    std::vector<std::string> names;
    const fs::path dir = Path("data/league/" + ADir);
    // A missing directory counts as empty, so a test can assert that nothing was written even when
    // the directory was never created.
    if (!fs::exists(dir)) return names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
  }

  TPlayerRecord Me;
};

TEST_F(LeagueMarchTest, AnArmyLeavesAsOneCommitAndIsShownWhileAway) {
  // A count from an earlier day does not count against today, so this march goes ahead; the
  // day-count check further down finds it replaced by today's count of 1.
  WriteFile("data/league/marchdays", "2026-03-13\n1 Ann Lee\n");  // yesterday's
  // M opens the march, 2 picks the second board listed, 2 the second realm there, 100 the
  // soldiers, and y confirms.
  Io.Type("M2\r2\r100\ry");
  EXPECT_TRUE(DoBattleMenu(Call(), Me, 0));
  std::string out = Output();
  EXPECT_TRUE(Contains(out, "  |0F 1|07. |0EHub Keep|07\r\n  |0F 2|07. |0EFire Hill|07\r\n"));
  EXPECT_FALSE(Contains(out, "Dark Tower"));
  EXPECT_TRUE(Contains(out, "|0EBob ")) << out;
  EXPECT_FALSE(Contains(out, "Dan"));
  EXPECT_TRUE(Contains(out, "|02March |0F100 soldiers|02 on |0FCid|02 of |0FFire Hill|02?"));
  EXPECT_TRUE(Contains(out, "|0AYour 100 soldiers march on |0FCid|0A of |0FFire Hill|0A.|07"));

  // The record: the soldiers gone and the fight counted in the file; the
  // menu's caller counts the fight it is told of once more in what it holds.
  const TVarkandPlayer saved = OnDisk();
  // 320 less the 100 that march leaves 220 in the file.
  EXPECT_EQ(220, saved.Stats.Soldiers);
  EXPECT_EQ(P.Stats.FightsToday + 1, saved.Stats.FightsToday);
  EXPECT_EQ(220, Me.P.Stats.Soldiers);
  // Adding the fight here and saving leaves the file one fight above the start, not two, because
  // the march did not raise Me's own count.
  AddTo(Me.P.Stats.FightsToday, 1);
  ASSERT_TRUE(Call().Records.Save(Me).Ok());
  EXPECT_EQ(P.Stats.FightsToday + 1, OnDisk().Stats.FightsToday);

  // The march's file and its MARCH record for Fire Hill.
  const std::vector<std::string> marches = LeagueFiles("marches");
  ASSERT_EQ(1u, marches.size());
  const auto march = ParseMarchFile(ReadFileBytes(Path("data/league/marches/" + marches[0])));
  ASSERT_TRUE(march);
  EXPECT_EQ(marches[0], march->Id);
  EXPECT_EQ(2, march->AttackerBoard);
  EXPECT_EQ(4, march->TargetBoard);
  EXPECT_EQ("Ann Lee", march->Attacker);
  EXPECT_EQ("Cid", march->Target);
  // Armies are compared through their stats lines.
  EXPECT_EQ(BuildStatsLine(MarchingArmy(P.Stats, 100)), BuildStatsLine(march->Army));
  std::vector<std::string> problems;
  const std::vector<TOutboxEntry> outbox = ReadOutbox(TLeagueDirs(Path("data")), problems);
  ASSERT_EQ(1u, outbox.size());
  EXPECT_EQ(4, outbox[0].Destination);
  EXPECT_EQ(std::vector<TRecord>{MarchRecord(*march)}, outbox[0].Records);
  EXPECT_EQ(1, MarchesOnDay(ReadFileBytes(Path("data/league/marchdays")), "2026-03-14", "Ann Lee"));

  // While away, the army shows in the battle menu and on the status lines.
  Io.Type("Q");
  EXPECT_FALSE(DoBattleMenu(Call(), Me, 0));
  EXPECT_TRUE(Contains(Output(), "  |0B100 soldiers are marching on Cid of Fire Hill|07\r\n"));
  // A one-soldier march against board 1 checks the singular wording, and the file beside it that
  // is not a march must be skipped.
  const TMarch one = NewMarch(2, P, 1, "Eve", 1);
  WriteFile("data/league/marches/" + one.Id, MarchFileText(one));
  WriteFile("data/league/marches/" + one.Id + "x", "not a march\n");
  EXPECT_EQ((std::vector<std::string>{"100 soldiers are marching on Cid of Fire Hill",
                                      "1 soldier is marching on Eve of Hub Keep"}),
            MarchesAway(Path("data"), "ANN LEE"));
  EXPECT_TRUE(MarchesAway(Path("data"), "Bob").empty());
}

// Each refusal comes before anything is written, with a line that says why.
TEST_F(LeagueMarchTest, RefusalsTellWhyAndLeaveEverythingAsItWas) {
  struct TRow {
    const char* What;
    std::function<void()> Setup;
    std::string Typed;
    std::string Line;
  };
  // The day-count row lists the caller in lower case and is still refused. The last row puts a
  // directory where the count file goes, so the failure comes after confirmation, and even then
  // nothing may change.
  const TRow rows[] = {
      {"not in a league", [&] { Session.Config().AssignKey("LEAGUE", ""); }, "",
       "|0CThis board plays in no league: no army can march to another.|07"},
      {"no soldiers", [&] { P.Stats.Soldiers = 0; }, "",
       "|0CYou have no soldiers to march with!|07"},
      {"no marches on this board", [&] { Session.Config().AssignKey("LEAGUEMARCHES", "0"); }, "",
       "|0CNo army marches from this board to another.|07"},
      {"the day's marches sent",
       [&] { WriteFile("data/league/marchdays", "2026-03-14\n1 Bob\n1 ann lee\n"); }, "",
       "|0CYou have sent your |0F1|0C march for today.|07"},
      {"the day's fights used", [&] { P.Stats.FightsToday = P.Stats.FightsPerDay; }, "",
       "|0CYou have used your |0F8|0C fights for today.|07"},
      {"no other board",
       [&] {
         // Only the caller's own board is listed, which leaves no board to march to.
         WriteFile("data/league/boards", BoardListText({0, 1, {{2, false, "Ice Castle"}}}));
       },
       "", "|0CNo other board of the league is open to a march.|07"},
      {"no list of boards yet", [&] { DeleteFile(Path("data/league/boards")); }, "",
       "|0CNo other board of the league is open to a march.|07"},
      {"no realm there", [] {}, "1\r",
       "|0CThe league standing holds no realm of |0FHub Keep|0C.|07"},
      {"no such board", [] {}, "3\r", "|0CNot a valid choice.|07"},
      {"more soldiers than the realm has", [] {}, "2\r1\r321\r",
       "|0CNot a valid number of soldiers.|07"},
      {"cancelled at the soldiers", [] {}, "2\r1\r\r", "|07No army marches.|07"},
      {"not confirmed", [] {}, "2\r1\r5\rn", "|07No army marches.|07"},
      {"the march's count unwritable",
       [&] { fs::create_directories(Path("data/league/marchdays")); }, "2\r1\r5\ry",
       "|0CNothing of the march was saved.|07"},
  };
  // Each row rebuilds the league, applies its change and then saves, so the snapshot below holds
  // that row's setup.
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.What);
    SetUpLeague();
    row.Setup();
    Save();
    NewCall();
    // The file is read before the attempt, so any write, even a partial one, shows as a
    // difference.
    const std::string before = ReadFileBytes(Path("players/ANN LEE"));
    Io.Type(row.Typed);
    EXPECT_FALSE(DoMarch(Call(), Me));
    EXPECT_TRUE(Contains(Output(), row.Line + "\r\n"));
    EXPECT_EQ(before, ReadFileBytes(Path("players/ANN LEE")));
    EXPECT_EQ(P.Stats.Soldiers, Me.P.Stats.Soldiers);
    // No refusal, including the late one, may leave a march file or an outbox entry behind.
    EXPECT_TRUE(LeagueFiles("marches").empty());
    EXPECT_TRUE(LeagueFiles("outbox").empty());
  }
}

}  // namespace
