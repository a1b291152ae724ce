// Temporary files that a killed process left behind: the hidden file a
// whole-file replacement writes before its rename (".NAME.tmp<pid>-<n>") and
// the file an exclusive creation writes before it links it into place
// ("NAME.new<pid>-<n>"). The players and data directories hold both kinds,
// and no other file there can have such a name (player file names are upper
// case, shared files have fixed names). The feed and mail directories hold
// the hidden kind when a login rewrites a feed or a mailbox; there a file
// is named after a ruler as typed, so a name on the roster is never taken
// for a leftover.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// True for the name of such a temporary file.
bool IsLeftoverTempName(const std::string& AName);

// Deletes the temporary files in ADirectory last changed more than an hour
// before ANow (seconds since the epoch), logging each. Nothing else is touched.
// AKeep, when given, spares a name that looks like a leftover but is not.
void RemoveLeftoverTempFiles(const std::string& ADirectory, int64_t ANow,
                             const std::function<bool(const std::string&)>& AKeep = {});
