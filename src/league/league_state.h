// A board's league bookkeeping (league/state): its install id, the league's
// round as it knows it, the last number it used for each destination, what
// it applied of each stream sent to it, what each destination acknowledged,
// and to whom an acknowledgement is due. The league run alone writes it,
// always within a commit with what changed beside it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "league/applied_set.h"
#include "league/packet_id.h"

struct TLeagueState {
  std::string League;
  int64_t Round = 1;
  TInstallId Install;
  std::map<int32_t, int64_t> LastSent;  // destination: the last number used
  // (origin, its install id): the numbers applied of its packets to this board
  std::map<std::pair<int32_t, TInstallId>, TAppliedSet> Applied;
  // destination: what it acknowledged of this board's packets (this install)
  std::map<int32_t, TAppliedSet> Acked;
  std::set<int32_t> AckDue;  // origins whose applied set changed since told
  // The board numbers the hub has seen in this round (never given again).
  std::set<int32_t> BoardsSeen;
  int64_t StandingSentDay = 0;  // the local day (YYYYMMDD) a standing went last
  std::string StandingSent;     // a digest of the standing sent last
  int64_t StandingStamp = 0;    // the stamp (UTC seconds) of the standing sent last
  int64_t ClaimRound = 0;       // the round this board last claimed (a crowning)
  friend bool operator==(const TLeagueState&, const TLeagueState&) = default;
};

// A new board's bookkeeping: the league's name and a fresh install id.
TLeagueState NewLeagueState(const std::string& ALeague, TInstallId AInstall);

std::string LeagueStateText(const TLeagueState& AState);
// The strict reading of LeagueStateText; nothing for anything else.
std::optional<TLeagueState> ParseLeagueState(const std::string& AText);

// The next number for ADestination, counted in AState.
int64_t TakeSequence(TLeagueState& AState, int32_t ADestination);
