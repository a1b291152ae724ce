#include "league/league_settings.h"

#include "rules/config.h"

TLeagueSettings LeagueSettingsOf(const TVarkandConfig&, const std::string&) {
  return {};
}
