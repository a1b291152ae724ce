/*
 * Drives DoCurseUser with typed keys against files on disk: the roster, the players' records, the
 * news file and the target's messages. SetUp saves Ann and Bob, listing Bob on the roster as "bob
 * roe " with a trailing space and saving his record as "bob roe". The tests read Bob back under
 * "Bob Roe". The last test forks two casters that wait on a pipe while the parent holds the
 * players' directory lock, then checks that only one curse lands and only its caster pays.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "combat/battle.h"
#include "combat/combat_fixture.h"
#include "platform/dir_lock.h"
#include "rules/curse.h"
#include "rules/player.h"
#include "support/file_text.h"
#include "support/records.h"

class CurseCommandTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Curse slots 1 to 3 are named so that the keys 1, 2 and 3 pick Hex, Plague and Rot.
    Session.Config().Curse[1] = "Hex";
    Session.Config().Curse[2] = "Plague";
    Session.Config().Curse[3] = "Rot";
    SaveRoster(Dirs.Data, {"Ann Lee", "bob roe "});
    Me.P.Name = "Ann Lee";
    SavePlayer(Dirs.Players, Me.P);
    TVarkandPlayer bob;
    bob.Name = "bob roe";
    SavePlayer(Dirs.Players, bob);
    // Base matches P as saved, so the caster starts from the record on disk.
    Me.Base = Me.P;
  }
  TVarkandPlayer Bob() {
    TVarkandPlayer p;
    EXPECT_TRUE(ReadRecord(Dirs.Players, "Bob Roe", p));
    return p;
  }
  TPlayerRecord Me;
};

TEST_F(CurseCommandTest, AnonymousCurseChargesAFifthMoreAndShowsSomeone) {
  Me.P.Stats.Money = 30001;
  // With 30001 dollars, 25000 plus the fifth of 5000 is exceeded by one, so anonymity is offered,
  // and paying 30000 leaves 1.
  Io.Type("1\ry2y");  // Bob, confirmed; Plague; anonymous
  DoCurseUser(Call(), Me);
  const std::string out = Output();
  EXPECT_NE(std::string::npos,
            out.find("|07For an extra |0F$5000|07 the curse can be cast anonymously."));
  EXPECT_NE(std::string::npos, out.find("|03You put the |0FPlague|03 on |0Fbob roe|03.|07"));
  EXPECT_EQ(1, Me.P.Stats.Money);
  TVarkandPlayer mine;
  ASSERT_TRUE(ReadRecord(Dirs.Players, "Ann Lee", mine));
  EXPECT_EQ(1, mine.Stats.Money);  // saved at once
  EXPECT_EQ(2, CurseTypeOf(Bob().Stats));
  // Both the news line and the target's message name "Someone" instead of the caster, and both end
  // in CR LF.
  EXPECT_EQ("|02" + TS + " |06Someone put the Plague on bob roe.\r\n",
            ReadFileBytes(Dirs.Data + "VRK.NEWS"));
  EXPECT_EQ("|02" + TS + " |06Someone put the Plague on you!\r\n",
            ReadFileBytes(Dirs.Messages + "bob roe"));
}

TEST_F(CurseCommandTest, NoAnonymityAtExactlyThePriceAndAFifth) {
  Me.P.Stats.Money = 30000;
  // At exactly 30000 no anonymity question is asked. Enter accepts the target the way y does, and
  // Rot's 25000 is paid, leaving 5000.
  Io.Type("1\r\r3");
  DoCurseUser(Call(), Me);
  EXPECT_EQ(std::string::npos, Output().find("anonymously"));
  EXPECT_EQ(5000, Me.P.Stats.Money);
  EXPECT_NE(std::string::npos, ReadFileBytes(Dirs.Data + "VRK.NEWS").find("Ann Lee put the Rot"));
}

TEST_F(CurseCommandTest, RefusalsChargeNothing) {
  Me.P.Stats.Money = 100000;
  Io.Type("1\rn");  // refuses the target
  DoCurseUser(Call(), Me);
  EXPECT_NE(std::string::npos, Output().find("|07No curse cast.|07"));

  Io.Type("1\ry\r4q");  // Enter and 4 ask again; q cancels
  DoCurseUser(Call(), Me);
  const std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("|07(Pick 1, 2, 3, or Q.)|07"));
  EXPECT_NE(std::string::npos, out.find("|07No curse cast.|07"));

  TVarkandPlayer bob = Bob();
  // With Curses set to 13, Bob counts as already cursed, and the caster is turned away before
  // paying anything.
  bob.Stats.Curses = 13;
  SavePlayer(Dirs.Players, bob);
  Io.Type("1\ry");
  DoCurseUser(Call(), Me);
  EXPECT_NE(std::string::npos,
            Output().find("|07bob roe is already cursed.  Try someone else.|07"));
  EXPECT_EQ(100000, Me.P.Stats.Money);
  // The absence of a news file shows that none of the three refusals wrote news.
  EXPECT_FALSE(FileExists(Dirs.Data + "VRK.NEWS"));
}

// Two rulers curse Bob at the same moment from two processes. The players'
// lock keeps both waiting while another process holds it, and lets one
// curse stand: its caster pays, the other pays nothing.
TEST_F(CurseCommandTest, TwoCastersAtOnceMakeOneCurse) {
  SaveRoster(Dirs.Data, {"bob roe ", "Ann Lee", "Cy Poe"});
  const std::vector<std::string> casters = {"Ann Lee", "Cy Poe"};
  int go[2];
  ASSERT_EQ(0, ::pipe(go));
  std::vector<pid_t> children;
  for (size_t i = 0; i < casters.size(); ++i) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = casters[i];
    p.Stats.Money = 100000;
    SavePlayer(Dirs.Players, p);
    // Flushing before the fork keeps buffered output from being written twice, once by each
    // process.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char byte = 0;
      // Each child blocks until the parent writes its byte, so neither starts casting before the
      // parent holds the lock. A failed read exits with 2, which fails the parent's exit check.
      if (::read(go[0], &byte, 1) != 1) ::_exit(2);
      TPlayerRecord caster;
      caster.P = p;
      caster.Base = p;
      // Child i casts curse i+1 and declines anonymity, so the curse type on Bob tells which child
      // won.
      Io.Type("1\ry" + std::to_string(i + 1) + "n");
      DoCurseUser(Call(), caster);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  {
    // The children are released and given 300 ms while the lock is held, and Bob must still be
    // uncursed at the end of that time.
    TDirLock lock(Dirs.Players);  // taken after the fork: the children do not share it
    ASSERT_EQ(2, ::write(go[1], "gg", 2));
    ::usleep(300 * 1000);
    EXPECT_EQ(0, CurseTypeOf(Bob().Stats)) << "a curse cast past the players' lock";
  }
  ::close(go[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int charged = 0, chargedKind = 0;
  for (size_t i = 0; i < casters.size(); ++i) {
    TVarkandPlayer p;
    ASSERT_TRUE(ReadRecord(Dirs.Players, casters[i], p));
    // A caster whose money moved from 100000 paid. chargedKind records which caster it was, so
    // that caster's curse must be the one on Bob, and the news file must hold exactly one line.
    if (p.Stats.Money != 100000) {
      ++charged;
      chargedKind = static_cast<int>(i) + 1;
    }
  }
  EXPECT_EQ(1, charged);
  EXPECT_EQ(chargedKind, CurseTypeOf(Bob().Stats));
  EXPECT_EQ(1u, FileLines(Dirs.Data + "VRK.NEWS").size());
}
