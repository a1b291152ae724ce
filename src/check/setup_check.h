// `varkand -check`: reads the configuration as a door would and tells the
// sysop, a line a finding, whether a call would work as the user running it.
#pragma once
#include <string>

#include "check/report.h"

struct TFileInfo;

// Whether the members of the file's group may write it (the nodes and the
// mailer share a group).
bool GroupCanWrite(const TFileInfo& AInfo);

// The checks once the configuration is loaded (Session's), each finding
// added to the report.
void CheckRunningUser(TCheckReport& AReport);
void CheckDirectories(TCheckReport& AReport);
void CheckScreens(TCheckReport& AReport);
void CheckSharedFiles(TCheckReport& AReport);
