// Weeding: rulers who have not played for ANukeDays days or more leave the
// game, at most five a run; roster names without a player file, blank lines
// and the later lines of a realm the roster lists more than once (names that
// share a player file) leave the roster. A ruler whose player file cannot be
// loaded stays, file and name, and is reported as an error (maint_log.h)
// until the sysop mends or deletes the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/roster_records.h"

// The most rulers one run weeds.
constexpr int32_t kMaxWeededPerRun = 5;

// Walks the roster in order and removes the weeded and file-less names, the
// blank and the repeated lines from ARoster; whenever any went, the same
// lines leave the roster file, changed as it is by then, so callers who joined
// during the run stay on it. Returns the number weeded.
int32_t WeedInactivePlayers(const std::string& APlayersDir, const std::string& ALogsDir,
                            const std::string& AMessagesDir, std::vector<std::string>& ARoster,
                            int32_t ANukeDays, TRosterRecords& ARecords);
