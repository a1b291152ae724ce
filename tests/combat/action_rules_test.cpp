// Raids, spying, jousting and the curse price, asserted on their outcomes
// with no terminal.
#include <gtest/gtest.h>

#include <string>

#include "combat/raid_rules.h"
#include "combat/spy_rules.h"
#include "rules/curse.h"
#include "support/scripted_draw.h"

namespace {

// Every expected line embeds kStamp after its prefix, because Sides() hands this stamp to the
// rules.
const std::string kAnn = "Ann Lee", kBob = "Bob Roe", kStamp = "Mar 14  3:09 PM";

class ActionRules : public ::testing::Test {
 protected:
  // The sides are built anew on each call, so stats set on Att and Def before the call are seen by
  // the rules.
  TCombatSides Sides() { return {Att, Def, kAnn, kBob, kStamp}; }
  TVarkandPlayer Att, Def;
};

// Joins every line's text in order with a newline after each, whichever file the line is for, so a
// test can compare all the lines as one string.
std::string Texts(const TCombatOutcome& O) {
  std::string out;
  for (const TCombatLine& line : O.Lines) out += line.Text + "\n";
  return out;
}

}  // namespace

// A refused action draws nothing, changes nothing and leaves no line.
TEST_F(ActionRules, RefusalsDrawNothing) {
  // These noble counts make every raid kind and the joust refuse. The empty scripts check that no
  // refusal draws anything.
  Def.Stats.Nobles = 4;
  Att.Stats.Nobles = 3;
  for (TRaidKind kind : {TRaidKind::Palace, TRaidKind::Mills, TRaidKind::Markets,
                         TRaidKind::Shipyards, TRaidKind::DestroyPalace}) {
    TScript none({});
    const TCombatOutcome o = ResolveRaid(Sides(), kind, none.Draw());
    EXPECT_FALSE(o.Fought) << static_cast<int>(kind);
    EXPECT_TRUE(o.Lines.empty());
    // A refusal still shows two lines to the caller, even though it logs none.
    EXPECT_EQ(2u, o.Shown.size());
  }
  TScript none({});
  const TCombatOutcome joust = ResolveJoust(Sides(), none.Draw());
  EXPECT_FALSE(joust.Fought);
  EXPECT_EQ("|06The enemy does not have enough nobles to joust!|07", joust.Shown.back());
  EXPECT_EQ(3, joust.Attacker.Nobles);
}

TEST_F(ActionRules, AJoustWonOrLostMovesOneNoble) {
  // One draw, bounded by 2, decides the joust. A draw of 0 gives the attacker a noble (2 to 3, 5
  // to 4), and 1 gives one to the defender (2 to 1, 5 to 6). The feed line is worded to the
  // defender.
  Att.Stats.Nobles = 2, Def.Stats.Nobles = 5;
  struct {
    int64_t draw, attNobles, defNobles;
    const char* feed;
  } cases[] = {
      {0, 3, 4, "|03Your Noble Lost, he swears loyalty to Ann Lee!"},
      {1, 1, 6, "|03Your Noble Won, the opponents noble swears loyalty to you!"},
  };
  for (const auto& c : cases) {
    TScript script({{2, c.draw}});
    const TCombatOutcome o = ResolveJoust(Sides(), script.Draw());
    EXPECT_TRUE(o.Fought);
    EXPECT_EQ(c.attNobles, o.Attacker.Nobles);
    EXPECT_EQ(c.defNobles, o.Defender.Nobles);
    // Two lines come out: the defender's feed line first, then the joust notice.
    EXPECT_EQ("|02" + kStamp + " " + c.feed + "\n|02" + kStamp + " |06Ann Lee jousted Bob Roe.\n",
              Texts(o));
  }
}

TEST_F(ActionRules, ASpyBringsTheFigureBackOrIsCaught) {
  Def.Stats.Soldiers = 321;
  TScript safe({{9, 3}});  // soldiers carry a risk of 3
  // '5' asks for soldiers. A single draw bounded by 9 decides: 3 brings the figure back and 2 gets
  // the spy caught.
  TCombatOutcome o = ResolveSpying(Sides(), '5', safe.Draw());
  EXPECT_EQ((TShownLines{"", "|0FSoldiers", "|07Bob Roe has 321 soldiers."}), o.Shown);
  // A spy who gets through logs nothing. Only a caught spy writes lines.
  EXPECT_TRUE(o.Lines.empty());

  TScript caught({{9, 2}});
  o = ResolveSpying(Sides(), '5', caught.Draw());
  EXPECT_EQ("|0CYou were caught.  |06Your spy was executed!|07", o.Shown.back());
  EXPECT_EQ("|02" + kStamp + " |06Ann Lee was caught spying on Bob Roe!\n|02" + kStamp +
                " |03You killed a spy sent by Ann Lee.\n",
            Texts(o));
  EXPECT_EQ(321, o.Defender.Soldiers);
}

TEST_F(ActionRules, DestroyingAPalaceCostsAShareOfTheArmy) {
  Att.Stats.Soldiers = 200, Def.Stats.Soldiers = 100, Def.Stats.Palace = 10;
  // 31 + 40 beats 50: a tenth of the palace, and 5 + 3 percent of the army.
  TScript script({{100, 30}, {8, 3}});
  const TCombatOutcome o = ResolveRaid(Sides(), TRaidKind::DestroyPalace, script.Draw());
  EXPECT_TRUE(script.AllUsed());
  EXPECT_EQ(9, o.Defender.Palace);
  EXPECT_EQ(184, o.Attacker.Soldiers);
  EXPECT_EQ("|0216 soldiers were killed in this raid!|07", o.Shown.back());
  EXPECT_EQ("|07" + kStamp + " |06Ann Lee raided your Palace!\n|02" + kStamp +
                " |06Ann Lee destroyed 10% of Bob Roe's palace during a raid.\n",
            Texts(o));
}

// Anonymity costs a fifth of the price, truncated, and is offered only when money exceeds the
// price plus that fifth. For example, 24 / 5 gives 4, so the anonymous price is 28, and 25000 +
// 5000 = 30000 is one short of being offered. In each case Paid(false) is the bare cost.
TEST(CursePrice, AnonymityCostsAFifthMoreAndNeedsMoreThanBoth) {
  struct {
    int64_t cost, money, anonymity;
    bool offered;
    int64_t paidAnonymous;
  } cases[] = {
      {25000, 30000, 5000, false, 30000},  // exactly both: not offered
      {25000, 30001, 5000, true, 30000},
      {24, 100, 4, true, 28},  // the fifth truncates
      {0, 1, 0, true, 0},
  };
  for (const auto& c : cases) {
    const TCursePrice price = CursePriceFor(c.cost, c.money);
    EXPECT_EQ(c.anonymity, price.Anonymity) << c.cost;
    EXPECT_EQ(c.offered, price.AnonymityOffered) << c.cost << " " << c.money;
    EXPECT_EQ(c.cost, price.Paid(false));
    EXPECT_EQ(c.paidAnonymous, price.Paid(true));
  }
}
