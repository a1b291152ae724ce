// What a league run works with: its settings and directories, the board's
// bookkeeping as committed so far, and the list of boards it knows.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "league/board_list.h"
#include "league/league_paths.h"
#include "league/league_settings.h"
#include "league/league_state.h"
#include "rules/config.h"
#include "rules/session.h"

// What the driver hands the league run.
struct TLeagueRunSetup {
  const TVarkandConfig& Config;
  TGameDirs Dirs;
  TLeagueSettings Settings;
  std::string WebDir = "";  // where the league's web page goes ("" for none)
};

struct TLeagueRun {
  const TVarkandConfig& Config;
  TGameDirs Dirs;
  TLeagueSettings Settings;
  std::string WebDir;
  TLeagueDirs League;
  TLeagueState State;  // as committed, with the acknowledgements read since
  TBoardList Boards;   // as this board holds it
  // Destination: the numbers of this board's packets kept for it (in
  // league/sent/) until it acknowledges them.
  std::map<int32_t, std::set<int64_t>> Kept;
  bool StandingChanged = false;  // league/standing replaced in this run
  int64_t StartedAt = 0;         // UTC seconds when the run began

  explicit TLeagueRun(const TLeagueRunSetup& ASetup)
      : Config(ASetup.Config),
        Dirs(ASetup.Dirs),
        Settings(ASetup.Settings),
        WebDir(ASetup.WebDir),
        League(ASetup.Dirs.Data) {}

  int32_t Me() const { return Settings.Board; }
  // A board packets may be made for: the hub, or another board of the list
  // (suspended ones too: they are told what concerns them).
  bool Known(int32_t ABoard) const {
    return ABoard != Me() && (ABoard == Settings.Hub || Boards.Find(ABoard));
  }
  // The outbound box a packet for ADestination goes into: the destination's
  // own on the hub, the hub's on a member.
  std::string OutboundBox(int32_t ADestination) const;
  // The inbound box of packets from ASource.
  std::string InboundBox(int32_t ASource) const;
};
