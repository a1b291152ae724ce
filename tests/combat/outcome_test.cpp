// What stands when the other side's record changes while an action runs.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "combat/battle.h"
#include "combat/combat_fixture.h"
#include "rules/curse.h"
#include "rules/names.h"
#include "rules/player.h"
#include "support/records.h"

namespace {

// A scripted transport that runs a step once, the first time the door waits
// with no input left (the step may type more).
class THookedTransport : public TTestTransport {
 public:
  void WaitForInput(int64_t ms) override {
    if (Input.empty() && WhenIdle) {
      const std::function<void()> step = std::move(WhenIdle);
      WhenIdle = nullptr;
      step();
      return;
    }
    TTestTransport::WaitForInput(ms);
  }
  std::function<void()> WhenIdle;
};

class OutcomeTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    SaveRoster(Dirs.Data, {"Ann Lee", "Bob Roe"});
    Att.Stats.Soldiers = 500, Att.Stats.Nobles = 10, Att.Stats.Money = 100000;
    Def.Stats.Soldiers = 20, Def.Stats.Nobles = 1, Def.Stats.Money = 50000;
    Def.Stats.Acres = 900;
    SavePlayer(Dirs.Players, Att);
    SavePlayer(Dirs.Players, Def);
    Me = {Att, Att, false};
  }
  std::string File(const std::string& AName) { return PlayerFileName(Dirs.Players, AName); }
  // Nothing of the action was written anywhere.
  void ExpectNoLines() {
    EXPECT_FALSE(FileExists(Dirs.Data + "VRK.NEWS"));
    EXPECT_FALSE(FileExists(Dirs.Data + "VRK.DEATHS"));
    EXPECT_FALSE(FileExists(Dirs.Messages + "Bob Roe"));
  }

  TPlayerRecord Me;
};

}  // namespace

// The defender's file goes away or turns unreadable while the battle is
// fought: the attacker keeps nothing, and no file is written or recreated.
TEST_F(OutcomeTest, ABattleWhoseDefenderRecordIsLostLeavesEveryFileAsItWas) {
  struct TCase {
    const char* What;
    int64_t DefenderMoney;  // under 1500 the defender is executed
    bool Unreadable;
  };
  for (const TCase& k : {TCase{"vanished", 50000, false}, TCase{"unreadable", 50000, true},
                         TCase{"vanished before an execution", 1000, false}}) {
    SCOPED_TRACE(k.What);
    Def.Stats.Money = k.DefenderMoney;
    SavePlayer(Dirs.Players, Def);
    Me = {Att, Att, false};
    const std::string attackerFile = ReadFileBytes(File("Ann Lee"));
    bool changed = false;
    SetRandomSource([&](int64_t) {
      if (!changed) {
        changed = true;
        if (k.Unreadable) {
          WriteFile("players/BOB ROE", "garbage\n");
        } else {
          DeleteFile(File("Bob Roe"));
        }
      }
      return int64_t{0};
    });
    Io.Type("1\rya");
    EXPECT_FALSE(DoBattleMenu(Call(), Me, 0));
    EXPECT_TRUE(changed);
    const std::string out = Output();
    EXPECT_NE(std::string::npos, out.find("|0CNothing of this action stands.|07")) << out;
    EXPECT_EQ(Att.Stats.Soldiers, Me.P.Stats.Soldiers);
    EXPECT_EQ(Att.Stats.Money, Me.P.Stats.Money);
    EXPECT_EQ(Att.Stats.Acres, Me.P.Stats.Acres);
    EXPECT_EQ(Att.Stats.FightsWon, Me.P.Stats.FightsWon);
    EXPECT_EQ(attackerFile, ReadFileBytes(File("Ann Lee")));
    if (k.Unreadable) {
      EXPECT_EQ("garbage\n", ReadFileBytes(File("Bob Roe")));
    } else {
      EXPECT_FALSE(FileExists(File("Bob Roe")));
    }
    EXPECT_NE(std::string::npos, ReadFileBytes(Dirs.Data + "VRK.PLAYERS").find("Bob Roe"));
    ExpectNoLines();
  }
}

// Another caster's curse lands while this caster picks the kind: the file's
// record decides, the second curse fails and costs nothing.
TEST_F(OutcomeTest, ACurseOnARulerCursedMeanwhileFailsAndChargesNothing) {
  THookedTransport io;
  Door().SetTransport(&io);
  const std::string casterFile = ReadFileBytes(File("Ann Lee"));
  io.Type("1\ry");  // Bob, confirmed
  io.WhenIdle = [&] {
    TVarkandPlayer bob;
    ASSERT_TRUE(ReadRecord(Dirs.Players, "Bob Roe", bob));
    bob.Stats.Curses = 13;
    bob.Stats.Money = 4242;
    SavePlayer(Dirs.Players, bob);
    io.Type("2n");  // Plague, not anonymously
  };
  DoCurseUser(Call(), Me);
  EXPECT_NE(std::string::npos, io.Output.find("|0CCurse failed to apply.|07")) << io.Output;
  EXPECT_EQ(std::string::npos, io.Output.find("You put the")) << io.Output;
  EXPECT_EQ(100000, Me.P.Stats.Money);
  EXPECT_EQ(casterFile, ReadFileBytes(File("Ann Lee")));
  TVarkandPlayer bob;
  ASSERT_TRUE(ReadRecord(Dirs.Players, "Bob Roe", bob));
  EXPECT_EQ(13, bob.Stats.Curses);
  EXPECT_EQ(4242, bob.Stats.Money);
  ExpectNoLines();
}

// A record lost while the action runs: the warning names the side whose
// record it was, the attacker's or the defender's, for a battle, an
// execution and a curse alike.
TEST_F(OutcomeTest, TheWarningNamesTheRecordThatCouldNotBeSaved) {
  struct TCase {
    const char* What;
    bool Curse;
    int64_t DefenderMoney;  // under 1500 the defender is executed
    const char* Lost;       // whose file goes while the action runs
    const char* Whose;
  };
  const TCase cases[] = {
      {"battle", false, 50000, "Ann Lee", "attacker"},
      {"battle", false, 50000, "Bob Roe", "defender"},
      {"execution", false, 1000, "Ann Lee", "attacker"},
      {"curse", true, 50000, "Ann Lee", "attacker"},
      {"curse", true, 50000, "Bob Roe", "defender"},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string(k.What) + ", " + k.Lost + " lost");
    SavePlayer(Dirs.Players, Att);
    Def.Stats.Money = k.DefenderMoney;
    SavePlayer(Dirs.Players, Def);
    Me = {Att, Att, false};
    THookedTransport io;
    Door().SetTransport(&io);
    io.Type("1\ry");  // Bob, confirmed
    if (k.Curse) {
      io.WhenIdle = [&] {
        DeleteFile(File(k.Lost));
        io.Type("2n");  // Plague, not anonymously
      };
      DoCurseUser(Call(), Me);
    } else {
      bool lost = false;
      SetRandomSource([&](int64_t) {
        if (!std::exchange(lost, true)) DeleteFile(File(k.Lost));
        return int64_t{0};
      });
      io.Type("a");
      EXPECT_FALSE(DoBattleMenu(Call(), Me, 0));
    }
    EXPECT_NE(std::string::npos,
              io.Output.find(std::string("|0CWarning: could not save ") + k.Whose +
                             " record: " + File(k.Lost) + ": no such player file|07"))
        << io.Output;
    EXPECT_EQ(Att.Stats.Money, Me.P.Stats.Money);
    Door().SetTransport(&Io);
  }
}
