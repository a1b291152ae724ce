/*
 * Works out each raid as a TCombatOutcome built from the two sides, leaving the context and the
 * records alone. The four asset raids share RaidAsset, which reads one TAssetRaid entry for each
 * side's strength, a balancing step, the amount taken on a win and the soldiers lost on a loss,
 * then writes the figures and the shown, feed and news lines through Succeed or Fail. The
 * palace-damage raid has its own routine, DestroyPalace, and ResolveRaid picks between them by
 * TRaidKind.
 */
#include "combat/raid_rules.h"

#include <algorithm>
#include <string>

#include "platform/text.h"

namespace {

// Raid figures are worked out wide and brought back to 64 bits at the end,
// so no product or sum of a sysop's values can overflow.
using Wide = TWideFigure;

Wide Abs(Wide AValue) {
  return AValue < 0 ? -AValue : AValue;
}

// What one asset raid does differently from the others.
struct TAssetRaid {
  // The stat the raid goes after: RaidAsset refuses the raid when the defender holds less than 1
  // of it, and Succeed moves the amount taken through it.
  int64_t TVarkandStats::*Asset;
  const char* Title;
  const char* Refusal;   // after the defender's name
  const char* Singular;  // for the success lines; empty for money
  const char* FailedWhat;
  // The attacker's strength from the attacker's stats, with one draw; RaidAsset calls it before
  // Him.
  Wide (*You)(const TVarkandStats&, const TDraw&);
  Wide (*Him)(const TVarkandStats&, const TDraw&);
  // Adjusts both strengths in place before they are compared.
  void (*Balance)(const TVarkandStats& A, const TVarkandStats& D, Wide& You, Wide& Him);
  // The amount the attacker takes on a win, given the margin.
  Wide (*Success)(Wide Margin, const TVarkandStats& D);
  // The soldiers the attacker loses on a loss, given the margin.
  Wide (*Failure)(Wide Margin, const TVarkandStats& A);
};

// A margin under 100 counts double, then each point costs ten soldiers, capped at APercent of the
// attacker's army: margin 30 becomes 60 and 600 soldiers, but 2000 soldiers at 22 percent cap it
// at 440.
Wide TakeFailure(Wide AMargin, const TVarkandStats& A, int64_t APercent) {
  if (AMargin < 100) AMargin *= 2;
  return std::min(AMargin * 10, Wide(A.Soldiers) * APercent / 100);
}

const TAssetRaid kPalaceRaid = {
    &TVarkandStats::Money,
    "|0ARaid Palace For Money|07",
    " does not have any Money!|07",
    "",
    "Palace for money",
    [](const TVarkandStats& S, const TDraw& ADraw) {
      return Wide(S.Diplomats) * 5 + S.Soldiers / 10 + S.Nobles + ADraw.Random(20) + 1 + S.Spies;
    },
    [](const TVarkandStats& S, const TDraw& ADraw) {
      // Against the attacker's formula the defender adds its Palace level and draws from a wider
      // range.
      return Wide(S.Diplomats) * 5 + S.Palace + S.Soldiers / 10 + S.Nobles + ADraw.Random(30) + 1 +
             S.Spies;
    },
    [](const TVarkandStats& A, const TVarkandStats& D, Wide& You, Wide& Him) {
      // A poorer attacker lifts both sides by a tenth, which widens the gap: 200 against 180
      // becomes 220 against 198, so the margin goes from 20 to 22.
      if (A.Money < D.Money) {
        You += You / 10;
        Him += Him / 10;
      }
      // An attacker holding more than 100000 then loses a tenth of its own strength.
      if (A.Money > 100000) You -= You / 10;
    },
    [](Wide Margin, const TVarkandStats& D) {
      // Ten dollars per margin point, at most a fifth of the defender's money: margin 50 gives
      // 500, but a defender with 1000 loses only 200.
      return std::min(Margin * 10, Wide(D.Money) * 2 / 10);
    },
    [](Wide Margin, const TVarkandStats& A) {
      return std::min(Margin * 10, Wide(A.Soldiers) * 2 / 10);
    },
};

// Attacker strength for the building raids; serfs are divided by ASerfsDiv, and spies count only
// when ASpiesDiv is above zero.
Wide TakeYou(const TVarkandStats& S, int64_t ASerfsDiv, int64_t ASpiesDiv, const TDraw& ADraw) {
  Wide you = Wide(S.Soldiers / 10) + S.Diplomats + S.Nobles + S.Serfs / ASerfsDiv + ADraw.Random(20) + 1 +
             S.Acres / 10000;
  if (ASpiesDiv > 0) you += S.Spies / ASpiesDiv;
  return you;
}

Wide TakeHim(const TVarkandStats& S, int64_t ASerfsDiv, int64_t ASpiesDiv, const TDraw& ADraw) {
  Wide him = Wide(S.Palace) + S.Diplomats + S.Soldiers / 10 + S.Nobles + S.Serfs / ASerfsDiv +
             ADraw.Random(30) + 1 + S.Acres / 10000;
  if (ASpiesDiv > 0) him += S.Spies / ASpiesDiv;
  return him;
}

// The side holding fewer of the asset gains 1/Div of its strength, and a tie favours the defender:
// with Div 10, an attacker at 150 with fewer mills rises to 165.
template <int64_t TVarkandStats::*Asset, int64_t Div>
void BalanceBy(const TVarkandStats& A, const TVarkandStats& D, Wide& You, Wide& Him) {
  if (A.*Asset < D.*Asset) {
    You += You / Div;
  } else {
    Him += Him / Div;
  }
}

// A win takes 31 percent of the defender's mills whatever the margin; a loss costs at most 22
// percent of the attacker's army.
const TAssetRaid kMillsRaid = {
    &TVarkandStats::Mills,
    "|0ARaid Enemy Mills|07",
    " does not have any Mills!|07",
    "mill",
    "Mills",
    [](const TVarkandStats& S, const TDraw& ADraw) { return TakeYou(S, 10, 5, ADraw); },
    [](const TVarkandStats& S, const TDraw& ADraw) { return TakeHim(S, 10, 5, ADraw); },
    BalanceBy<&TVarkandStats::Mills, 10>,
    [](Wide, const TVarkandStats& D) { return Wide(D.Mills) * 31 / 100; },
    [](Wide Margin, const TVarkandStats& A) { return TakeFailure(Margin, A, 22); },
};

const TAssetRaid kMarketsRaid = {
    &TVarkandStats::Markets,
    "|0ARaid Enemy Markets|07",
    " does not have any Markets!|07",
    "market",
    "Markets",
    [](const TVarkandStats& S, const TDraw& ADraw) { return TakeYou(S, 5, 0, ADraw); },
    [](const TVarkandStats& S, const TDraw& ADraw) { return TakeHim(S, 5, 0, ADraw); },
    BalanceBy<&TVarkandStats::Markets, 5>,
    [](Wide, const TVarkandStats& D) { return Wide(D.Markets) * 31 / 100; },
    [](Wide Margin, const TVarkandStats& A) { return TakeFailure(Margin, A, 22); },
};

// Unlike markets, the balance step here uses a fifth while serfs count by a tenth; a win takes 26
// percent and a loss is capped at 25 percent.
const TAssetRaid kShipyardsRaid = {
    &TVarkandStats::Shipyards,
    "|0ARaid Enemy Shipyards|07",
    " does not have any Shipyards!|07",
    "shipyard",
    "Shipyards",
    [](const TVarkandStats& S, const TDraw& ADraw) { return TakeYou(S, 10, 0, ADraw); },
    [](const TVarkandStats& S, const TDraw& ADraw) { return TakeHim(S, 10, 0, ADraw); },
    BalanceBy<&TVarkandStats::Shipyards, 5>,
    [](Wide, const TVarkandStats& D) { return Wide(D.Shipyards) * 26 / 100; },
    [](Wide Margin, const TVarkandStats& A) { return TakeFailure(Margin, A, 25); },
};
// An empty Singular marks the money raid and picks its wording; AMargin leaves the defender's stat
// and joins the attacker's, the defender gets a feed line and the news a summary.
void Succeed(const TCombatSides& S, const TAssetRaid& R, int64_t AMargin, TCombatOutcome& O) {
  const std::string n = Num(AMargin);
  const std::string& ts = S.Timestamp;
  const std::string& att = S.AttackerName;
  const std::string& def = S.DefenderName;
  const bool money = R.Singular[0] == '\0';
  const std::string things = std::string(R.Singular) + Plurals(AMargin);
  if (money) {
    O.Show("|02You raid " + def + "'s palace for |0F" + n + "|02 dollars.|07");
  } else {
    O.Show("|02Your raid is successful! You take over |0F" + n + "|02 " + things + ".|07");
  }
  TakeFrom(O.Defender.*R.Asset, AMargin);
  AddTo(O.Attacker.*R.Asset, AMargin);
  if (money) {
    O.Feed("|07" + ts + " |06" + att + " raided your Palace for $" + n + " dollars!");
    O.News("|02" + ts + " |06" + att + " raided " + def + "'s palace for $" + n + " dollars.");
  } else {
    O.Feed("|07" + ts + " |06" + att + " raided your Varkand and took over " + n + " " + things +
           "!");
    O.News("|02" + ts + " |06" + att + " raided " + def + "'s varkand for " + n + " " + things +
           ".");
  }
}

void FailedNews(const TCombatSides& S, TCombatOutcome& O) {
  O.News("|02" + S.Timestamp + " |06" + S.AttackerName + " failed on an attempted raid on " +
         S.DefenderName + ".");
}

// A lost raid costs the attacker AMargin soldiers and nothing of the defender's; the news line is
// the same for every raid.
void Fail(const TCombatSides& S, const TAssetRaid& R, int64_t AMargin, TCombatOutcome& O) {
  const std::string n = Num(AMargin);
  O.Show("|02Your raid fails with the death of |0F" + n + "|02 soldier" + Plurals(AMargin) +
         ".|07");
  TakeFrom(O.Attacker.Soldiers, AMargin);
  const bool money = R.Singular[0] == '\0';
  O.Feed(
      "|07" + S.Timestamp + " |06" + S.AttackerName + " attempted a raid of your " +
      (money ? std::string("Palace for money! You overcame this raid killing ") + n +
                   " of their soldiers."
             : std::string(R.FailedWhat) + "! You overcame this raid killing " + n + " soldiers."));
  FailedNews(S, O);
}

TCombatOutcome RaidAsset(const TCombatSides& S, const TAssetRaid& R, const TDraw& ADraw) {
  TCombatOutcome o(S);
  const TVarkandStats& a = S.Attacker.Stats;
  const TVarkandStats& d = S.Defender.Stats;
  o.Show(R.Title);
  // The refusal returns with Fought still false and before any draw.
  if (d.*R.Asset < 1) {
    o.Show("|06" + S.DefenderName + R.Refusal);
    return o;
  }
  o.Fought = true;
  Wide you = R.You(a, ADraw);
  Wide him = R.Him(d, ADraw);
  R.Balance(a, d, you, him);
  Wide margin = Abs(you - him);
  // For money only, a margin under 100 is doubled before the Success or Failure step.
  if (R.Asset == &TVarkandStats::Money && margin < 100) margin *= 2;
  // A tie counts as the attacker's loss.
  if (you > him) {
    // Amounts are at least 1, so a fought raid always moves something: a defender with 3 mills
    // gives 3*31/100 = 0, raised to 1.
    Succeed(S, R, std::max<int64_t>(Saturated(R.Success(margin, d)), 1), o);
  } else {
    Fail(S, R, std::max<int64_t>(Saturated(R.Failure(margin, a)), 1), o);
  }
  return o;
}

// Soldiers lost in a palace-damage raid: APercent of the attacker's army.
int64_t ArmyShare(int64_t ASoldiers, int64_t APercent) {
  return Saturated(Wide(ASoldiers) * APercent / 100);
}

// Works directly on the outcome's figures; the defender's feed line is written before any draw, so
// it appears for every fought attempt.
TCombatOutcome DestroyPalace(const TCombatSides& S, const TDraw& ADraw) {
  TCombatOutcome o(S);
  TVarkandStats& a = o.Attacker;
  TVarkandStats& d = o.Defender;
  o.Show("|0ADestroy Enemy Palace|07");
  if (d.Palace == 0) {
    o.Show("|06The Enemies Palace has already been destroyed!|07");
    return o;
  }
  o.Fought = true;
  o.Feed("|07" + S.Timestamp + " |06" + S.AttackerName + " raided your Palace!");
  // x starts from one draw, gains 40 when the attacker has more soldiers and loses 8 for each
  // palace level below 10: with Palace 7, a start of 60 and the bigger army, x is 60 + 40 - 24 =
  // 76, above 50, so one level falls.
  Wide x = ADraw.Random(100) + 1;
  if (a.Soldiers > d.Soldiers) x += 40;
  x -= (Wide(10) - d.Palace) * 8;
  int64_t killed = 0;
  if (x > 50) {
    o.Show("|07You destroy 10% of their palace!|02");
    TakeFrom(d.Palace, 1);
    // Either way the attacker loses a drawn share of its army; the share drawn on failure starts
    // at 12 percent against 5 on success.
    killed = ArmyShare(a.Soldiers, ADraw.Random(8) + 5);
  } else {
    o.Show("|07Your attempt failed!|02");
    killed = ArmyShare(a.Soldiers, ADraw.Random(9) + 12);
  }
  TakeFrom(a.Soldiers, killed);
  o.Show("|02" + Num(killed) + " soldier" + Plurals(killed) + " were killed in this raid!|07");
  if (x > 50) {
    o.News("|02" + S.Timestamp + " |06" + S.AttackerName + " destroyed 10% of " + S.DefenderName +
           "'s palace during a raid.");
  } else {
    FailedNews(S, o);
  }
  return o;
}

}  // namespace

// DestroyPalace is reached after the switch, by its own case and by any value no case matches.
TCombatOutcome ResolveRaid(const TCombatSides& S, TRaidKind AKind, const TDraw& ADraw) {
  switch (AKind) {
    case TRaidKind::Palace:
      return RaidAsset(S, kPalaceRaid, ADraw);
    case TRaidKind::Mills:
      return RaidAsset(S, kMillsRaid, ADraw);
    case TRaidKind::Markets:
      return RaidAsset(S, kMarketsRaid, ADraw);
    case TRaidKind::Shipyards:
      return RaidAsset(S, kShipyardsRaid, ADraw);
    case TRaidKind::DestroyPalace:
      break;
  }
  return DestroyPalace(S, ADraw);
}
