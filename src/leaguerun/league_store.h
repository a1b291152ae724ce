// The league run's own files: the board's bookkeeping (league/state), the
// list of boards it holds, when each kept packet was put out last
// (league/putout), and how many lines each origin's bad packets wrote in
// VRK.ERROR today (league/errors). The last two only save work or noise: a
// crash that loses them costs a packet put out once more or a line more.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "leaguerun/league_context.h"

// Loads the bookkeeping into ARun; a board new to the league gets a fresh
// install id (logged). Throws EFileError when the state cannot be read or is
// damaged, or belongs to another league (the sysop moves league/ aside to
// join a new one).
void LoadLeagueState(TLeagueRun& ARun);
// The board list the board holds; none yet is an empty list.
void LoadHeldBoards(TLeagueRun& ARun);
// Writes the bookkeeping as it is in memory (outside a commit: what only the
// acknowledgements read since the last commit changed). Throws EFileError.
void SaveLeagueState(const TLeagueRun& ARun);

// Kept packet file name: UTC seconds when it was last put out.
std::map<std::string, int64_t> LoadPutOutTimes(const TLeagueDirs& ADirs);
void SavePutOutTimes(const TLeagueDirs& ADirs, const std::map<std::string, int64_t>& ATimes);

// Writes a line in VRK.ERROR for a bad packet from AOrigin unless today's
// lines for it reached the limit; the run's log gets it either way.
void LogBadPacket(const TLeagueRun& ARun, int32_t AOrigin, const std::string& ALine);

// Deletes the temporary files a killed run or caller left in the league's
// directories and this board's outbound boxes (an hour old and more), once
// no commit of the players directory is left unfinished (its staged files
// may lie there).
void SweepLeagueLeftovers(const TLeagueRun& ARun);

// Deletes the rejected packets kept longer than LEAGUEREJECTDAYS days.
void SweepRejectedPackets(const TLeagueRun& ARun);
