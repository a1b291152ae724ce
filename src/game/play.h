// A caller's visit: login, pending messages, the command loop. PlayGame
// itself is declared in drivers.h.
#pragma once
#include <string>

#include "player.h"

// False for a name that cannot name a player file or be shown to callers:
// longer than 100 bytes, holding a control byte (below 32, or 127) anywhere,
// or, once trimmed, empty or only dots.
bool IsUsablePlayerName(const std::string& AName);

// G.P becomes a new realm under the caller's alias, founded today.
void FoundRealm();

// Clears the per-day counters when APlayer last played on another day.
void ResetDailyCountersIfNewDay(TVarkandPlayer& APlayer);

// Shows and deletes the caller's pending combat news and mail.
void CheckMessages();

// Puts a name on the roster unless it is there already.
void AddPlayerToRoster(const std::string& AName);
