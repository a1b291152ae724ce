// The web pages the runs publish when WEBDIR names a directory: the nightly
// run records the day in the histories and writes every page (a reset day
// too: the new round's empty standing, the hall of fame with the winner);
// the league run rewrites the league's page when the league's standing
// changed. A page that cannot be written is logged and counted (the run
// ends with exit code 1), and the pages not written keep their old text.
#pragma once
#include <string>
#include <vector>

#include "drivers.h"
#include "maint/web_gather.h"
#include "rules/roster_records.h"

// The run's pages as the configuration sets them, the web directory made
// when it is missing. Throws EVrkConfigError when WEBDIR cannot be used.
TWebRun WebRunOf(const TRunSetup& ASetup);

// The nightly run's: the day's points recorded, then every page.
void PublishNightly(const TWebRun& ARun, const std::vector<std::string>& ARoster,
                    TRosterRecords& ARecords);

// After a round reset: the histories emptied, then the new round's pages.
void PublishAfterReset(const TWebRun& ARun);

// The league run's: the league's page.
void PublishLeaguePage(const TWebRun& ARun);
