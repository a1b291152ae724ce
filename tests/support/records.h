// A ruler's record as the record layer reads it, for tests that check what a
// save left on disk.
#pragma once
#include <string>

#include "rules/record_store.h"

// True when AName's file in APlayersDir holds a record; APlayer gets it.
inline bool ReadRecord(const std::string& APlayersDir, const std::string& AName,
                       TVarkandPlayer& APlayer) {
  TPlayerRecord record;
  if (!TRecordStore(APlayersDir).Load(AName, record).Ok()) return false;
  APlayer = record.P;
  return true;
}

// The counters of a player file's text; zeros when it is no player file.
inline TVarkandStats StatsOfFile(const std::string& AText) {
  TVarkandPlayer p;
  if (!ParsePlayerFile(AText, p)) return TVarkandStats();
  return p.Stats;
}
