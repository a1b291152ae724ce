#include <gtest/gtest.h>

#include "combat/battle.h"
#include "combat/combat_fixture.h"
#include "rules/curse.h"
#include "rules/player.h"

class CurseCommandTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Session.Config().Curse[1] = "Hex";
    Session.Config().Curse[2] = "Plague";
    Session.Config().Curse[3] = "Rot";
    SaveRoster(Dirs.Data, {"Ann Lee", "bob roe "});
    Me.P.Name = "Ann Lee";
    SavePlayer(Dirs.Players, Me.P);
    TVarkandPlayer bob;
    bob.Name = "bob roe";
    SavePlayer(Dirs.Players, bob);
    Me.Base = Me.P;
  }
  TVarkandPlayer Bob() {
    TVarkandPlayer p;
    EXPECT_TRUE(LoadPlayer(Dirs.Players, "Bob Roe", p));
    return p;
  }
  TPlayerRecord Me;
};

TEST_F(CurseCommandTest, AnonymousCurseChargesAFifthMoreAndShowsSomeone) {
  Me.P.Stats.Money = 30001;
  Io.Type("1\ry2y");  // Bob, confirmed; Plague; anonymous
  DoCurseUser(Me, Dirs);
  const std::string out = Output();
  EXPECT_NE(std::string::npos,
            out.find("|07For an extra |0F$5000|07 the curse can be cast anonymously."));
  EXPECT_NE(std::string::npos, out.find("|03You put the |0FPlague|03 on |0Fbob roe|03.|07"));
  EXPECT_EQ(1, Me.P.Stats.Money);
  TVarkandPlayer mine;
  ASSERT_TRUE(LoadPlayer(Dirs.Players, "Ann Lee", mine));
  EXPECT_EQ(1, mine.Stats.Money);  // saved at once
  EXPECT_EQ(2, CurseTypeOf(Bob().Stats));
  EXPECT_EQ("|02" + TS + " |06Someone put the Plague on bob roe.\r\n",
            ReadFileBytes(Dirs.Data + "VRK.NEWS"));
  EXPECT_EQ("|02" + TS + " |06Someone put the Plague on you!\r\n",
            ReadFileBytes(Dirs.Messages + "bob roe"));
}

TEST_F(CurseCommandTest, NoAnonymityAtExactlyThePriceAndAFifth) {
  Me.P.Stats.Money = 30000;
  Io.Type("1\r\r3");
  DoCurseUser(Me, Dirs);
  EXPECT_EQ(std::string::npos, Output().find("anonymously"));
  EXPECT_EQ(5000, Me.P.Stats.Money);
  EXPECT_NE(std::string::npos, ReadFileBytes(Dirs.Data + "VRK.NEWS").find("Ann Lee put the Rot"));
}

TEST_F(CurseCommandTest, RefusalsChargeNothing) {
  Me.P.Stats.Money = 100000;
  Io.Type("1\rn");  // refuses the target
  DoCurseUser(Me, Dirs);
  EXPECT_NE(std::string::npos, Output().find("|07No curse cast.|07"));

  Io.Type("1\ry\r4q");  // Enter and 4 ask again; q cancels
  DoCurseUser(Me, Dirs);
  const std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("|07(Pick 1, 2, 3, or Q.)|07"));
  EXPECT_NE(std::string::npos, out.find("|07No curse cast.|07"));

  TVarkandPlayer bob = Bob();
  bob.Stats.Curses = 13;
  SavePlayer(Dirs.Players, bob);
  Io.Type("1\ry");
  DoCurseUser(Me, Dirs);
  EXPECT_NE(std::string::npos,
            Output().find("|07bob roe is already cursed.  Try someone else.|07"));
  EXPECT_EQ(100000, Me.P.Stats.Money);
  EXPECT_FALSE(FileExists(Dirs.Data + "VRK.NEWS"));
}
