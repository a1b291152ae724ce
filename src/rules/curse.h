// Curses on a realm: kind and years left packed in one counter.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/random.h"
#include "rules/config.h"
#include "rules/player.h"

// The kinds of curse, as the record stores them (kind * 10 + years left).
enum class TCurseKind : int32_t { None = 0, Harvest = 1, Sickness = 2, Army = 3 };

// Receives the text that reports a lifted curse.
using TCurseMessenger = std::function<void(const std::string& S)>;

// The stored kind number (0 for none).
int32_t CurseTypeOf(const TVarkandStats& AStats);
// The kind when it is one of the known ones, else TCurseKind::None.
TCurseKind CurseKindOf(const TVarkandStats& AStats);
// The configured name of a kind; "curse" for none.
std::string CurseName(const TVarkandConfig& AConfig, TCurseKind AKind);
int32_t CurseTurnsLeft(const TVarkandStats& AStats);
int64_t CurCostValue(const TVarkandConfig& AConfig);

// What the curse command asks of a caster: the curse's price, and a fifth
// of it more for casting it anonymously, which is offered only to a caster
// with more money than both together.
struct TCursePrice {
  int64_t Curse = 0;
  int64_t Anonymity = 0;
  bool AnonymityOffered = false;

  int64_t Paid(bool AAnonymous) const { return Curse + (AAnonymous ? Anonymity : 0); }
};
TCursePrice CursePriceFor(int64_t ACurCost, int64_t ACasterMoney);
int32_t CurseDurationFor(const TVarkandConfig& AConfig, int32_t AType);
bool ApplyCurse(const TVarkandConfig& AConfig, TVarkandPlayer& APlayer, int32_t AType);
void DecayCurse(const TVarkandConfig& AConfig, TVarkandPlayer& APlayer,
                const TCurseMessenger& AMsg);
// One year off a curse's term; true when that lifts it.
bool DecayCurseYear(TVarkandStats& AStats);
// The line that reports a lifted curse named AName.
std::string CurseLiftedText(const std::string& AName);
void ApplyHarvestHex(const TVarkandConfig& AConfig, int64_t& AYield, TVarkandPlayer& APlayer);
// The serfs the sickness kills this year: 5 to 20 in a hundred, and 5 more.
int64_t ApplySicknessSpell(const TVarkandPlayer& APlayer, const TDraw& ADraw = GameDraw());
bool IsArmyCursed(TVarkandPlayer& APlayer);
