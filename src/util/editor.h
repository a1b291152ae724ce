// The sysop's player editor: one record in memory, changed field by field,
// written back only on request.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "rules/player.h"
#include "rules/record_store.h"

// A record open in the editor. Fields are numbered as in the player file:
// 1 to 3 the date and time texts, 4 to 40 the counters.
struct TSysopEdit {
  TPlayerRecord Record;                          // Record.P is the sysop's copy
  std::array<bool, kLastStatIndex + 1> Typed{};  // fields the sysop typed a value into

  bool Modified() const;
};

// Writes the fields the sysop typed, exactly as typed, into the file's
// current record; every other field keeps what the file holds now. A file
// that has gone is not recreated.
TRecordResult SaveSysopEdit(const std::string& APlayersDir, TSysopEdit& AEdit);

void EditPlayer(const std::string& APlayersDir, const std::string& AName);
void DumpPlayerStats(const TVarkandPlayer& APlayer);
void ShowEditMenu(const TVarkandPlayer& APlayer);
void EditNumericStat(TSysopEdit& AEdit);
void EditHeaderField(TSysopEdit& AEdit);
