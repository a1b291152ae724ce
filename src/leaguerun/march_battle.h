// Marches on the league run's side. On the defender's board a MARCH is
// fought with the army battle's rules: the march's soldiers and snapshot as
// the attacker, the defender's record as its file holds it; a won march takes
// acres and gold as the rules give, a lost one leaves the defender's acres
// and gold as they were. The RESULT goes back to the attacker's board, which
// gives the survivors and the spoils to the attacker once.
#pragma once
#include <span>
#include <string>

#include "league/board_list.h"
#include "league/league_changes.h"
#include "league/packet.h"
#include "leaguerun/league_context.h"

// "" or why the packet is refused.
std::string ApplyMarch(const TLeagueRun& ARun, const TPacket& APacket, const TRecord& ARecord,
                       TLeagueChanges& AChanges);
// Brings home, untouched, the marches on boards the list AList no longer
// holds as active (a board suspended or gone).
void ReturnMarchesFromBoardsGone(const TLeagueRun& ARun, const TBoardList& AList,
                                 TLeagueChanges& AChanges);
// Brings home, untouched, the marches among ARecords (a packet of this
// board's that was refused for AWhy) that are still away.
void ReturnRefusedMarches(const TLeagueRun& ARun, std::span<const TRecord> ARecords,
                          int32_t ADestination, const std::string& AWhy,
                          TLeagueChanges& AChanges);
std::string ApplyMarchResult(const TLeagueRun& ARun, const TPacket& APacket,
                             const TRecord& ARecord, TLeagueChanges& AChanges);
