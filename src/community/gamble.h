// Gambling: the caller bets gold on guessing the house's hidden number; every
// bet and the visit's result go to the shared log "Vrk.Gamble".
#pragma once
#include <cstdint>
#include <functional>

#include "rules/player.h"
#include "ui/call.h"

constexpr int64_t kGambleMaxBet = 1000;
// Realms with more gold than this are turned away.
constexpr int64_t kGambleMaxMoney = 100000;

// Bets until the caller stops, types an invalid bet or reaches the
// GambleLimit of wins in this call (AWinsThisCall counts them across visits
// to the tables). ASave writes APlayer: after every bet, so a hang-up keeps
// what was lost, and once more on leaving.
void DoGambling(TCall& ACall, TVarkandPlayer& APlayer, int32_t& AWinsThisCall,
                const std::function<void()>& ASave);
