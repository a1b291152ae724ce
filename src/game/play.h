// A caller's visit: login, pending messages, the command loop. PlayGame
// itself is declared in drivers.h.
#pragma once
#include <string>

#include "rules/names.h"
#include "rules/player.h"

// Clears the per-day counters when APlayer last played on another day.
void ResetDailyCountersIfNewDay(TVarkandPlayer& APlayer);

// Shows and deletes the caller's pending combat news and mail.
void CheckMessages();

// Puts a name on the roster unless it is there already.
void AddPlayerToRoster(const std::string& AName);
