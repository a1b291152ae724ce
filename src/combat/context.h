// The attacker and defender of one combat action, and the lines the action
// leaves in the news, the obituaries and the defender's feed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "combat/action_rules.h"
#include "rules/player.h"
#include "ui/call.h"

struct TRaidContext {
  TVarkandPlayer& Attacker;
  TVarkandPlayer& Defender;
  std::string AttackerName;
  std::string DefenderName;  // as the roster spells it; names the defender's feed
  int64_t AttackerArmyStarved = 0;
  bool Executed = false;  // the defender's realm is no more
  // Written in this order once both records are saved, so a deed that could
  // not be saved is not announced.
  std::vector<TCombatLine> Lines;

  void News(const std::string& AText) { Lines.push_back({TLineFile::News, AText}); }
  void Deaths(const std::string& AText) { Lines.push_back({TLineFile::Deaths, AText}); }
  void Feed(const std::string& AText) { Lines.push_back({TLineFile::Feed, AText}); }
};

// Appends the context's lines to their files and forgets them; the caller is
// told of any file that could not take them.
void WriteCombatLines(TCall& ACall, TRaidContext& C);

// Tells the caller that the news of their deed, or the line for its victim
// AVictim, could not be written (nothing when both were).
void WarnDeedUntold(TCall& ACall, bool ANewsWritten, bool AFeedWritten, const std::string& AVictim);
