/*
 * Runs the investment menu: keys 1 to 9 buy one kind of holding through a table of labels, prices
 * and buy functions, and 0 offers a curse on another player. Each purchase starts a TLimit from
 * the money on hand and tightens it with caps from serfs, nobles, foundries, acres or palace
 * progress, each carrying the text that explains it. Most purchases then go through BuyInto, which
 * shows the tightest limit, asks, refuses anything above it, pays, adds to the counted field and
 * reports the total.
 */
#include "year/invest.h"

#include "combat/battle.h"
#include "platform/text.h"
#include "rules/curse.h"
#include "ui/dialog.h"
#include "year/invest_rules.h"
#include "year/yearutil.h"

namespace {

// Ending after "foundr" in the foundry texts: 1 reads foundry, any other count, 0 included, reads
// foundries.
std::string FoundrySuffix(int64_t ACount) {
  return ACount == 1 ? "y" : "ies";
}

// How many may be bought and the text that explains the tightest limit.
struct TLimit {
  // Most that may be bought; below 1 nothing can be, and it goes negative when more is held than a
  // cap allows.
  int64_t Limit;
  std::string Why;

  // Why is built from Limit, which works because Limit is declared first. With 40 dollars at 15
  // each Limit is 2 and the offer text shows 2; with 10 dollars it is 0 and the refusal is kept.
  TLimit(int64_t AMoney, int64_t APrice, const std::string& AOffer, const std::string& ARefusal)
      : Limit(AMoney / APrice), Why(Limit < 1 ? ARefusal : FormatNum(AOffer, Limit)) {}

  // A further limit; of equal limits the earlier one keeps its text.
  void Cap(int64_t ACap, const std::string& ARefusal, const std::string& AOffer) {
    if (ACap >= Limit) return;
    // A cap below 1 takes the refusal text: 3 nobles leading 20 each against 70 soldiers give 60 -
    // 70 = -10, which refuses any soldiers.
    Limit = ACap;
    Why = ACap < 1 ? ARefusal : FormatNum(AOffer, ACap);
  }
};

bool ShowLimit(TCall& ACall, const TLimit& L) {
  ACall.Term.WriteLn("|03" + L.Why + "|07");
  return L.Limit >= 1;
}

bool WithinLimit(TCall& ACall, const TLimit& L, int64_t AAmount) {
  if (AAmount <= L.Limit) return true;
  ACall.Term.WriteLn("|0C" + L.Why + "|07");
  return false;
}

// Shows the limit and asks for an amount; 0 when nothing is to be bought.
int64_t AskAmount(TCall& ACall, const TLimit& L, const std::string& APrompt, int64_t APrice) {
  if (!ShowLimit(ACall, L)) return 0;
  int64_t amount = PromptAmount(ACall, FormatNum(APrompt, APrice));
  // A zero, negative or excessive answer all become 0, so the caller pays nothing and adds
  // nothing.
  if (amount < 1 || !WithinLimit(ACall, L, amount)) return 0;
  return amount;
}

void Pay(TCall& ACall, TVarkandPlayer& P, int64_t AAmount, int64_t APrice) {
  PayFor(ACall, P.Stats.Money, AAmount * APrice);
}

// Asks for an amount within the limit, pays for it, adds it to AField and
// shows AAfter with the new count. Returns how many were bought (0 for none).
int64_t BuyInto(TCall& ACall, TVarkandPlayer& P, int64_t& AField, const TLimit& L,
                const std::string& APrompt, int64_t APrice, const std::string& AAfter,
                TSuffixFn ASuffix = Plurals) {
  const int64_t amount = AskAmount(ACall, L, APrompt, APrice);
  if (amount < 1) return 0;
  Pay(ACall, P, amount, APrice);
  AddTo(AField, amount);
  // The after-text is formatted with the new total, so the suffix agrees with the total rather
  // than with the amount bought.
  ACall.Term.WriteLn(FormatNum(AAfter, AField, ASuffix));
  return amount;
}

// Palace and shipyards bring nobles along, up to 5 at a time and 10 in all.
void NobleGain(TCall& ACall, TVarkandPlayer& P, int64_t AAmount) {
  const int64_t gain = NobleGainFor(P.Stats.Nobles, AAmount);
  if (gain <= 0) return;
  AddTo(P.Stats.Nobles, gain);
  ACall.Term.WriteLn(FormatNum("|07You also gain |0F%d|07 Noble%s to your Varkand.", gain));
}

// A building whose number the serfs bound: markets, mills, foundries.
struct TSerfBuilding {
  int64_t Price;
  // Serfs needed to keep one building; the serf cap is the serfs divided by this, less the
  // buildings already held.
  int64_t SerfsEach;
  TSuffixFn Suffix;
  // The aggregate initializers below rely on this order; the serf texts come refusal first, unlike
  // the money texts, matching the argument order of TLimit::Cap.
  std::string Holding, MoneyOffer, MoneyRefusal, SerfRefusal, SerfOffer, Prompt, After;
};

// Markets and mills say the same but for the name of the building.
TSerfBuilding CountedBuilding(int64_t APrice, int64_t ASerfsEach, const std::string& ANoun) {
  // The "%s" in the offers and totals is filled from the count by Plurals, while the refusals
  // spell the plural with a fixed s.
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

void BuySerfBuilding(TCall& ACall, TVarkandPlayer& P, int64_t& AField, const TSerfBuilding& B) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(FormatNum(B.Holding, AField, B.Suffix));
  TLimit limit(P.Stats.Money, B.Price, B.MoneyOffer, B.MoneyRefusal);
  // For mills at 8 serfs each, 100 serfs support 12, so 10 held leave 2; 6000 dollars at 2500 also
  // allow 2, and as the caps are equal the money text stays.
  limit.Cap(P.Stats.Serfs / B.SerfsEach - AField, B.SerfRefusal, B.SerfOffer);
  BuyInto(ACall, P, AField, limit, B.Prompt, B.Price, B.After, B.Suffix);
}

struct TInvestItem {
  const char* Label;
  int64_t Cost;
  void (*Buy)(TCall&, TVarkandPlayer&);
};

// Table order sets the menu numbers: key 1 is index 0, so the nine entries serve the keys 1 to 9
// both here and in the menu loop.
const TInvestItem kInvestItems[9] = {
    {"Soldiers", kCostSoldier, Invest_Soldiers}, {"Market", kCostMarket, Invest_Markets},
    {"Mill", kCostMill, Invest_Mills},           {"Palace (10%)", kCostPalace, Invest_Palace},
    {"Foundry", kCostFoundry, Invest_Foundries}, {"Shipyard", kCostShipyard, Invest_Shipyards},
    {"Nobles", kCostNoble, Invest_Nobles},       {"Diplomats", kCostDiplomat, Invest_Diplomats},
    {"Spies", kCostSpy, Invest_Spies},
};

void ShowFullStats(TCall& ACall, const TVarkandPlayer& P) {
  const TVarkandStats& S = P.Stats;
  auto n = [](int64_t v) { return std::to_string(v); };
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("  |0DAcres: |0F" + n(S.Acres) + "  |0DSerfs: |0F" + n(S.Serfs) +
                     "  |0DBushels: |0F" + n(S.Bushels));
  ACall.Term.WriteLn("  |0DMoney: |0F" + n(S.Money) + "  |0DSoldiers: |0F" + n(S.Soldiers) +
                     "  |0DNobles: |0F" + n(S.Nobles));
  ACall.Term.WriteLn("  |0DMarkets: |0F" + n(S.Markets) + "  |0DMills: |0F" + n(S.Mills) +
                     "  |0DFoundries: |0F" + n(S.Foundries) + "  |0DShipyards: |0F" +
                     n(S.Shipyards));
  ACall.Term.WriteLn("  |0DDiplomats: |0F" + n(S.Diplomats) + "  |0DSpies: |0F" + n(S.Spies));
}

void OfferCurse(TCall& ACall, TPlayerRecord& ARecord) {
  const TVarkandPlayer& P = ARecord.P;
  // The curse's price comes from the configuration; a player below it gets the message and no
  // curse is started.
  const int64_t price = CurCostValue(ACall.Config);
  if (P.Stats.Money < price) {
    ACall.Term.WriteLn(FormatNum("|0CYou need at least $%d to curse anyone.|07", price));
    return;
  }
  DoCurseUser(ACall, ARecord);
}

}  // namespace

void DoInvestmentPhase(TCall& ACall, TPlayerRecord& ARecord) {
  TVarkandPlayer& P = ARecord.P;
  ShowInvestMenu(ACall, false);
  for (;;) {
    ACall.Term.WriteLn();
    ShowBriefStatus(ACall, P);
    ACall.Term.Write(
        "|0AWhich investment |07(|0EReturn|07=|0ENone|07/|0EL|07=|0EList|07/|0EY|07=|0EStats|07)"
        "|0A: |0F");
    const char key = ReadCommandKey(ACall.Term);
    // Return or space is the only way out of the phase.
    if (key == '\r' || key == ' ') {
      ACall.Term.WriteLn("|07None.");
      return;
    }
    if (IsNoKey(key)) continue;
    if (key >= '1' && key <= '9') {
      // Digits index the table from 0; 0 is not on the printed menu but offers the curse below.
      kInvestItems[key - '1'].Buy(ACall, P);
    } else if (key == 'L' || key == '?') {
      ShowInvestMenu(ACall, true);
    } else if (key == 'Y') {
      ShowFullStats(ACall, P);
    } else if (key == '0') {
      OfferCurse(ACall, ARecord);
    } else {
      ACall.Term.WriteLn("|07Not a valid choice.");
    }
  }
}

void ShowInvestMenu(TCall& ACall, bool AClearScreen) {
  if (AClearScreen) ACall.Term.ClrScr();
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("  |0E--- Investment Options ---|07");
  ACall.Term.WriteLn();
  // Each line shows the table's label padded to 13 and its cost right-justified in 5 columns, wide
  // enough for 75000.
  for (int key = 1; key <= 9; ++key) {
    const TInvestItem& item = kInvestItems[key - 1];
    ACall.Term.WriteLn("  |07" + std::to_string(key) + "|04. |05" + LeftJust(item.Label, 13) +
                       " |02$|06" + RightJust(item.Cost, 5));
  }
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("  |07L|04. |05List (this menu)");
  ACall.Term.WriteLn("  |07Y|04. |05Your Stats");
  ACall.Term.WriteLn("  |07Return|04. |05None (end investment phase)");
  ACall.Term.WriteLn();
}

void ShowBriefStatus(TCall& ACall, const TVarkandPlayer& P) {
  const TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn("|0DMoney: |0F$" + std::to_string(S.Money) + "   |0DSerfs: |0F" +
                     std::to_string(S.Serfs) + "   |0DSoldiers: |0F" + std::to_string(S.Soldiers) +
                     "   |0DNobles: |0F" + std::to_string(S.Nobles) + "|07");
}

void Invest_Soldiers(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(FormatNum("|0EYou currently have |0F%d|0E soldiers.|07", S.Soldiers));
  // Soldiers are bounded by money and three caps: 20 per noble, half the serfs, and 100 plus 100
  // per foundry, each less the soldiers held.
  TLimit limit(S.Money, kCostSoldier, "You can afford up to |0F%d|07 more.",
               "You can't afford any soldiers right now.");
  // Example: 1500 dollars allow 100; with 4 nobles and 30 soldiers the nobles allow 80 - 30 = 50;
  // 200 serfs allow 100 - 30 = 70; no foundries allow 100 - 30 = 70; so 50 may be bought, shown
  // with the nobles' text.
  limit.Cap(S.Nobles * 20 - S.Soldiers, "Your Nobles can't lead any more soldiers.",
            "Your nobles can lead up to |0F%d|07 more soldier%s.");
  limit.Cap(S.Serfs / 2 - S.Soldiers, "Your Varkand has no more men of fighting age.",
            "Your Varkand has |0F%d|07 available men of fighting age.");
  limit.Cap(S.Foundries * 100 + 100 - S.Soldiers,
            "Your Foundries cannot produce needed supplies for additional soldiers.",
            "Your foundries can supply up to |0F%d|07 more soldier%s.");
  // The recruits come from the serfs.
  TakeFrom(S.Serfs, BuyInto(ACall, P, S.Soldiers, limit,
                            "|0CBuy how many at |0F%d|0C dollars per soldier? |0F", kCostSoldier,
                            "|0AYou now have |0F%d|0A soldiers.|07"));
}

void Invest_Markets(TCall& ACall, TVarkandPlayer& P) {
  BuySerfBuilding(ACall, P, P.Stats.Markets, CountedBuilding(kCostMarket, 4, "market"));
}

void Invest_Mills(TCall& ACall, TVarkandPlayer& P) {
  BuySerfBuilding(ACall, P, P.Stats.Mills, CountedBuilding(kCostMill, 8, "mill"));
}

void Invest_Foundries(TCall& ACall, TVarkandPlayer& P) {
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
  BuySerfBuilding(ACall, P, P.Stats.Foundries, kFoundry);
}

void Invest_Palace(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn();
  if (S.Palace > 10) S.Palace = 10;
  // "%d0%%" prints the tenths followed by a zero and a percent sign, so 3 reads 30%.
  ACall.Term.WriteLn(
      FormatNum("|0EYou currently have |0F%d0%%|0E of your palace built.|07", S.Palace));
  if (S.Palace == 10) {
    ACall.Term.WriteLn(FormatNum("|03Your Palace is already 100%% completed!|07", 0));
    return;
  }
  TLimit limit(S.Money, kCostPalace, "You can afford up to |0F%d0%%|07.",
               "You can't afford to complete any more of your palace right now.");
  // Below 10 tenths this cap is at least 1, so its refusal is never shown.
  limit.Cap(10 - S.Palace, "", "To finish your palace, you can complete up to |0F%d0%%|07.");
  if (!ShowLimit(ACall, limit)) return;
  int64_t amount = PromptAmount(
      ACall,
      FormatNum("|0CComplete how much of it at |0F%d|0C dollars per 10%%? |0F", kCostPalace));
  if (amount < 1) return;
  // Answers from 1 to 10 are tenths as given; the division truncates, so 25 buys two tenths.
  if (amount > 10) amount /= 10;  // taken as a percentage: 30 means three tenths
  // The limit is checked only after the conversion, so 100 against a limit of 4 tenths becomes 10
  // and is refused.
  if (!WithinLimit(ACall, limit, amount)) return;
  Pay(ACall, P, amount, kCostPalace);
  AddTo(S.Palace, amount);
  ACall.Term.WriteLn(
      FormatNum("|0AYou now have |0F%d0%%|0A of your Palace completed.|07", S.Palace));
  // Nobles come with the tenths bought, not with the percentage typed.
  NobleGain(ACall, P, amount);
}

void Invest_Shipyards(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(FormatNum("|0EYou currently have |0F%d|0E shipyard%s.|07", S.Shipyards));
  TLimit limit(S.Money, kCostShipyard, "You can afford up to |0F%d|07 shipyard%s.",
               "You can't afford any shipyards right now.");
  // The serfs' cap is the markets' one; existing shipyards do not enter it.
  limit.Cap(S.Serfs / 4 - S.Markets, "Your Serfs can't support any more shipyards.",
            "Your Serfs can support up to |0F%d|07 more shipyard%s.");
  // One location per 500 acres, less the shipyards held: 2600 acres give 5, so 3 held leave 2.
  limit.Cap(S.Acres / 500 - S.Shipyards,
            "Within your Varkand, there are no more possible shipyard locations.",
            "Within your Varkand, there are |0F%d|07 more possible shipyard location%s.");
  // Nobles come with the number of shipyards bought, which is 0 when the purchase is refused or
  // declined.
  NobleGain(
      ACall, P,
      BuyInto(ACall, P, S.Shipyards, limit, "|0CBuy how many at |0F%d|0C dollars per shipyard? |0F",
              kCostShipyard, "|0AYou now have |0F%d|0A shipyard%s.|07"));
}

void InvestMoneyOnly(TCall& ACall, TVarkandPlayer& P, const std::string& APluralName, int64_t ACost,
                     int64_t& AField) {
  ACall.Term.WriteLn();
  // Only money bounds these purchases; the noun is passed in its plural form and used as given in
  // every text.
  ACall.Term.WriteLn(FormatNum("|0EYou currently have |0F%d|0E " + APluralName + ".|07", AField));
  TLimit limit(P.Stats.Money, ACost, "You can afford up to |0F%d|07 " + APluralName + ".",
               "You can't afford any " + APluralName + " right now.");
  BuyInto(ACall, P, AField, limit, "|0CBuy how many at |0F%d|0C dollars each? |0F", ACost,
          "|0AYou now have |0F%d|0A " + APluralName + ".|07");
}

void Invest_Nobles(TCall& ACall, TVarkandPlayer& P) {
  InvestMoneyOnly(ACall, P, "nobles", kCostNoble, P.Stats.Nobles);
}

void Invest_Diplomats(TCall& ACall, TVarkandPlayer& P) {
  InvestMoneyOnly(ACall, P, "diplomats", kCostDiplomat, P.Stats.Diplomats);
}

void Invest_Spies(TCall& ACall, TVarkandPlayer& P) {
  InvestMoneyOnly(ACall, P, "spies", kCostSpy, P.Stats.Spies);
}
