#include "year/events.h"

#include <iterator>
#include <string>

#include "platform/random.h"
#include "platform/text.h"
#include "ui/dialog.h"
#include "year/yearutil.h"

namespace {

// The most a serf market trade may move in either direction.
constexpr int64_t kTraderMaxSerfs = 500;

int64_t AtMost(int64_t AValue, int64_t ALimit) {
  return AValue > ALimit ? ALimit : AValue;
}

// 4 to AKill percent of AGroup, at most AGroup. A percentage of 3 or less
// leaves an empty range: the draw gives 0, so 4 percent.
int64_t Casualties(int64_t AGroup, int32_t AKill) {
  const int64_t pct = Random(static_cast<int64_t>(AKill) - 3) + 4;
  return AtMost((pct * AGroup) / 100, AGroup);
}

void ReportKilled(TCall& ACall, int64_t AKilled, const std::string& AWhat) {
  WriteCountLine(ACall, AKilled,
                 "|05 " + AWhat + Plurals(AKilled) + " " + WasWere(AKilled) + " killed.|07");
}

// Takes ALeast to ALeast + ARange - 1 of AGroup, at most all of it, and
// returns how many were taken; 0, without a draw, when the realm has none.
int64_t DrawLoss(int64_t& AGroup, int64_t ARange, int64_t ALeast) {
  if (AGroup <= 0) return 0;
  const int64_t lost = AtMost(Random(ARange) + ALeast, AGroup);
  TakeFrom(AGroup, lost);
  return lost;
}

// Buys serfs from the trader; true once a purchase was made.
bool BuySerfs(TCall& ACall, TVarkandPlayer& P, int64_t APrice) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn("|0CHe will sell you up to |0F500|0C serfs for |0F" + Num(APrice) +
                     "|0C dollars each.|07");
  int64_t amount =
      PromptAmount(ACall, "|07You have |0F" + Num(S.Money) + "|07 dollars. Buy how many? |0F");
  if (amount == 0) {
    ACall.Term.WriteLn("|07No purchase made.|07");
    return false;
  }
  if (amount > kTraderMaxSerfs) {
    ACall.Term.WriteLn("|0CHe will only sell you 500!|07");
    amount = kTraderMaxSerfs;
  }
  const int64_t cost = amount * APrice;
  if (cost > S.Money) {
    ACall.Term.WriteLn("|03You don't have enough Money!|07");
    return false;
  }
  TakeFrom(S.Money, cost);
  AddTo(S.Serfs, amount);
  ACall.Term.WriteLn(PurchaseCostLine(cost) + "|07");  // the serf trader's line ends in grey
  return true;
}

// Sells serfs to the trader; true once a sale was made.
bool SellSerfs(TCall& ACall, TVarkandPlayer& P, int64_t APrice) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn("|0CHe will buy up to |0F500|0C of your serfs for |0F" + Num(APrice) +
                     "|0C dollars each.|07");
  int64_t amount =
      PromptAmount(ACall, "|07You have |0F" + Num(S.Serfs) + "|07 serfs. Sell how many? |0F");
  if (amount == 0) {
    ACall.Term.WriteLn("|07No sale made.|07");
    return false;
  }
  if (S.Serfs < amount) {
    ACall.Term.WriteLn("|03You don't have that many Serfs!|07");
    return false;
  }
  if (amount > kTraderMaxSerfs) {
    ACall.Term.WriteLn("|0CHe will only buy 500!|07");
    amount = kTraderMaxSerfs;
  }
  TakeFrom(S.Serfs, amount);
  AddTo(S.Money, amount * APrice);
  ACall.Term.WriteLn("|07|0F" + Num(amount * APrice) + "|07 dollars were made from this sale.|07");
  return true;
}

}  // namespace

void DisasterKill(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  const TVarkandConfig& config = ACall.Config;
  ACall.Term.WriteLn();
  if (S.Serfs > 0) {
    const int64_t killed = Casualties(S.Serfs, config.Kill1);
    TakeFrom(S.Serfs, killed);
    ReportKilled(ACall, killed, "serf");
  }
  if (S.Soldiers > 0) {
    const int64_t killed = Casualties(S.Soldiers, config.Kill2);
    TakeFrom(S.Soldiers, killed);
    ReportKilled(ACall, killed, "soldier");
  }
  if (S.Nobles > 0) {
    const int64_t killed = Casualties(S.Nobles, config.Kill3);
    if (killed > 0) {
      TakeFrom(S.Nobles, killed);
      ReportKilled(ACall, killed, "noble");
    }
  }
}

void RunSlaveTrader(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  int64_t sellPrice, buyPrice;  // what he charges and what he pays per serf
  if (S.Serfs > 2500) {
    sellPrice = Random(7) + 9;
    buyPrice = Random(4) + 1;
  } else {
    sellPrice = Random(4) + 5;
    buyPrice = Random(3) + 3;
  }
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|06The Slave trader comes to your Varkand.|07");
  for (;;) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|03You currently have |0F" + Num(S.Serfs) + "|03 serfs.|07");
    const char key = AskBuyOrSell(ACall);
    if (key == 'B') {
      if (BuySerfs(ACall, P, sellPrice)) break;
    } else if (key == 'S') {
      if (SellSerfs(ACall, P, buyPrice)) break;
    } else if (IsNoKey(key) || key == 'N') {
      ACall.Term.WriteLn("|07No trade this time.|07");
      return;
    } else {
      ACall.Term.WriteLn("|07(B to buy, S to sell, Return to skip.)|07");
    }
  }
  ACall.Term.WriteLn("|06You now have |0F" + Num(S.Serfs) + "|06 serfs.|07");
}

void Event_RatsEatGrain(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  if (S.Bushels <= 0) return;
  const int64_t eaten = (S.Bushels * (Random(3) + 1)) / 10;
  if (eaten == 0) return;
  TakeFrom(S.Bushels, eaten);
  ACall.Term.WriteLn("|07Rats eat |0F" + Num(eaten) + "|07 bushels of grain!");
}

void Event_QueenCheating(TCall& ACall, TVarkandPlayer& P) {
  if (P.Stats.Nobles < 1) return;
  TakeFrom(P.Stats.Nobles, 1);
  ACall.Term.WriteLn(
      "|02You find out that the queen has been cheating on you.  Outraged, you behead");
  ACall.Term.WriteLn("|02her and her lover.  Unfortunately, her lover was one of your nobles.");
  ACall.Term.WriteLn("|07Within a week, you have found a new queen.  (Actually you were already");
  ACall.Term.WriteLn("|07having an affair with her for the last 6 months.)");
}

void Event_WizardJoust(TCall& ACall, TVarkandPlayer& P) {
  const int64_t gained = Random(7) + 4;
  AddTo(P.Stats.Nobles, gained);
  ACall.Term.WriteLn("|05Your wizard gives you a few good spells at the jousting match.  Your");
  ACall.Term.WriteLn("|05gambling nature and winning matches brought |0F" + Num(gained) +
                     "|05 new nobles to your Varkand.");
}

void Event_WildOxen(TCall& ACall, TVarkandPlayer& P) {
  const int64_t gained = Random(601) + 100;
  AddTo(P.Stats.Bushels, gained);
  ACall.Term.WriteLn("|06A herd of wild oxen runs through your fields.  But instead of trampling");
  ACall.Term.WriteLn("|06them they leave a nice layer of fertilizer increasing your fields");
  ACall.Term.WriteLn("|06production by |0F" + Num(gained) + "|06 bushels of grain.");
}

void Event_DanceOfRain(TCall& ACall, TVarkandPlayer& P) {
  const int64_t born = Random(151) + 50;
  AddTo(P.Stats.Serfs, born);
  ACall.Term.WriteLn("|06After a period of drought, your townspeople perform THE DANCE OF RAIN");
  ACall.Term.WriteLn(
      "|06to help their crops.  But they got it confused with THE DANCE OF FERTILITY");
  ACall.Term.WriteLn("|06and increase the population by |0F" + Num(born) + "|06 serfs.");
}

void Event_DragonEatsSoldiers(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  if (S.Soldiers <= 0) return;
  int64_t eaten = S.Soldiers / 20;
  if (eaten < 1) eaten = 1;
  eaten = AtMost(eaten, S.Soldiers);
  TakeFrom(S.Soldiers, eaten);
  ACall.Term.WriteLn("|03A dragon flys down from the mountains and eats |0F" + Num(eaten) +
                     "|03 soldiers.");
}

void Event_TreasureChestCurse(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn("|0CA |0BTreasure Chest|0C was found within your Varkand!");
  const int64_t died = Random(8) + 3;
  ACall.Term.WriteLn("|0EYou open it up and find a note inside.");
  ACall.Term.WriteLn("|07The note reads|0A Curse Be Thee Who Open The Sacred Chest Of Domas.");
  ACall.Term.WriteLn("|0EWithin 2 weeks time, all |0F" + Num(died) +
                     "|0E people who had found the Chest died.");
  TakeFrom(S.Serfs, died);
  if (S.Serfs < 0) S.Serfs = 0;
}

void Event_TreasureChestGold(TCall& ACall, TVarkandPlayer& P) {
  const int64_t gold = Random(701) + 800;
  ACall.Term.WriteLn("|02A |0ATreasure Chest|02 was found within your Varkand!");
  ACall.Term.WriteLn("|05You open it up and find |0F" + Num(gold) +
                     "|05 dollars worth of |03GOLD|05 coins!");
  AddTo(P.Stats.Money, gold);
}

void Event_MountShadowErupts(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn("|02 Mount Shadow Erupts!|07");
  bool harmed = false;
  if (S.Serfs > 2000) {
    DisasterKill(ACall, P);
    harmed = true;
  }
  if (S.Palace > 8) {
    TakeFrom(S.Palace, 1);
    ACall.Term.WriteLn(" |0710%|05 of your palace was destroyed.|07");
    harmed = true;
  }
  if (!harmed)
    ACall.Term.WriteLn("|03It covered your Varkand with ashes, luckily no deaths occurred!|07");
}

void Event_Fire(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  if (S.Acres < 10000) {
    ACall.Term.WriteLn(
        "|07King |0EZanth Orrel|07 visits your Varkand!  |03He generously gives you 500 acres of "
        "land!|07");
    AddTo(S.Acres, 500);
    return;
  }
  ACall.Term.WriteLn("|06A |01FIRE|06 breaks out in your Varkand!|03");
  const int64_t pct = S.Acres < 50000 ? Random(6) + 5 : Random(11) + 10;
  const int64_t burnt = AtMost((S.Acres * pct) / 100, S.Acres);
  TakeFrom(S.Acres, burnt);
  ACall.Term.WriteLn("|03" + Num(burnt) + " acres are TOASTED!!|07");
}

void Event_Earthquake(TCall& ACall, TVarkandPlayer& P) {
  ACall.Term.WriteLn("|04An |02EARTHQUAKE |04hits your nation!|07");
  DisasterKill(ACall, P);
  if (P.Stats.Palace > 3) {
    TakeFrom(P.Stats.Palace, 1);
    ACall.Term.WriteLn(" |0710%|05 of your palace was destroyed!|07");
  }
}

void Event_SlaveTraderBeheaded(TCall& ACall, TVarkandPlayer& P) {
  const int64_t received = Random(101) + 75;
  ACall.Term.WriteLn("|02A local Slave Trader was beheaded for upsetting the King.");
  ACall.Term.WriteLn("|03The King divided his serfs up, You received |0F" + Num(received) +
                     "|03 of them.");
  AddTo(P.Stats.Serfs, received);
}

void Event_EmperorsWill(TCall& ACall, TVarkandPlayer& P) {
  ACall.Term.WriteLn("|02A Fellow Emperor has bit the big one.");
  ACall.Term.WriteLn("|03In his will he left you 10 Mills.|07");
  AddTo(P.Stats.Mills, 10);
}

void Event_BlackDeath(TCall& ACall, TVarkandPlayer& P) {
  ACall.Term.WriteLn("|07P L A G U E !");
  ACall.Term.WriteLn("|04Black Death has struck your varkand!|05");
  DisasterKill(ACall, P);
}

void Event_TidalWave(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  ACall.Term.WriteLn("|06TIDAL WAVE!!");
  ACall.Term.WriteLn("|03Your varkand is Not known for good swimmers!|07");
  DisasterKill(ACall, P);
  if (S.Shipyards <= 0) return;
  const int64_t flooded = AtMost((S.Shipyards * (Random(3) + 1)) / 10, S.Shipyards);
  if (flooded <= 0) return;
  TakeFrom(S.Shipyards, flooded);
  ACall.Term.WriteLn("     |07" + Num(flooded) + "|05 shipyard" + Plurals(flooded) + " " +
                     WasWere(flooded) + " flooded!|07");
}

void Event_NobleSpyOrVisitor(TCall& ACall, TVarkandPlayer& P) {
  if (P.Stats.Nobles > 15) {
    TakeFrom(P.Stats.Nobles, 1);
    ACall.Term.WriteLn("|07One of your nobles is found to be a spy, You quickly execute him!|07");
  } else {
    AddTo(P.Stats.Nobles, 1);
    ACall.Term.WriteLn("|07A visiting noble joins your Varkand!|07");
  }
}

void Event_RottingChest(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  const int64_t find = Random(9) + 1;
  ACall.Term.WriteLn("|07On the way home from a hunting trip, you find a rotting wooden chest.");
  ACall.Term.WriteLn(
      "|07Since your hunting didn't go well, you decide to see what's in the chest.");
  ACall.Term.Write("|07You open it to find ");
  switch (find) {
    case 1:
      ACall.Term.WriteLn("|0Aa deed to 750 acres of land.|07");
      AddTo(S.Acres, 750);
      break;
    case 2:
      ACall.Term.WriteLn("|0Ea ventriloquist's dummy.|07");
      break;
    case 3:
      ACall.Term.WriteLn("|0Cseveral huge rats eating on some unknown remains.|07");
      break;
    case 4:
      ACall.Term.WriteLn("|08absolutely nothing.|07");
      break;
    case 5:
      ACall.Term.WriteLn("|0Aa deed to 500 acres of land.|07");
      AddTo(S.Acres, 500);
      break;
    default:
      ACall.Term.WriteLn("|0E" + Num(find * 100) + " dollars in gold.|07");
      AddTo(S.Money, find * 100);
      break;
  }
}

void Event_OgreEatsPeople(TCall& ACall, TVarkandPlayer& P) {
  const int64_t eaten = DrawLoss(P.Stats.Serfs, 21, 5);
  if (eaten == 0) return;
  ACall.Term.WriteLn("|02An ogre from the mountains came down and wreaked havoc in your town.");
  ACall.Term.WriteLn("|02" + Num(eaten) + " people were eaten.|07");
}

void Event_LocustSwarm(TCall& ACall, TVarkandPlayer& P) {
  const int64_t destroyed = DrawLoss(P.Stats.Bushels, 601, 100);
  if (destroyed == 0) return;
  ACall.Term.WriteLn("|06A swarm of locusts cut a huge swath through your grain fields destroying");
  ACall.Term.WriteLn("|06" + Num(destroyed) + " bushels of grain.|07");
}

void Event_PriestsAndMaidens(TCall& ACall, TVarkandPlayer& P) {
  const int64_t maidens = DrawLoss(P.Stats.Serfs, 16, 5);
  if (maidens == 0) return;
  ACall.Term.WriteLn("|04Love-starved priests have broken their vows of celibacy and run off");
  ACall.Term.WriteLn("|04with |0F" + Num(maidens) + "|04 maidens.|07");
}

void Event_TrollsStealGrain(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  if (S.Bushels <= 0) return;
  const int64_t stolen = S.Bushels / 10;
  if (stolen < 1) return;
  TakeFrom(S.Bushels, stolen);
  ACall.Term.WriteLn("|03A fearsome band of axe-wielding trolls stole |0F" + Num(stolen) +
                     "|03 bushels of grain.|07");
}

void Event_MagicBeans(TCall& ACall, TVarkandPlayer& P) {
  const int64_t effect = Random(3) + 1;
  TakeFrom(P.Stats.Money, 100);
  ACall.Term.WriteLn("|07In a brief moment of idiocy, you pay $100 for some \"magic\" beans.");
  ACall.Term.Write("|07Instead of planting them, you smoke them ");
  if (effect == 1) {
    ACall.Term.WriteLn("|07which did nothing.");
  } else if (effect == 2) {
    ACall.Term.WriteLn("|07killing off a few brain cells.");
  } else {
    ACall.Term.WriteLn("|07which put you to sleep for 3 days.");
  }
}

void Event_HungryRobbers(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  const int64_t taken = AtMost(Random(201) + 100, S.Money);
  if (taken < 1) return;
  TakeFrom(S.Money, taken);
  ACall.Term.WriteLn("|03A band of hungry robbers relieve you of |0F" + Num(taken) +
                     "|03 dollars in gold and");
  ACall.Term.WriteLn("|03a couple of left-over chicken legs.|07");
}

void Event_WanderingDiplomat(TCall& ACall, TVarkandPlayer& P) {
  AddTo(P.Stats.Diplomats, 1);
  ACall.Term.WriteLn("|05An ad in Ye Olde Town Crier newspaper attracts a wandering diplomat.|07");
}

void Event_YellowFever(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  if (S.Serfs <= 2986) return;
  ACall.Term.WriteLn("|03Yellow |02fever has struck your Varkand!|07");
  const int64_t died = AtMost((Random(31) + 15) * 10, S.Serfs);
  TakeFrom(S.Serfs, died);
  ACall.Term.WriteLn("|07" + Num(died) + " serfs became ill and died.");
}

void Event_SlaveTraderVisit(TCall& ACall, TVarkandPlayer& P) {
  RunSlaveTrader(ACall, P);
}

void Event_BarbariansOrSlaveTrader(TCall& ACall, TVarkandPlayer& P) {
  TVarkandStats& S = P.Stats;
  if (S.Soldiers >= ACall.Config.ActiveArmy) {
    RunSlaveTrader(ACall, P);
    return;
  }
  const int64_t pct = Random(21) + 15;
  const int64_t stolen = AtMost((S.Acres * pct) / 100, S.Acres);
  ACall.Term.WriteLn("|07Barbarians capture |0F" + Num(stolen) + "|07 acres of your land.");
  ACall.Term.WriteLn("|02Your Nobles suggest that an active army would have prevented this!|07");
  TakeFrom(S.Acres, stolen);
}

namespace {

// The events in table order (1 to 27).
constexpr TVarkandEvent kEvents[] = {
    Event_RatsEatGrain,
    Event_QueenCheating,
    Event_WizardJoust,
    Event_WildOxen,
    Event_DanceOfRain,
    Event_DragonEatsSoldiers,
    Event_TreasureChestCurse,
    Event_TreasureChestGold,
    Event_MountShadowErupts,
    Event_Fire,
    Event_Earthquake,
    Event_SlaveTraderBeheaded,
    Event_EmperorsWill,
    Event_BlackDeath,
    Event_TidalWave,
    Event_NobleSpyOrVisitor,
    Event_RottingChest,
    Event_OgreEatsPeople,
    Event_LocustSwarm,
    Event_PriestsAndMaidens,
    Event_TrollsStealGrain,
    Event_MagicBeans,
    Event_HungryRobbers,
    Event_WanderingDiplomat,
    Event_YellowFever,
    Event_SlaveTraderVisit,
    Event_BarbariansOrSlaveTrader,
};
static_assert(std::size(kEvents) == kImplementedEventCount);

}  // namespace

int32_t EventCount() {
  return kImplementedEventCount;
}

void TriggerRandomEvent(TCall& ACall, TVarkandPlayer& P, TEventHistory& AHistory) {
  int32_t roll = 0;
  for (int attempt = 0; attempt < 10; ++attempt) {
    roll = static_cast<int32_t>(Random(kImplementedEventCount)) + 1;
    if (roll != AHistory.Last && roll != AHistory.BeforeLast) break;
  }
  AHistory.BeforeLast = AHistory.Last;
  AHistory.Last = roll;
  kEvents[roll - 1](ACall, P);
}
