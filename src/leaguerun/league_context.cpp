/*
 * Builds box paths: a member routes every outbound packet through the hub's box, while the hub
 * uses each destination's own box.
 */
#include "leaguerun/league_context.h"

#include "league/packet_files.h"
#include "rules/names.h"

std::string TLeagueRun::OutboundBox(int32_t ADestination) const {
  return JoinPath(Settings.OutboundDir, LinkBoxName(Settings.IsHub() ? ADestination : Settings.Hub));
}

std::string TLeagueRun::InboundBox(int32_t ASource) const {
  return JoinPath(Settings.InboundDir, LinkBoxName(ASource));
}
