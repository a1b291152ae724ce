// Commits what applying a packet (or packing the outbox) changes as one:
// the rulers' records it writes or removes, the files it puts and removes,
// the records it causes (as outbox entries), and the board's bookkeeping with
// the mark that the packet was applied. A process killed at any moment
// leaves all of it done or none (the commit journal of the players
// directory, finished by the next taker of its lock). News, obituary and
// feed lines follow the commit: a crash may lose one, never double it.
#pragma once
#include "league/league_changes.h"
#include "league/league_state.h"
#include "leaguerun/league_context.h"
#include "rules/commit_journal.h"

// Commits AChanges and ANewState while the caller holds the players
// directory's lock (from before it read the records it changes); on success
// ARun.State becomes ANewState. Throws EFileError, with nothing changed, when
// the commit fails.
void CommitLeagueChanges(TLeagueRun& ARun, const TPlayersLock& AHeld,
                         const TLeagueChanges& AChanges, const TLeagueState& ANewState);

// A line of league news as the news file takes it: the board's stamp, then
// the text another board sent or this one made.
std::string LeagueNewsLine(const std::string& AText);

// The lines that follow a commit: news, obituaries and feeds.
void WriteLeagueLines(const TLeagueRun& ARun, const TLeagueChanges& AChanges);
