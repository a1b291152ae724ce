#include "leaguerun/league_run.h"

bool RunLeagueWork(const TLeagueRunSetup&) {
  return true;
}
