#include "combat/raids.h"

#include <algorithm>
#include <string>

#include "doorkit/door.h"
#include "platform/random.h"
#include "rules/news.h"
#include "ui/dialog.h"

namespace {

// Raid figures are worked out wide and brought back to 64 bits at the end,
// so no product or sum of a sysop's values can overflow.
using Wide = TWideFigure;

Wide Abs(Wide AValue) {
  return AValue < 0 ? -AValue : AValue;
}

std::string N(int64_t AValue) {
  return std::to_string(AValue);
}

// What one asset raid does differently from the others.
struct TAssetRaid {
  int64_t TVarkandStats::*Asset;
  const char* Title;
  const char* Refusal;   // after the defender's name
  const char* Singular;  // for the success lines; empty for money
  const char* FailedWhat;
  Wide (*You)(const TVarkandStats&);
  Wide (*Him)(const TVarkandStats&);
  void (*Balance)(const TVarkandStats& A, const TVarkandStats& D, Wide& You, Wide& Him);
  Wide (*Success)(Wide Margin, const TVarkandStats& D);
  Wide (*Failure)(Wide Margin, const TVarkandStats& A);
};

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
    [](const TVarkandStats& S) {
      return Wide(S.Diplomats) * 5 + S.Soldiers / 10 + S.Nobles + Random(20) + 1 + S.Spies;
    },
    [](const TVarkandStats& S) {
      return Wide(S.Diplomats) * 5 + S.Palace + S.Soldiers / 10 + S.Nobles + Random(30) + 1 +
             S.Spies;
    },
    [](const TVarkandStats& A, const TVarkandStats& D, Wide& You, Wide& Him) {
      if (A.Money < D.Money) {
        You += You / 10;
        Him += Him / 10;
      }
      if (A.Money > 100000) You -= You / 10;
    },
    [](Wide Margin, const TVarkandStats& D) {
      return std::min(Margin * 10, Wide(D.Money) * 2 / 10);
    },
    [](Wide Margin, const TVarkandStats& A) {
      return std::min(Margin * 10, Wide(A.Soldiers) * 2 / 10);
    },
};

Wide TakeYou(const TVarkandStats& S, int64_t ASerfsDiv, int64_t ASpiesDiv) {
  Wide you = Wide(S.Soldiers / 10) + S.Diplomats + S.Nobles + S.Serfs / ASerfsDiv + Random(20) + 1 +
             S.Acres / 10000;
  if (ASpiesDiv > 0) you += S.Spies / ASpiesDiv;
  return you;
}

Wide TakeHim(const TVarkandStats& S, int64_t ASerfsDiv, int64_t ASpiesDiv) {
  Wide him = Wide(S.Palace) + S.Diplomats + S.Soldiers / 10 + S.Nobles + S.Serfs / ASerfsDiv +
             Random(30) + 1 + S.Acres / 10000;
  if (ASpiesDiv > 0) him += S.Spies / ASpiesDiv;
  return him;
}

template <int64_t TVarkandStats::*Asset, int64_t Div>
void BalanceBy(const TVarkandStats& A, const TVarkandStats& D, Wide& You, Wide& Him) {
  if (A.*Asset < D.*Asset) {
    You += You / Div;
  } else {
    Him += Him / Div;
  }
}

const TAssetRaid kMillsRaid = {
    &TVarkandStats::Mills,
    "|0ARaid Enemy Mills|07",
    " does not have any Mills!|07",
    "mill",
    "Mills",
    [](const TVarkandStats& S) { return TakeYou(S, 10, 5); },
    [](const TVarkandStats& S) { return TakeHim(S, 10, 5); },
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
    [](const TVarkandStats& S) { return TakeYou(S, 5, 0); },
    [](const TVarkandStats& S) { return TakeHim(S, 5, 0); },
    BalanceBy<&TVarkandStats::Markets, 5>,
    [](Wide, const TVarkandStats& D) { return Wide(D.Markets) * 31 / 100; },
    [](Wide Margin, const TVarkandStats& A) { return TakeFailure(Margin, A, 22); },
};

const TAssetRaid kShipyardsRaid = {
    &TVarkandStats::Shipyards,
    "|0ARaid Enemy Shipyards|07",
    " does not have any Shipyards!|07",
    "shipyard",
    "Shipyards",
    [](const TVarkandStats& S) { return TakeYou(S, 10, 0); },
    [](const TVarkandStats& S) { return TakeHim(S, 10, 0); },
    BalanceBy<&TVarkandStats::Shipyards, 5>,
    [](Wide, const TVarkandStats& D) { return Wide(D.Shipyards) * 26 / 100; },
    [](Wide Margin, const TVarkandStats& A) { return TakeFailure(Margin, A, 25); },
};

void Succeed(TRaidContext& C, const TAssetRaid& R, int64_t AMargin) {
  const std::string n = N(AMargin);
  const std::string& att = C.AttackerName;
  const std::string& def = C.DefenderName;
  const bool money = R.Singular[0] == '\0';
  const std::string things = std::string(R.Singular) + Plurals(AMargin);
  if (money) {
    DoorWriteLn("|02You raid " + def + "'s palace for |0F" + n + "|02 dollars.|07");
  } else {
    DoorWriteLn("|02Your raid is successful! You take over |0F" + n + "|02 " + things + ".|07");
  }
  TakeFrom(C.Defender.Stats.*R.Asset, AMargin);
  AddTo(C.Attacker.Stats.*R.Asset, AMargin);
  if (money) {
    C.Feed("|07" + Timestamp() + " |06" + att + " raided your Palace for $" + n + " dollars!");
    C.News("|02" + Timestamp() + " |06" + att + " raided " + def + "'s palace for $" + n +
           " dollars.");
  } else {
    C.Feed("|07" + Timestamp() + " |06" + att + " raided your Varkand and took over " + n + " " +
           things + "!");
    C.News("|02" + Timestamp() + " |06" + att + " raided " + def + "'s varkand for " + n + " " +
           things + ".");
  }
}

void FailedNews(TRaidContext& C) {
  C.News("|02" + Timestamp() + " |06" + C.AttackerName + " failed on an attempted raid on " +
         C.DefenderName + ".");
}

void Fail(TRaidContext& C, const TAssetRaid& R, int64_t AMargin) {
  const std::string n = N(AMargin);
  DoorWriteLn("|02Your raid fails with the death of |0F" + n + "|02 soldier" + Plurals(AMargin) +
              ".|07");
  TakeFrom(C.Attacker.Stats.Soldiers, AMargin);
  const bool money = R.Singular[0] == '\0';
  C.Feed(
      "|07" + Timestamp() + " |06" + C.AttackerName + " attempted a raid of your " +
      (money ? std::string("Palace for money! You overcame this raid killing ") + n +
                   " of their soldiers."
             : std::string(R.FailedWhat) + "! You overcame this raid killing " + n + " soldiers."));
  FailedNews(C);
}

void RaidAsset(TRaidContext& C, const TAssetRaid& R) {
  const TVarkandStats& a = C.Attacker.Stats;
  const TVarkandStats& d = C.Defender.Stats;
  DoorWriteLn(R.Title);
  if (d.*R.Asset < 1) {
    DoorWriteLn("|06" + C.DefenderName + R.Refusal);
    return;
  }
  Wide you = R.You(a);
  Wide him = R.Him(d);
  R.Balance(a, d, you, him);
  Wide margin = Abs(you - him);
  if (R.Asset == &TVarkandStats::Money && margin < 100) margin *= 2;
  if (you > him) {
    Succeed(C, R, std::max<int64_t>(Saturated(R.Success(margin, d)), 1));
  } else {
    Fail(C, R, std::max<int64_t>(Saturated(R.Failure(margin, a)), 1));
  }
}

// Soldiers lost in a palace-damage raid: APercent of the attacker's army.
int64_t ArmyShare(int64_t ASoldiers, int64_t APercent) {
  return Saturated(Wide(ASoldiers) * APercent / 100);
}

void ShowRaidMenu() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Raid Options ---|07");
  DoorWriteLn("  |0F1|07. |05Palace for money");
  DoorWriteLn("  |0F2|07. |05Mills");
  DoorWriteLn("  |0F3|07. |05Markets");
  DoorWriteLn("  |0F4|07. |05Shipyards");
  DoorWriteLn("  |0F5|07. |05Destroy palace");
  DoorWriteLn("  |0F?|07. |05Show this menu");
  DoorWriteLn("  |0FQ|07. |05Cancel raid");
  DoorWriteLn();
}

}  // namespace

void Raid_Palace(TRaidContext& C) {
  RaidAsset(C, kPalaceRaid);
}
void Raid_Mills(TRaidContext& C) {
  RaidAsset(C, kMillsRaid);
}
void Raid_Markets(TRaidContext& C) {
  RaidAsset(C, kMarketsRaid);
}
void Raid_Shipyards(TRaidContext& C) {
  RaidAsset(C, kShipyardsRaid);
}

void Raid_DestroyPalace(TRaidContext& C) {
  TVarkandStats& a = C.Attacker.Stats;
  TVarkandStats& d = C.Defender.Stats;
  DoorWriteLn("|0ADestroy Enemy Palace|07");
  if (d.Palace == 0) {
    DoorWriteLn("|06The Enemies Palace has already been destroyed!|07");
    return;
  }
  C.Feed("|07" + Timestamp() + " |06" + C.AttackerName + " raided your Palace!");
  Wide x = Random(100) + 1;
  if (a.Soldiers > d.Soldiers) x += 40;
  x -= (Wide(10) - d.Palace) * 8;
  int64_t killed = 0;
  if (x > 50) {
    DoorWriteLn("|07You destroy 10% of their palace!|02");
    TakeFrom(d.Palace, 1);
    killed = ArmyShare(a.Soldiers, Random(8) + 5);
  } else {
    DoorWriteLn("|07Your attempt failed!|02");
    killed = ArmyShare(a.Soldiers, Random(9) + 12);
  }
  TakeFrom(a.Soldiers, killed);
  DoorWriteLn("|02" + N(killed) + " soldier" + Plurals(killed) + " were killed in this raid!|07");
  if (x > 50) {
    C.News("|02" + Timestamp() + " |06" + C.AttackerName + " destroyed 10% of " + C.DefenderName +
           "'s palace during a raid.");
  } else {
    FailedNews(C);
  }
}

bool DoRaidSubMenu(TRaidContext& C) {
  static void (*const kRaids[])(TRaidContext&) = {Raid_Palace, Raid_Mills, Raid_Markets,
                                                  Raid_Shipyards, Raid_DestroyPalace};
  ShowRaidMenu();
  for (;;) {
    DoorWrite("|0CRaid command |07(|0E?|07=menu, |0EQ|07=cancel|07)|0C: |0F");
    const char key = ReadCommandKey();
    if (IsNoKey(key)) continue;
    if (key >= '1' && key <= '5') {
      kRaids[key - '1'](C);
      return true;
    }
    if (key == '?') {
      ShowRaidMenu();
    } else if (key == 'Q') {
      DoorWriteLn("|07No raid made this time.|07");
      return false;
    } else {
      DoorWriteLn("|07(Pick 1-5, ? for menu, Q to cancel.)|07");
    }
  }
}
