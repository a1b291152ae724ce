// A caller's visit: login, pending messages, the command loop. PlayGame
// itself is declared in drivers.h: it makes the call, shows the intro
// screen and plays the visit.
#pragma once
#include <string>

#include "rules/names.h"
#include "rules/player.h"
#include "ui/call.h"

// The visit after the intro screen, over the call it is handed.
void PlayVisit(TCall& ACall);

// Clears the per-day counters when APlayer last played on another day.
void ResetDailyCountersIfNewDay(TVarkandPlayer& APlayer);

// Shows and deletes the caller's pending combat news and mail.
void CheckMessages(TCall& ACall);

// Puts a name on the roster unless it is there already.
void AddPlayerToRoster(TCall& ACall, const std::string& AName);
