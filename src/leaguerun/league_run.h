// The league run's work, between taking the league's run lock and releasing
// it: take in what arrived, apply it, relay (on the hub), and write what is
// due to go out.
#pragma once
#include "leaguerun/league_context.h"

// One league run; false when it met errors it logged and went on from (the
// run's exit code is then 1). Logs plain lines on standard output.
bool RunLeagueWork(const TLeagueRunSetup& ASetup);
