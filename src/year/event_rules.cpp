/*
 * Each event function starts a TEventOutcome from the input's stats, changes its Stats and adds
 * the lines to show, or sets SlaveTraderComes for the caller. Disaster, used by several events,
 * draws casualties among serfs, soldiers and nobles from the configured kill percentages. The
 * kEvents table maps numbers 1 to 27 to the events. DrawEventNumber draws a number that tries to
 * avoid the two previous events, and EventOf turns the number into its function. Draw.Random(n)
 * yields 0 to n - 1, as the DrawLoss rule states, and the ranges noted below follow from that.
 */
#include "year/event_rules.h"

#include <iterator>

#include "platform/text.h"

namespace {

int64_t AtMost(int64_t AValue, int64_t ALimit) {
  return AValue > ALimit ? ALimit : AValue;
}

// 4 to AKill percent of AGroup, at most AGroup. A percentage of 3 or less
// leaves an empty range: the draw gives 0, so 4 percent.
int64_t Casualties(int64_t AGroup, int32_t AKill, const TDraw& ADraw) {
  // With AKill 10, Random(7) + 4 gives 4 to 10 percent. A group of 250 at 10 percent loses 25.
  const int64_t pct = ADraw.Random(static_cast<int64_t>(AKill) - 3) + 4;
  // AKill above 100 could give more than the group, so the loss is capped at AGroup.
  return AtMost((pct * AGroup) / 100, AGroup);
}

// The count picks the plural and "was"/"were" wording and is also passed to CountLine along with
// the finished line.
std::string KilledLine(int64_t AKilled, const std::string& AWhat) {
  return CountLine(AKilled,
                   "|05 " + AWhat + Plurals(AKilled) + " " + WasWere(AKilled) + " killed.|07");
}

// The casualties of a disaster among the realm's serfs, soldiers and
// nobles, each group only when it has anybody; nobles are told of only when
// some die.
void Disaster(const TEventInput& AIn, TEventOutcome& O) {
  // S refers to O.Stats, so each loss below lands in the outcome's stats.
  TVarkandStats& S = O.Stats;
  const TVarkandConfig& config = AIn.Config;
  O.Show();
  // Serfs and soldiers get a line whenever the group exists, even if the count is 0 (20 serfs at 4
  // percent lose 80 / 100 = 0); nobles get one only when some die.
  if (S.Serfs > 0) {
    const int64_t killed = Casualties(S.Serfs, config.Kill1, AIn.Draw);
    TakeFrom(S.Serfs, killed);
    O.Show(KilledLine(killed, "serf"));
  }
  if (S.Soldiers > 0) {
    const int64_t killed = Casualties(S.Soldiers, config.Kill2, AIn.Draw);
    TakeFrom(S.Soldiers, killed);
    O.Show(KilledLine(killed, "soldier"));
  }
  if (S.Nobles > 0) {
    const int64_t killed = Casualties(S.Nobles, config.Kill3, AIn.Draw);
    if (killed > 0) {
      TakeFrom(S.Nobles, killed);
      O.Show(KilledLine(killed, "noble"));
    }
  }
}

// Takes ALeast to ALeast + ARange - 1 of AGroup, at most all of it, and
// returns how many were taken; 0, without a draw, when the realm has none.
int64_t DrawLoss(const TDraw& ADraw, int64_t& AGroup, int64_t ARange, int64_t ALeast) {
  // Nothing is drawn for an empty group, so the random sequence only advances when a loss can
  // happen.
  if (AGroup <= 0) return 0;
  // The ogre's Random(21) + 5 gives 5 to 25, capped at the group's size.
  const int64_t lost = AtMost(ADraw.Random(ARange) + ALeast, AGroup);
  TakeFrom(AGroup, lost);
  return lost;
}

}  // namespace

TEventOutcome DisasterKill(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  Disaster(AIn, o);
  return o;
}

TEventOutcome Event_RatsEatGrain(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  if (S.Bushels <= 0) return o;
  // Takes 1, 2 or 3 tenths of the grain: 95 bushels with Random giving 1 lose 95 × 2 / 10 = 19.
  // Small stocks can round to nothing, and then no line is shown.
  const int64_t eaten = (S.Bushels * (AIn.Draw.Random(3) + 1)) / 10;
  if (eaten == 0) return o;
  TakeFrom(S.Bushels, eaten);
  o.Show("|07Rats eat |0F" + Num(eaten) + "|07 bushels of grain!");
  return o;
}

TEventOutcome Event_QueenCheating(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // Without a noble the event changes nothing and shows nothing.
  if (o.Stats.Nobles < 1) return o;
  TakeFrom(o.Stats.Nobles, 1);
  o.Show("|02You find out that the queen has been cheating on you.  Outraged, you behead");
  o.Show("|02her and her lover.  Unfortunately, her lover was one of your nobles.");
  o.Show("|07Within a week, you have found a new queen.  (Actually you were already");
  o.Show("|07having an affair with her for the last 6 months.)");
  return o;
}

TEventOutcome Event_WizardJoust(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 4 to 10 new nobles.
  const int64_t gained = AIn.Draw.Random(7) + 4;
  AddTo(o.Stats.Nobles, gained);
  o.Show("|05Your wizard gives you a few good spells at the jousting match.  Your");
  o.Show("|05gambling nature and winning matches brought |0F" + Num(gained) +
         "|05 new nobles to your Varkand.");
  return o;
}

TEventOutcome Event_WildOxen(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 100 to 700 bushels.
  const int64_t gained = AIn.Draw.Random(601) + 100;
  AddTo(o.Stats.Bushels, gained);
  o.Show("|06A herd of wild oxen runs through your fields.  But instead of trampling");
  o.Show("|06them they leave a nice layer of fertilizer increasing your fields");
  o.Show("|06production by |0F" + Num(gained) + "|06 bushels of grain.");
  return o;
}

TEventOutcome Event_DanceOfRain(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 50 to 200 serfs.
  const int64_t born = AIn.Draw.Random(151) + 50;
  AddTo(o.Stats.Serfs, born);
  o.Show("|06After a period of drought, your townspeople perform THE DANCE OF RAIN");
  o.Show("|06to help their crops.  But they got it confused with THE DANCE OF FERTILITY");
  o.Show("|06and increase the population by |0F" + Num(born) + "|06 serfs.");
  return o;
}

TEventOutcome Event_DragonEatsSoldiers(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  if (S.Soldiers <= 0) return o;
  // Five percent of the soldiers, but at least one: 30 soldiers lose 1, 400 lose 20.
  int64_t eaten = S.Soldiers / 20;
  if (eaten < 1) eaten = 1;
  eaten = AtMost(eaten, S.Soldiers);
  TakeFrom(S.Soldiers, eaten);
  o.Show("|03A dragon flys down from the mountains and eats |0F" + Num(eaten) + "|03 soldiers.");
  return o;
}

TEventOutcome Event_TreasureChestCurse(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  o.Show("|0CA |0BTreasure Chest|0C was found within your Varkand!");
  // 3 to 10 deaths, drawn before any of the messages.
  const int64_t died = AIn.Draw.Random(8) + 3;
  o.Show("|0EYou open it up and find a note inside.");
  o.Show("|07The note reads|0A Curse Be Thee Who Open The Sacred Chest Of Domas.");
  o.Show("|0EWithin 2 weeks time, all |0F" + Num(died) +
         "|0E people who had found the Chest died.");
  TakeFrom(S.Serfs, died);
  // Fewer serfs than deaths would leave a negative count; it is raised back to zero.
  if (S.Serfs < 0) S.Serfs = 0;
  return o;
}

TEventOutcome Event_TreasureChestGold(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 800 to 1500 in gold.
  const int64_t gold = AIn.Draw.Random(701) + 800;
  o.Show("|02A |0ATreasure Chest|02 was found within your Varkand!");
  o.Show("|05You open it up and find |0F" + Num(gold) + "|05 dollars worth of |03GOLD|05 coins!");
  AddTo(o.Stats.Money, gold);
  return o;
}

TEventOutcome Event_MountShadowErupts(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  o.Show("|02 Mount Shadow Erupts!|07");
  bool harmed = false;
  // Casualties come only above 2000 serfs and palace damage only above 8 palace units; the
  // harmless ash line appears only when neither happens.
  if (S.Serfs > 2000) {
    Disaster(AIn, o);
    harmed = true;
  }
  if (S.Palace > 8) {
    // One palace unit is reported as 10 percent of the palace.
    TakeFrom(S.Palace, 1);
    o.Show(" |0710%|05 of your palace was destroyed.|07");
    harmed = true;
  }
  if (!harmed) o.Show("|03It covered your Varkand with ashes, luckily no deaths occurred!|07");
  return o;
}

TEventOutcome Event_Fire(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  // Realms under 10,000 acres get 500 acres instead of a fire.
  if (S.Acres < 10000) {
    o.Show(
        "|07King |0EZanth Orrel|07 visits your Varkand!  |03He generously gives you 500 acres of "
        "land!|07");
    AddTo(S.Acres, 500);
    return o;
  }
  o.Show("|06A |01FIRE|06 breaks out in your Varkand!|03");
  // 5 to 10 percent below 50,000 acres, 10 to 20 percent from there on. 20,000 acres at 7 percent
  // lose 1,400.
  const int64_t pct = S.Acres < 50000 ? AIn.Draw.Random(6) + 5 : AIn.Draw.Random(11) + 10;
  const int64_t burnt = AtMost((S.Acres * pct) / 100, S.Acres);
  TakeFrom(S.Acres, burnt);
  o.Show("|03" + Num(burnt) + " acres are TOASTED!!|07");
  return o;
}

TEventOutcome Event_Earthquake(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  o.Show("|04An |02EARTHQUAKE |04hits your nation!|07");
  Disaster(AIn, o);
  // The earthquake damages the palace only above 3 units, after the casualties.
  if (o.Stats.Palace > 3) {
    TakeFrom(o.Stats.Palace, 1);
    o.Show(" |0710%|05 of your palace was destroyed!|07");
  }
  return o;
}

TEventOutcome Event_SlaveTraderBeheaded(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 75 to 175 serfs.
  const int64_t received = AIn.Draw.Random(101) + 75;
  o.Show("|02A local Slave Trader was beheaded for upsetting the King.");
  o.Show("|03The King divided his serfs up, You received |0F" + Num(received) + "|03 of them.");
  AddTo(o.Stats.Serfs, received);
  return o;
}

TEventOutcome Event_EmperorsWill(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  o.Show("|02A Fellow Emperor has bit the big one.");
  o.Show("|03In his will he left you 10 Mills.|07");
  AddTo(o.Stats.Mills, 10);
  return o;
}

TEventOutcome Event_BlackDeath(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  o.Show("|07P L A G U E !");
  o.Show("|04Black Death has struck your varkand!|05");
  Disaster(AIn, o);
  return o;
}

TEventOutcome Event_TidalWave(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  o.Show("|06TIDAL WAVE!!");
  o.Show("|03Your varkand is Not known for good swimmers!|07");
  Disaster(AIn, o);
  // Without shipyards the tidal wave ends after the casualties.
  if (S.Shipyards <= 0) return o;
  // Floods 1 to 3 tenths of the shipyards; 3 shipyards at one tenth round to 0, and then no line
  // is shown.
  const int64_t flooded = AtMost((S.Shipyards * (AIn.Draw.Random(3) + 1)) / 10, S.Shipyards);
  if (flooded <= 0) return o;
  TakeFrom(S.Shipyards, flooded);
  o.Show("     |07" + Num(flooded) + "|05 shipyard" + Plurals(flooded) + " " + WasWere(flooded) +
         " flooded!|07");
  return o;
}

TEventOutcome Event_NobleSpyOrVisitor(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // More than 15 nobles lose one as a spy; 15 or fewer gain one.
  if (o.Stats.Nobles > 15) {
    TakeFrom(o.Stats.Nobles, 1);
    o.Show("|07One of your nobles is found to be a spy, You quickly execute him!|07");
  } else {
    AddTo(o.Stats.Nobles, 1);
    o.Show("|07A visiting noble joins your Varkand!|07");
  }
  return o;
}

TEventOutcome Event_RottingChest(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  // 1 to 9. Cases 1 to 5 have fixed outcomes, and 6 to 9 give find × 100, that is 600 to 900
  // dollars.
  const int64_t find = AIn.Draw.Random(9) + 1;
  o.Show("|07On the way home from a hunting trip, you find a rotting wooden chest.");
  o.Show("|07Since your hunting didn't go well, you decide to see what's in the chest.");
  const std::string opened = "|07You open it to find ";
  switch (find) {
    case 1:
      o.Show(opened + "|0Aa deed to 750 acres of land.|07");
      AddTo(S.Acres, 750);
      break;
    case 2:
      o.Show(opened + "|0Ea ventriloquist's dummy.|07");
      break;
    case 3:
      o.Show(opened + "|0Cseveral huge rats eating on some unknown remains.|07");
      break;
    case 4:
      o.Show(opened + "|08absolutely nothing.|07");
      break;
    case 5:
      o.Show(opened + "|0Aa deed to 500 acres of land.|07");
      AddTo(S.Acres, 500);
      break;
    default:
      o.Show(opened + "|0E" + Num(find * 100) + " dollars in gold.|07");
      AddTo(S.Money, find * 100);
      break;
  }
  return o;
}

TEventOutcome Event_OgreEatsPeople(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 5 to 25 serfs, and no message when the realm has none.
  const int64_t eaten = DrawLoss(AIn.Draw, o.Stats.Serfs, 21, 5);
  if (eaten == 0) return o;
  o.Show("|02An ogre from the mountains came down and wreaked havoc in your town.");
  o.Show("|02" + Num(eaten) + " people were eaten.|07");
  return o;
}

TEventOutcome Event_LocustSwarm(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 100 to 700 bushels, capped at the stock.
  const int64_t destroyed = DrawLoss(AIn.Draw, o.Stats.Bushels, 601, 100);
  if (destroyed == 0) return o;
  o.Show("|06A swarm of locusts cut a huge swath through your grain fields destroying");
  o.Show("|06" + Num(destroyed) + " bushels of grain.|07");
  return o;
}

TEventOutcome Event_PriestsAndMaidens(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // 5 to 20 serfs.
  const int64_t maidens = DrawLoss(AIn.Draw, o.Stats.Serfs, 16, 5);
  if (maidens == 0) return o;
  o.Show("|04Love-starved priests have broken their vows of celibacy and run off");
  o.Show("|04with |0F" + Num(maidens) + "|04 maidens.|07");
  return o;
}

TEventOutcome Event_TrollsStealGrain(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  if (S.Bushels <= 0) return o;
  // A tenth of the grain; under 10 bushels nothing is stolen and no line is shown.
  const int64_t stolen = S.Bushels / 10;
  if (stolen < 1) return o;
  TakeFrom(S.Bushels, stolen);
  o.Show("|03A fearsome band of axe-wielding trolls stole |0F" + Num(stolen) +
         "|03 bushels of grain.|07");
  return o;
}

TEventOutcome Event_MagicBeans(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // The draw only picks the wording; the $100 is taken whatever it yields and whatever the realm
  // holds.
  const int64_t effect = AIn.Draw.Random(3) + 1;
  TakeFrom(o.Stats.Money, 100);
  o.Show("|07In a brief moment of idiocy, you pay $100 for some \"magic\" beans.");
  const std::string smoked = "|07Instead of planting them, you smoke them ";
  if (effect == 1) {
    o.Show(smoked + "|07which did nothing.");
  } else if (effect == 2) {
    o.Show(smoked + "|07killing off a few brain cells.");
  } else {
    o.Show(smoked + "|07which put you to sleep for 3 days.");
  }
  return o;
}

TEventOutcome Event_HungryRobbers(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  // 100 to 300, capped at the money held; a realm with no money loses nothing and sees nothing.
  const int64_t taken = AtMost(AIn.Draw.Random(201) + 100, S.Money);
  if (taken < 1) return o;
  TakeFrom(S.Money, taken);
  o.Show("|03A band of hungry robbers relieve you of |0F" + Num(taken) + "|03 dollars in gold and");
  o.Show("|03a couple of left-over chicken legs.|07");
  return o;
}

TEventOutcome Event_WanderingDiplomat(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  AddTo(o.Stats.Diplomats, 1);
  o.Show("|05An ad in Ye Olde Town Crier newspaper attracts a wandering diplomat.|07");
  return o;
}

TEventOutcome Event_YellowFever(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  // Strikes only above 2986 serfs, killing 150 to 450 in steps of 10, capped at the serfs.
  if (S.Serfs <= 2986) return o;
  o.Show("|03Yellow |02fever has struck your Varkand!|07");
  const int64_t died = AtMost((AIn.Draw.Random(31) + 15) * 10, S.Serfs);
  TakeFrom(S.Serfs, died);
  o.Show("|07" + Num(died) + " serfs became ill and died.");
  return o;
}

TEventOutcome Event_SlaveTraderVisit(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  // Changes no stats and shows nothing; the caller acts on the flag.
  o.SlaveTraderComes = true;
  return o;
}

TEventOutcome Event_BarbariansOrSlaveTrader(const TEventInput& AIn) {
  TEventOutcome o(AIn.Stats);
  TVarkandStats& S = o.Stats;
  // An army of at least the configured ActiveArmy turns this into the slave trader's visit;
  // otherwise barbarians take 15 to 35 percent of the acres.
  if (S.Soldiers >= AIn.Config.ActiveArmy) {
    o.SlaveTraderComes = true;
    return o;
  }
  const int64_t pct = AIn.Draw.Random(21) + 15;
  const int64_t stolen = AtMost((S.Acres * pct) / 100, S.Acres);
  o.Show("|07Barbarians capture |0F" + Num(stolen) + "|07 acres of your land.");
  o.Show("|02Your Nobles suggest that an active army would have prevented this!|07");
  TakeFrom(S.Acres, stolen);
  return o;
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
// The table's length must equal kImplementedEventCount, so numbers 1 to kImplementedEventCount all
// have an event.
static_assert(std::size(kEvents) == kImplementedEventCount);

// The most draws the choice makes to avoid the last two events.
constexpr int kEventChoiceTries = 10;

}  // namespace

int32_t EventCount() {
  return kImplementedEventCount;
}

// Draws 1 to kImplementedEventCount up to ten times and stops at the first roll matching neither
// of the last two events; if all ten match, the tenth roll is returned anyway.
int32_t DrawEventNumber(const TEventHistory& AHistory, const TDraw& ADraw) {
  int32_t roll = 0;
  for (int attempt = 0; attempt < kEventChoiceTries; ++attempt) {
    roll = static_cast<int32_t>(ADraw.Random(kImplementedEventCount)) + 1;
    if (roll != AHistory.Last && roll != AHistory.BeforeLast) break;
  }
  return roll;
}

// ANumber must be between 1 and EventCount(); it indexes the table directly.
TVarkandEvent EventOf(int32_t ANumber) {
  return kEvents[ANumber - 1];
}
