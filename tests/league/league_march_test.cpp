#include "combat/league_march.h"

#include <gtest/gtest.h>

#include "league_boards_fixture.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/record_store.h"
#include "support/text_search.h"

namespace {

class LeagueMarchTest : public LeagueBoardsTest {
 protected:
  void SetUp() override {
    LeagueBoardsTest::SetUp();
    SetUpBoards({{1, "Hub Keep"}, {2, "Ice Castle"}, {3, "Dark Tower"}});
  }
};

// Two armies of Ice Castle: a strong one on Cid of Dark Tower and a weak one
// on Dan of the hub. Each is fought once, on the defender's board, and its
// result given to the attacker once: the soldiers sent come home or die, a
// won march's spoils are what the defender lost, and the feeds tell it.
TEST_F(LeagueMarchTest, EachMarchIsSettledOnceAndItsSoldiersAreConserved) {
  AddRichRealm(2, "Ann", 500);
  AddRichRealm(2, "Eve", 20);
  AddRichRealm(3, "Cid", 100);
  AddRichRealm(1, "Dan", 5000);
  Settle();
  SetRandomSource([](int64_t) { return int64_t{0}; });
  struct TArmy {
    const char* Attacker;
    int32_t TargetBoard;
    const char* Target;
    int64_t Sent;
    bool Wins;
    const char* AttackerFeed;
    TVarkandPlayer AttackerBefore, DefenderBefore;
  } armies[] = {{"Ann", 3, "Cid", 300, true, "defeated Cid of Dark Tower", {}, {}},
                {"Eve", 1, "Dan", 20, false, "were beaten by Dan of Hub Keep", {}, {}}};
  for (TArmy& a : armies) {
    a.AttackerBefore = Loaded(2, a.Attacker).P;
    a.DefenderBefore = Loaded(a.TargetBoard, a.Target).P;
    SendArmy(2, a.Attacker, a.TargetBoard, a.Target, a.Sent);
  }
  EXPECT_EQ(2u, FilesIn(2, "data/league/marches").size());
  Settle();
  EXPECT_TRUE(FilesIn(2, "data/league/marches").empty());

  for (const TArmy& a : armies) {
    SCOPED_TRACE(a.Attacker);
    const TVarkandStats& was = a.AttackerBefore.Stats;
    const TVarkandStats& defWas = a.DefenderBefore.Stats;
    const TVarkandStats now = Loaded(2, a.Attacker).P.Stats;
    const TVarkandStats defNow = Loaded(a.TargetBoard, a.Target).P.Stats;
    const int64_t survivors = now.Soldiers - (was.Soldiers - a.Sent);
    EXPECT_LE(0, survivors);
    EXPECT_LE(survivors, a.Sent);
    EXPECT_EQ(was.FightsWon + (a.Wins ? 1 : 0), now.FightsWon);
    EXPECT_EQ(was.FightsLost + (a.Wins ? 0 : 1), now.FightsLost);
    EXPECT_EQ(was.FightsToday + 1, now.FightsToday);
    EXPECT_EQ(defWas.Acres - defNow.Acres, now.Acres - was.Acres);
    EXPECT_EQ(defWas.Money - defNow.Money, now.Money - was.Money);
    if (a.Wins) {
      EXPECT_LT(defNow.Acres, defWas.Acres);
    } else {
      EXPECT_EQ(was.Acres, now.Acres);
      EXPECT_EQ(was.Money, now.Money);
    }
    EXPECT_TRUE(Contains(Feed(2, a.Attacker), a.AttackerFeed)) << Feed(2, a.Attacker);
    EXPECT_TRUE(Contains(Feed(2, a.Attacker), Num(survivors) + " came home."));
    EXPECT_TRUE(Contains(Feed(a.TargetBoard, a.Target), std::string(a.Attacker) + " of Ice Castle"))
        << Feed(a.TargetBoard, a.Target);
  }

  // The battles are news on the other boards, once each.
  for (int32_t board : {1, 2, 3}) {
    const std::string news = ReadBoardFile(board, "data/VRK.NEWS");
    EXPECT_EQ(board == 3 ? 0u : 1u, CountOf(news, "Ann of Ice Castle marched on Cid of Dark Tower and won!"))
        << board;
    EXPECT_EQ(board == 1 ? 0u : 1u, CountOf(news, "Dan of Hub Keep beat back the army of Eve of Ice Castle!"))
        << board;
  }

  // Nothing is settled twice: more runs change no record.
  const std::string annFile = PlayerFileName(Board(2).Dirs.Players, "Ann");
  const std::string annText = ReadFileBytes(annFile);
  Settle();
  EXPECT_EQ(annText, ReadFileBytes(annFile));
}

}  // namespace

namespace {

// Dark Tower is suspended while an army of Ice Castle is on its way: the hub
// refuses to pass the march on, and the army comes home untouched, once,
// whether the refusal or the new list reaches Ice Castle first.
TEST_F(LeagueMarchTest, AMarchOnABoardSuspendedMeanwhileComesHomeOnce) {
  AddRichRealm(2, "Ann", 500);
  AddRichRealm(3, "Cid", 100);
  Settle();
  SendArmy(2, "Ann", 3, "Cid", 300);
  EXPECT_EQ(200, Loaded(2, "Ann").P.Stats.Soldiers);
  WriteFile("b1/data/Vrk.Boards",
            "1 member Hub Keep\n2 member Ice Castle\n3 suspended Dark Tower\n");
  Run(2);
  Carry();  // the march reaches the hub
  Settle();
  EXPECT_EQ(500, Loaded(2, "Ann").P.Stats.Soldiers);
  EXPECT_EQ(100, Loaded(3, "Cid").P.Stats.Soldiers);
  EXPECT_TRUE(FilesIn(2, "data/league/marches").empty());
  EXPECT_EQ(1u, CountOf(Feed(2, "Ann"), "came home without a battle")) << Feed(2, "Ann");
}

}  // namespace
