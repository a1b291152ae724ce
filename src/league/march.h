// Armies across boards. A march leaves its board at once: the soldiers leave
// the attacker's realm (saved), with a snapshot of the other figures the
// battle reads, in a file of league/marches/ on the attacker's board and a
// MARCH record queued for the defender's board, all in one commit. The
// defender's board fights the battle at its next league run and sends a
// RESULT back; the attacker's board applies it once and the march's file
// goes.
//
//   MARCH  <id> <attacker> <target> <soldiers> <nobles> <serfs> <acres>
//          <fights won> <luck> <diplomats> <money>
//   RESULT <id> <outcome> <survivors> <acres> <money> <target's board name>
//
// A march's id is "<attacker's board:3>-<UTC seconds>-<process id>-<count>":
// unique in the league, and usable as a file name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "league/league_paths.h"
#include "league/record_text.h"
#include "rules/player.h"

struct TMarch {
  std::string Id;
  int32_t AttackerBoard = 0;
  std::string Attacker;
  int32_t TargetBoard = 0;
  std::string Target;
  // Soldiers: those marching. Nobles, Serfs, Acres, FightsWon, Luck,
  // Diplomats and Money: the attacker's when the march left. The rest 0.
  TVarkandStats Army;
  int64_t LeftUtc = 0;
  friend bool operator==(const TMarch&, const TMarch&) = default;
};

// The army a march takes from the attacker's figures: ASoldiers of them and
// the snapshot.
TVarkandStats MarchingArmy(const TVarkandStats& AAttacker, int64_t ASoldiers);

// A new march's id for a march from ABoard.
std::string NewMarchId(int32_t ABoard);
bool IsMarchId(const std::string& AId, int32_t ABoard);

TRecord MarchRecord(const TMarch& AMarch);
// The record from AOrigin read; nothing when it is not a whole march of that
// board (a bad id, a name a ruler could not have, a figure out of range).
std::optional<TMarch> ParseMarchRecord(const TRecord& ARecord, int32_t AOrigin,
                                       int32_t ADestination);

// The march's file on the attacker's board (league/marches/<id>).
std::string MarchFilePath(const TLeagueDirs& ADirs, const std::string& AId);
std::string MarchFileText(const TMarch& AMarch);
std::optional<TMarch> ParseMarchFile(const std::string& AText);

enum class TMarchOutcome {
  Won,       // the defender beaten: acres and money taken
  Lost,      // the attack failed: the survivors come home
  Returned,  // no battle (the realm or its board gone, the round over): all come home
};

struct TMarchResult {
  std::string Id;
  TMarchOutcome Outcome = TMarchOutcome::Returned;
  int64_t Survivors = 0;
  int64_t Acres = 0;
  int64_t Money = 0;
  std::string Why;  // for Returned: what stopped the battle, for the attacker's feed
  friend bool operator==(const TMarchResult&, const TMarchResult&) = default;
};

TRecord ResultRecord(const TMarchResult& AResult);
std::optional<TMarchResult> ParseResultRecord(const TRecord& ARecord);
