// What the rules of a combat action take and give: the two sides in, the
// figures after the action and the lines it shows and leaves out. Nothing
// here talks to the caller; the screens show what an outcome holds.
#pragma once
#include <string>
#include <vector>

#include "rules/player.h"

// Lines for the caller, colour codes included; each is shown with a line break.
using TShownLines = std::vector<std::string>;

enum class TLineFile { News, Deaths, Feed };

struct TCombatLine {
  TLineFile File;
  std::string Text;
};

// The attacker and the defender of one action.
struct TCombatSides {
  const TVarkandPlayer& Attacker;
  const TVarkandPlayer& Defender;
  const std::string& AttackerName;
  const std::string& DefenderName;  // as the roster spells it
  const std::string& Timestamp;     // the stamp of the lines the action leaves
};

struct TCombatOutcome {
  TVarkandStats Attacker;  // the figures after the action
  TVarkandStats Defender;
  TShownLines Shown;
  // For the news, the obituaries and the defender's feed, in this order.
  std::vector<TCombatLine> Lines;
  bool Fought = false;    // the action took place (a refusal changes nothing)
  bool Executed = false;  // the defender's realm is no more

  explicit TCombatOutcome(const TCombatSides& S)
      : Attacker(S.Attacker.Stats), Defender(S.Defender.Stats) {}
  void Show(const std::string& AText = std::string()) { Shown.push_back(AText); }
  void News(const std::string& AText) { Lines.push_back({TLineFile::News, AText}); }
  void Deaths(const std::string& AText) { Lines.push_back({TLineFile::Deaths, AText}); }
  void Feed(const std::string& AText) { Lines.push_back({TLineFile::Feed, AText}); }
};
