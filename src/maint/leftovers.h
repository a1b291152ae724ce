// Temporary files that a killed process left behind: the hidden file a
// whole-file replacement writes before its rename (".NAME.tmp<pid>-<n>") and
// the file an exclusive creation writes before it links it into place
// ("NAME.new<pid>-<n>"). Only the players and data directories hold them;
// there no other file can have such a name (player file names are upper
// case, shared files have fixed names).
#pragma once
#include <cstdint>
#include <string>

// True for the name of such a temporary file.
bool IsLeftoverTempName(const std::string& AName);

// Deletes the temporary files in ADirectory last changed more than an hour
// before ANow (seconds since the epoch), logging each. Nothing else is touched.
void RemoveLeftoverTempFiles(const std::string& ADirectory, int64_t ANow);
