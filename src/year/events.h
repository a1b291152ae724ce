// The random events, one of which strikes every year.
#pragma once
#include <cstdint>

#include "rules/player.h"
#include "ui/call.h"

using TVarkandEvent = void (*)(TCall& ACall, TVarkandPlayer& P);

constexpr int32_t kImplementedEventCount = 27;

// The last two events a visit drew; 0 is none.
struct TEventHistory {
  int32_t Last = 0;
  int32_t BeforeLast = 0;
};

int32_t EventCount();
// Draws one event, avoiding the last two drawn, runs it and remembers it.
void TriggerRandomEvent(TCall& ACall, TVarkandPlayer& P, TEventHistory& AHistory);
// The casualties of a disaster: serfs, soldiers and nobles.
void DisasterKill(TCall& ACall, TVarkandPlayer& P);
// The serf market: buy or sell up to 500 serfs once.
void RunSlaveTrader(TCall& ACall, TVarkandPlayer& P);

// The events, in table order (1 to 27).
void Event_RatsEatGrain(TCall& ACall, TVarkandPlayer& P);
void Event_QueenCheating(TCall& ACall, TVarkandPlayer& P);
void Event_WizardJoust(TCall& ACall, TVarkandPlayer& P);
void Event_WildOxen(TCall& ACall, TVarkandPlayer& P);
void Event_DanceOfRain(TCall& ACall, TVarkandPlayer& P);
void Event_DragonEatsSoldiers(TCall& ACall, TVarkandPlayer& P);
void Event_TreasureChestCurse(TCall& ACall, TVarkandPlayer& P);
void Event_TreasureChestGold(TCall& ACall, TVarkandPlayer& P);
void Event_MountShadowErupts(TCall& ACall, TVarkandPlayer& P);
void Event_Fire(TCall& ACall, TVarkandPlayer& P);
void Event_Earthquake(TCall& ACall, TVarkandPlayer& P);
void Event_SlaveTraderBeheaded(TCall& ACall, TVarkandPlayer& P);
void Event_EmperorsWill(TCall& ACall, TVarkandPlayer& P);
void Event_BlackDeath(TCall& ACall, TVarkandPlayer& P);
void Event_TidalWave(TCall& ACall, TVarkandPlayer& P);
void Event_NobleSpyOrVisitor(TCall& ACall, TVarkandPlayer& P);
void Event_RottingChest(TCall& ACall, TVarkandPlayer& P);
void Event_OgreEatsPeople(TCall& ACall, TVarkandPlayer& P);
void Event_LocustSwarm(TCall& ACall, TVarkandPlayer& P);
void Event_PriestsAndMaidens(TCall& ACall, TVarkandPlayer& P);
void Event_TrollsStealGrain(TCall& ACall, TVarkandPlayer& P);
void Event_MagicBeans(TCall& ACall, TVarkandPlayer& P);
void Event_HungryRobbers(TCall& ACall, TVarkandPlayer& P);
void Event_WanderingDiplomat(TCall& ACall, TVarkandPlayer& P);
void Event_YellowFever(TCall& ACall, TVarkandPlayer& P);
void Event_SlaveTraderVisit(TCall& ACall, TVarkandPlayer& P);
void Event_BarbariansOrSlaveTrader(TCall& ACall, TVarkandPlayer& P);
