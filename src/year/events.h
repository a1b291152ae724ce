// The random events, one of which strikes every year, as the caller sees
// them.
#pragma once

#include "rules/player.h"
#include "ui/call.h"
#include "year/event_rules.h"

// Draws one event, avoiding the last two drawn, runs it and remembers it.
void TriggerRandomEvent(TCall& ACall, TVarkandPlayer& P, TEventHistory& AHistory);
// Runs AEvent on P: its figures and lines, then the slave trader's market
// when he comes.
void RunEvent(TCall& ACall, TVarkandPlayer& P, TVarkandEvent AEvent);
// The serf market: buy or sell up to 500 serfs once.
void RunSlaveTrader(TCall& ACall, TVarkandPlayer& P);
