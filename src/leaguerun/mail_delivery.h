// Letters between boards on the league run's side. A MAIL for a ruler of this
// board becomes a pending delivery in the commit that applies its packet; one
// for a ruler this board does not have goes back to its origin as
// UNDELIVERED, which the origin delivers to the sender the same way, as a
// letter from the game. Letters queued for a board no longer in the league
// come back to their senders in the commit that drops them. The league run
// delivers what is pending once it has taken in its packets, a killed run's
// leftovers with them (league/letters.h says how each lands once).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "league/league_changes.h"
#include "league/outbox.h"
#include "league/packet.h"
#include "leaguerun/league_context.h"

// "" or why the packet is refused. AGroup holds the one record.
std::string ApplyMail(const TLeagueRun& ARun, const TPacket& APacket,
                      std::span<const TRecord> AGroup, TLeagueChanges& AChanges);
std::string ApplyUndelivered(const TLeagueRun& ARun, const TPacket& APacket,
                             std::span<const TRecord> AGroup, TLeagueChanges& AChanges);

// The letters of an outbox entry for a board not in the league, each back to
// its sender as undeliverable, put into AChanges (which drop the entry).
void ReturnUndeliverableMail(const TLeagueRun& ARun, const TOutboxEntry& AEntry,
                             TLeagueChanges& AChanges);
// The letters among ARecords (sent to ADestination), each back to its sender
// as undeliverable for AWhy; AStem makes their deliveries' identities.
void ReturnUndeliverableMail(const TLeagueRun& ARun, const std::string& AStem,
                             int32_t ADestination, std::span<const TRecord> ARecords,
                             const std::string& AWhy, TLeagueChanges& AChanges);

// Delivers every pending letter; failures are logged and wait for the next run.
void FinishPendingDeliveries(const TLeagueRun& ARun);
