#include "year/invest.h"

#include "combat/battle.h"
#include "doorkit/door.h"
#include "rules/curse.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "year/invest_rules.h"
#include "year/yearutil.h"

namespace {

std::string FoundrySuffix(int64_t ACount) {
  return ACount == 1 ? "y" : "ies";
}

// How many may be bought and the text that explains the tightest limit.
struct TLimit {
  int64_t Limit;
  std::string Why;

  TLimit(int64_t AMoney, int64_t APrice, const std::string& AOffer, const std::string& ARefusal)
      : Limit(AMoney / APrice), Why(Limit < 1 ? ARefusal : FormatNum(AOffer, Limit)) {}

  // A further limit; of equal limits the earlier one keeps its text.
  void Cap(int64_t ACap, const std::string& ARefusal, const std::string& AOffer) {
    if (ACap >= Limit) return;
    Limit = ACap;
    Why = ACap < 1 ? ARefusal : FormatNum(AOffer, ACap);
  }
};

bool ShowLimit(const TLimit& L) {
  DoorWriteLn("|03" + L.Why + "|07");
  return L.Limit >= 1;
}

bool WithinLimit(const TLimit& L, int64_t AAmount) {
  if (AAmount <= L.Limit) return true;
  DoorWriteLn("|0C" + L.Why + "|07");
  return false;
}

// Shows the limit and asks for an amount; 0 when nothing is to be bought.
int64_t AskAmount(const TLimit& L, const std::string& APrompt, int64_t APrice) {
  if (!ShowLimit(L)) return 0;
  int64_t amount = PromptAmount(FormatNum(APrompt, APrice));
  if (amount < 1 || !WithinLimit(L, amount)) return 0;
  return amount;
}

void Pay(TVarkandPlayer& P, int64_t AAmount, int64_t APrice) {
  PayFor(P.Stats.Money, AAmount * APrice);
}

// Asks for an amount within the limit, pays for it, adds it to AField and
// shows AAfter with the new count. Returns how many were bought (0 for none).
int64_t BuyInto(TVarkandPlayer& P, int64_t& AField, const TLimit& L, const std::string& APrompt,
                int64_t APrice, const std::string& AAfter, TSuffixFn ASuffix = Plurals) {
  const int64_t amount = AskAmount(L, APrompt, APrice);
  if (amount < 1) return 0;
  Pay(P, amount, APrice);
  AddTo(AField, amount);
  DoorWriteLn(FormatNum(AAfter, AField, ASuffix));
  return amount;
}

// Palace and shipyards bring nobles along, up to 5 at a time and 10 in all.
void NobleGain(TVarkandPlayer& P, int64_t AAmount) {
  const int64_t gain = NobleGainFor(P.Stats.Nobles, AAmount);
  if (gain <= 0) return;
  AddTo(P.Stats.Nobles, gain);
  DoorWriteLn(FormatNum("|07You also gain |0F%d|07 Noble%s to your Varkand.", gain));
}

// A building whose number the serfs bound: markets, mills, foundries.
struct TSerfBuilding {
  int64_t Price;
  int64_t SerfsEach;
  TSuffixFn Suffix;
  std::string Holding, MoneyOffer, MoneyRefusal, SerfRefusal, SerfOffer, Prompt, After;
};

// Markets and mills say the same but for the name of the building.
TSerfBuilding CountedBuilding(int64_t APrice, int64_t ASerfsEach, const std::string& ANoun) {
  return {APrice,
          ASerfsEach,
          Plurals,
          "|0EYou currently have |0F%d|0E " + ANoun + "%s.|07",
          "You can afford up to |0F%d|07 more " + ANoun + "%s.",
          "You can't afford any " + ANoun + "s right now.",
          "Your Serfs can't support any more " + ANoun + "s.",
          "Your Serfs can support up to |0F%d|07 more " + ANoun + "%s.",
          "|0CBuy how many at |0F%d|0C dollars per " + ANoun + "? |0F",
          "|0AYou now have |0F%d|0A " + ANoun + "%s.|07"};
}

void BuySerfBuilding(TVarkandPlayer& P, int64_t& AField, const TSerfBuilding& B) {
  DoorWriteLn();
  DoorWriteLn(FormatNum(B.Holding, AField, B.Suffix));
  TLimit limit(P.Stats.Money, B.Price, B.MoneyOffer, B.MoneyRefusal);
  limit.Cap(P.Stats.Serfs / B.SerfsEach - AField, B.SerfRefusal, B.SerfOffer);
  BuyInto(P, AField, limit, B.Prompt, B.Price, B.After, B.Suffix);
}

struct TInvestItem {
  const char* Label;
  int64_t Cost;
  void (*Buy)(TVarkandPlayer&);
};

const TInvestItem kInvestItems[9] = {
    {"Soldiers", kCostSoldier, Invest_Soldiers}, {"Market", kCostMarket, Invest_Markets},
    {"Mill", kCostMill, Invest_Mills},           {"Palace (10%)", kCostPalace, Invest_Palace},
    {"Foundry", kCostFoundry, Invest_Foundries}, {"Shipyard", kCostShipyard, Invest_Shipyards},
    {"Nobles", kCostNoble, Invest_Nobles},       {"Diplomats", kCostDiplomat, Invest_Diplomats},
    {"Spies", kCostSpy, Invest_Spies},
};

void ShowFullStats(const TVarkandPlayer& P) {
  const TVarkandStats& S = P.Stats;
  auto n = [](int64_t v) { return std::to_string(v); };
  DoorWriteLn();
  DoorWriteLn("  |0DAcres: |0F" + n(S.Acres) + "  |0DSerfs: |0F" + n(S.Serfs) +
              "  |0DBushels: |0F" + n(S.Bushels));
  DoorWriteLn("  |0DMoney: |0F" + n(S.Money) + "  |0DSoldiers: |0F" + n(S.Soldiers) +
              "  |0DNobles: |0F" + n(S.Nobles));
  DoorWriteLn("  |0DMarkets: |0F" + n(S.Markets) + "  |0DMills: |0F" + n(S.Mills) +
              "  |0DFoundries: |0F" + n(S.Foundries) + "  |0DShipyards: |0F" + n(S.Shipyards));
  DoorWriteLn("  |0DDiplomats: |0F" + n(S.Diplomats) + "  |0DSpies: |0F" + n(S.Spies));
}

void OfferCurse(TPlayerRecord& ARecord, const TGameDirs& ADirs) {
  const TVarkandPlayer& P = ARecord.P;
  const int64_t price = CurCostValue();
  if (P.Stats.Money < price) {
    DoorWriteLn(FormatNum("|0CYou need at least $%d to curse anyone.|07", price));
    return;
  }
  DoCurseUser(ARecord, ADirs);
}

}  // namespace

void DoInvestmentPhase(TPlayerRecord& ARecord, const TGameDirs& ADirs) {
  TVarkandPlayer& P = ARecord.P;
  ShowInvestMenu(false);
  for (;;) {
    DoorWriteLn();
    ShowBriefStatus(P);
    DoorWrite(
        "|0AWhich investment |07(|0EReturn|07=|0ENone|07/|0EL|07=|0EList|07/|0EY|07=|0EStats|07)"
        "|0A: |0F");
    const char key = ReadCommandKey();
    if (key == '\r' || key == ' ') {
      DoorWriteLn("|07None.");
      return;
    }
    if (IsNoKey(key)) continue;
    if (key >= '1' && key <= '9') {
      kInvestItems[key - '1'].Buy(P);
    } else if (key == 'L' || key == '?') {
      ShowInvestMenu(true);
    } else if (key == 'Y') {
      ShowFullStats(P);
    } else if (key == '0') {
      OfferCurse(ARecord, ADirs);
    } else {
      DoorWriteLn("|07Not a valid choice.");
    }
  }
}

void ShowInvestMenu(bool AClearScreen) {
  if (AClearScreen) DoorClrScr();
  DoorWriteLn();
  DoorWriteLn("  |0E--- Investment Options ---|07");
  DoorWriteLn();
  for (int key = 1; key <= 9; ++key) {
    const TInvestItem& item = kInvestItems[key - 1];
    DoorWriteLn("  |07" + std::to_string(key) + "|04. |05" + LeftJust(item.Label, 13) + " |02$|06" +
                RightJust(item.Cost, 5));
  }
  DoorWriteLn();
  DoorWriteLn("  |07L|04. |05List (this menu)");
  DoorWriteLn("  |07Y|04. |05Your Stats");
  DoorWriteLn("  |07Return|04. |05None (end investment phase)");
  DoorWriteLn();
}

void ShowBriefStatus(const TVarkandPlayer& P) {
  const TVarkandStats& S = P.Stats;
  DoorWriteLn("|0DMoney: |0F$" + std::to_string(S.Money) + "   |0DSerfs: |0F" +
              std::to_string(S.Serfs) + "   |0DSoldiers: |0F" + std::to_string(S.Soldiers) +
              "   |0DNobles: |0F" + std::to_string(S.Nobles) + "|07");
}

void Invest_Soldiers(TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  DoorWriteLn();
  DoorWriteLn(FormatNum("|0EYou currently have |0F%d|0E soldiers.|07", S.Soldiers));
  TLimit limit(S.Money, kCostSoldier, "You can afford up to |0F%d|07 more.",
               "You can't afford any soldiers right now.");
  limit.Cap(S.Nobles * 20 - S.Soldiers, "Your Nobles can't lead any more soldiers.",
            "Your nobles can lead up to |0F%d|07 more soldier%s.");
  limit.Cap(S.Serfs / 2 - S.Soldiers, "Your Varkand has no more men of fighting age.",
            "Your Varkand has |0F%d|07 available men of fighting age.");
  limit.Cap(S.Foundries * 100 + 100 - S.Soldiers,
            "Your Foundries cannot produce needed supplies for additional soldiers.",
            "Your foundries can supply up to |0F%d|07 more soldier%s.");
  // The recruits come from the serfs.
  TakeFrom(S.Serfs,
           BuyInto(P, S.Soldiers, limit, "|0CBuy how many at |0F%d|0C dollars per soldier? |0F",
                   kCostSoldier, "|0AYou now have |0F%d|0A soldiers.|07"));
}

void Invest_Markets(TVarkandPlayer& P) {
  BuySerfBuilding(P, P.Stats.Markets, CountedBuilding(kCostMarket, 4, "market"));
}

void Invest_Mills(TVarkandPlayer& P) {
  BuySerfBuilding(P, P.Stats.Mills, CountedBuilding(kCostMill, 8, "mill"));
}

void Invest_Foundries(TVarkandPlayer& P) {
  static const TSerfBuilding kFoundry = {
      kCostFoundry,
      20,
      FoundrySuffix,
      "|0EYou currently have |0F%d|0E foundr%s.|07",
      "You can afford up to |0F%d|07 more.",
      "You can't afford any foundries right now.",
      "Your Serfs can't support any more foundries.",
      "Your Serfs can support up to |0F%d|07 more.",
      "|0CBuy how many at |0F%d|0C dollars per foundry? |0F",
      "|0AYou now have |0F%d|0A foundr%s.|07",
  };
  BuySerfBuilding(P, P.Stats.Foundries, kFoundry);
}

void Invest_Palace(TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  DoorWriteLn();
  if (S.Palace > 10) S.Palace = 10;
  DoorWriteLn(FormatNum("|0EYou currently have |0F%d0%%|0E of your palace built.|07", S.Palace));
  if (S.Palace == 10) {
    DoorWriteLn(FormatNum("|03Your Palace is already 100%% completed!|07", 0));
    return;
  }
  TLimit limit(S.Money, kCostPalace, "You can afford up to |0F%d0%%|07.",
               "You can't afford to complete any more of your palace right now.");
  // Below 10 tenths this cap is at least 1, so its refusal is never shown.
  limit.Cap(10 - S.Palace, "", "To finish your palace, you can complete up to |0F%d0%%|07.");
  if (!ShowLimit(limit)) return;
  int64_t amount = PromptAmount(
      FormatNum("|0CComplete how much of it at |0F%d|0C dollars per 10%%? |0F", kCostPalace));
  if (amount < 1) return;
  if (amount > 10) amount /= 10;  // taken as a percentage: 30 means three tenths
  if (!WithinLimit(limit, amount)) return;
  Pay(P, amount, kCostPalace);
  AddTo(S.Palace, amount);
  DoorWriteLn(FormatNum("|0AYou now have |0F%d0%%|0A of your Palace completed.|07", S.Palace));
  NobleGain(P, amount);
}

void Invest_Shipyards(TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  DoorWriteLn();
  DoorWriteLn(FormatNum("|0EYou currently have |0F%d|0E shipyard%s.|07", S.Shipyards));
  TLimit limit(S.Money, kCostShipyard, "You can afford up to |0F%d|07 shipyard%s.",
               "You can't afford any shipyards right now.");
  // The serfs' cap is the markets' one; existing shipyards do not enter it.
  limit.Cap(S.Serfs / 4 - S.Markets, "Your Serfs can't support any more shipyards.",
            "Your Serfs can support up to |0F%d|07 more shipyard%s.");
  limit.Cap(S.Acres / 500 - S.Shipyards,
            "Within your Varkand, there are no more possible shipyard locations.",
            "Within your Varkand, there are |0F%d|07 more possible shipyard location%s.");
  NobleGain(P,
            BuyInto(P, S.Shipyards, limit, "|0CBuy how many at |0F%d|0C dollars per shipyard? |0F",
                    kCostShipyard, "|0AYou now have |0F%d|0A shipyard%s.|07"));
}

void InvestMoneyOnly(TVarkandPlayer& P, const std::string& APluralName, int64_t ACost,
                     int64_t& AField) {
  DoorWriteLn();
  DoorWriteLn(FormatNum("|0EYou currently have |0F%d|0E " + APluralName + ".|07", AField));
  TLimit limit(P.Stats.Money, ACost, "You can afford up to |0F%d|07 " + APluralName + ".",
               "You can't afford any " + APluralName + " right now.");
  BuyInto(P, AField, limit, "|0CBuy how many at |0F%d|0C dollars each? |0F", ACost,
          "|0AYou now have |0F%d|0A " + APluralName + ".|07");
}

void Invest_Nobles(TVarkandPlayer& P) {
  InvestMoneyOnly(P, "nobles", kCostNoble, P.Stats.Nobles);
}

void Invest_Diplomats(TVarkandPlayer& P) {
  InvestMoneyOnly(P, "diplomats", kCostDiplomat, P.Stats.Diplomats);
}

void Invest_Spies(TVarkandPlayer& P) {
  InvestMoneyOnly(P, "spies", kCostSpy, P.Stats.Spies);
}
