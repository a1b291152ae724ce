// The state of the current visit (G) and how the visit keeps the caller's
// record in step with its file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "rules/player.h"
#include "rules/realm.h"
#include "ui/call.h"
#include "year/year.h"

struct TGameState {
  TVarkandPlayer P;       // the caller's record as the visit has it now
  TVarkandPlayer Base;    // the file's record as the visit last loaded or saved it
  bool Rebuilt = false;   // the realm started anew: the next save replaces the file whole
  bool Vanished = false;  // the record's file has gone: nothing is saved any more
  std::string PlayersDir;
  bool Quitting = false;
  int32_t PlayCallCount = 0;
  int32_t FightsCallCount = 0;
  int32_t GambleCount = 0;
  int64_t StartMinutes = 0;
  int32_t LastWeather = 0;
  TEventHistory RecentEvents;
  bool RoundOver = false;
};

extern TGameState G;

// Runs one step of the record layer on the caller's record (G.P, G.Base,
// G.Rebuilt) and returns its result as it is.
TRecordResult WithCallerRecord(const std::function<TRecordResult(TPlayerRecord&)>& AStep);

// Deals with a result of the record layer for the caller: true when the
// visit goes on. A record whose file has gone tells the caller once that the
// realm is no more and ends the visit (false). A file that cannot be read is
// logged and the caller told; the visit goes on with the record it holds.
// An input/output error throws EVrkPlayerError.
bool VisitGoesOn(TCall& ACall, const TRecordResult& AResult);

// Stamps the caller's record and merges it into its file (see SaveStamped);
// false when the realm is no more.
bool SavePlayerNow(TCall& ACall);

// Takes in what others wrote to the caller's file since the visit last read
// it; false when the realm is no more.
bool RefreshPlayerNow(TCall& ACall);

// What a year needs from this visit, tied to G.
TYearVisit YearVisitOf(TCall& ACall, TGameState& AState);
