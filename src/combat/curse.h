// Curses on a realm: kind and years left packed in one counter.
#pragma once
#include <cstdint>
#include <string>

#include "player.h"

// Receives the text that reports a lifted curse.
using TCurseMessenger = void (*)(const std::string& S);

int32_t CurseTypeOf(const TVarkandStats& AStats);
int32_t CurseTurnsLeft(const TVarkandStats& AStats);
int64_t CurCostValue();
int32_t CurseDurationFor(int32_t AType);
bool ApplyCurse(TVarkandPlayer& APlayer, int32_t AType);
void DecayCurse(TVarkandPlayer& APlayer, TCurseMessenger AMsg);
void ApplyHarvestHex(int64_t& AYield, TVarkandPlayer& APlayer);
int64_t ApplySicknessSpell(TVarkandPlayer& APlayer);
bool IsArmyCursed(TVarkandPlayer& APlayer);
