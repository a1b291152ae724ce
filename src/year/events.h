// The random events, one of which strikes every year.
#pragma once
#include <cstdint>

#include "rules/player.h"

using TVarkandEvent = void (*)(TVarkandPlayer& P);

constexpr int32_t kImplementedEventCount = 27;

// The last two events a visit drew; 0 is none.
struct TEventHistory {
  int32_t Last = 0;
  int32_t BeforeLast = 0;
};

int32_t EventCount();
// Draws one event, avoiding the last two drawn, runs it and remembers it.
void TriggerRandomEvent(TVarkandPlayer& P, TEventHistory& AHistory);
// The casualties of a disaster: serfs, soldiers and nobles.
void DisasterKill(TVarkandPlayer& P);
// The serf market: buy or sell up to 500 serfs once.
void RunSlaveTrader(TVarkandPlayer& P);

// The events, in table order (1 to 27).
void Event_RatsEatGrain(TVarkandPlayer& P);
void Event_QueenCheating(TVarkandPlayer& P);
void Event_WizardJoust(TVarkandPlayer& P);
void Event_WildOxen(TVarkandPlayer& P);
void Event_DanceOfRain(TVarkandPlayer& P);
void Event_DragonEatsSoldiers(TVarkandPlayer& P);
void Event_TreasureChestCurse(TVarkandPlayer& P);
void Event_TreasureChestGold(TVarkandPlayer& P);
void Event_MountShadowErupts(TVarkandPlayer& P);
void Event_Fire(TVarkandPlayer& P);
void Event_Earthquake(TVarkandPlayer& P);
void Event_SlaveTraderBeheaded(TVarkandPlayer& P);
void Event_EmperorsWill(TVarkandPlayer& P);
void Event_BlackDeath(TVarkandPlayer& P);
void Event_TidalWave(TVarkandPlayer& P);
void Event_NobleSpyOrVisitor(TVarkandPlayer& P);
void Event_RottingChest(TVarkandPlayer& P);
void Event_OgreEatsPeople(TVarkandPlayer& P);
void Event_LocustSwarm(TVarkandPlayer& P);
void Event_PriestsAndMaidens(TVarkandPlayer& P);
void Event_TrollsStealGrain(TVarkandPlayer& P);
void Event_MagicBeans(TVarkandPlayer& P);
void Event_HungryRobbers(TVarkandPlayer& P);
void Event_WanderingDiplomat(TVarkandPlayer& P);
void Event_YellowFever(TVarkandPlayer& P);
void Event_SlaveTraderVisit(TVarkandPlayer& P);
void Event_BarbariansOrSlaveTrader(TVarkandPlayer& P);
