// The standings a board holds and how arriving parts replace them.
//
//   league/standing              the league's standing (on the hub, its merge)
//   league/standings/<bbb>       on the hub: board bbb's latest standing
//   league/parts/<bbb>.<stamp>.<part>.<parts>
//                                a part of board bbb's standing (000: the
//                                league's) waiting for the rest
//
// Each file holds the records of a standing as a packet does, one a line: a
// STANDING record (the header, with the stamp; a whole standing is part 1 of
// 1), then one REALM record a realm. A damaged line is skipped and counted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "league/league_changes.h"
#include "league/league_paths.h"
#include "league/standing.h"

// Where a board's standing is held: league/standing for the league's
// (kLeagueStandingBoard), league/standings/<bbb> for a board's.
std::string HeldStandingPath(const TLeagueDirs& ADirs, int32_t ABoard);

// The file text of a standing, and of a part waiting for the rest.
std::string StandingFileText(const TStanding& AStanding);
std::string StandingPartFileText(const TStandingPart& APart);

// A standing file read. Present is false when there is no file or its header
// cannot be read (Problem says which). Skipped counts the damaged lines left
// out, Problem names the first.
struct TStandingFile {
  bool Present = false;
  TStandingPart Standing;
  size_t Skipped = 0;
  std::string Problem;
};
TStandingFile ReadStandingFile(const std::string& APath);

// Takes in one part of a standing that arrived (read by ReadStandingPart):
// kept in league/parts/ until every part of its board and stamp is there;
// then the whole standing replaces the one held, when it is newer. An older
// or equal stamp changes nothing and its parts are dropped, as are the parts
// of an older standing still waiting. Reads what it needs; what is to be
// written or removed, and the lines for the log, go into AChanges.
void ApplyStandingPart(const TLeagueDirs& ADirs, const TStandingPart& APart,
                       TLeagueChanges& AChanges);

// The hub's merge of the boards' standings held for the boards in ABoards
// (the boards still in the league; others drop out): the league's standing,
// largest realms first (then by board and name). When its realms differ from
// those of league/standing, it is stamped AStamp (or one second after the
// held one's stamp, should the clock have gone back) and put into AChanges
// to replace league/standing; Changed tells. Otherwise Standing is the one
// held.
struct TStandingMerge {
  bool Changed = false;
  TStanding Standing;
};
TStandingMerge MergeStandings(const TLeagueDirs& ADirs, const std::vector<int32_t>& ABoards,
                              int64_t AStamp, TLeagueChanges& AChanges);
