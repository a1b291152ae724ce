// `varkand -check`: reads the configuration as a door would and tells the
// sysop, a line a finding, whether a call would work as the user running it.
#pragma once
#include <string>

#include "check/report.h"

// The checks once the configuration is loaded (Session's), each finding
// added to the report.
void CheckRunningUser(TCheckReport& AReport);
void CheckDirectories(TCheckReport& AReport);
void CheckScreens(TCheckReport& AReport);
void CheckSharedFiles(TCheckReport& AReport);
