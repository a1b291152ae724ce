// The rules of the random events, one of which strikes every year (the
// slave trader's market is in year/trader_rules.h).
#pragma once
#include <cstdint>
#include <string>

#include "combat/action_rules.h"  // TShownLines
#include "platform/random.h"
#include "rules/config.h"
#include "rules/player.h"

constexpr int32_t kImplementedEventCount = 27;

// The last two events a visit drew; 0 is none.
struct TEventHistory {
  int32_t Last = 0;
  int32_t BeforeLast = 0;

  void Remember(int32_t ANumber) {
    BeforeLast = Last;
    Last = ANumber;
  }
};

// What an event reads: the realm's figures, the configuration and chance.
struct TEventInput {
  const TVarkandStats& Stats;
  const TVarkandConfig& Config;
  const TDraw& Draw;
};

struct TEventOutcome {
  TVarkandStats Stats;  // the realm's figures after the event
  TShownLines Shown;
  // The slave trader comes: his market opens after the lines (it asks).
  bool SlaveTraderComes = false;

  explicit TEventOutcome(const TVarkandStats& AStats) : Stats(AStats) {}
  void Show(const std::string& AText = std::string()) { Shown.push_back(AText); }
};

using TVarkandEvent = TEventOutcome (*)(const TEventInput& AIn);

int32_t EventCount();
// The number (1 to 27) of this year's event: drawn again, up to ten draws in
// all, while it is one of the last two.
int32_t DrawEventNumber(const TEventHistory& AHistory, const TDraw& ADraw);
// The event of number ANumber, 1 to 27.
TVarkandEvent EventOf(int32_t ANumber);

// The casualties of a disaster: serfs, soldiers and nobles.
TEventOutcome DisasterKill(const TEventInput& AIn);

// The events, in table order (1 to 27).
TEventOutcome Event_RatsEatGrain(const TEventInput& AIn);
TEventOutcome Event_QueenCheating(const TEventInput& AIn);
TEventOutcome Event_WizardJoust(const TEventInput& AIn);
TEventOutcome Event_WildOxen(const TEventInput& AIn);
TEventOutcome Event_DanceOfRain(const TEventInput& AIn);
TEventOutcome Event_DragonEatsSoldiers(const TEventInput& AIn);
TEventOutcome Event_TreasureChestCurse(const TEventInput& AIn);
TEventOutcome Event_TreasureChestGold(const TEventInput& AIn);
TEventOutcome Event_MountShadowErupts(const TEventInput& AIn);
TEventOutcome Event_Fire(const TEventInput& AIn);
TEventOutcome Event_Earthquake(const TEventInput& AIn);
TEventOutcome Event_SlaveTraderBeheaded(const TEventInput& AIn);
TEventOutcome Event_EmperorsWill(const TEventInput& AIn);
TEventOutcome Event_BlackDeath(const TEventInput& AIn);
TEventOutcome Event_TidalWave(const TEventInput& AIn);
TEventOutcome Event_NobleSpyOrVisitor(const TEventInput& AIn);
TEventOutcome Event_RottingChest(const TEventInput& AIn);
TEventOutcome Event_OgreEatsPeople(const TEventInput& AIn);
TEventOutcome Event_LocustSwarm(const TEventInput& AIn);
TEventOutcome Event_PriestsAndMaidens(const TEventInput& AIn);
TEventOutcome Event_TrollsStealGrain(const TEventInput& AIn);
TEventOutcome Event_MagicBeans(const TEventInput& AIn);
TEventOutcome Event_HungryRobbers(const TEventInput& AIn);
TEventOutcome Event_WanderingDiplomat(const TEventInput& AIn);
TEventOutcome Event_YellowFever(const TEventInput& AIn);
TEventOutcome Event_SlaveTraderVisit(const TEventInput& AIn);
TEventOutcome Event_BarbariansOrSlaveTrader(const TEventInput& AIn);
