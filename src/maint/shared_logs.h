// The shared logs the nightly run keeps short, and the lock that keeps the
// trimming from losing a line that a node appends at the same moment.
//
// The trim of a log holds the lock of the log's directory (platform/dir_lock.h)
// while it reads the log and replaces it with a temporary file and a rename.
// Every append to one of these logs must hold the same lock around opening
// and writing the file, as AppendLocked (platform/files.h) does; an append
// that opened the file before the rename would otherwise write into the
// replaced file.
#pragma once
#include <cstdint>
#include <string>

#include "rules/news.h"

struct TTrimmedLog {
  const char* Name;  // in the data directory
  int32_t Keep;      // lines kept
};

// The logs every run trims, in the order it trims them.
extern const TTrimmedLog kTrimmedLogs[7];
// The lines of the league's news (league/news) a run keeps, when a board
// has one.
inline constexpr int32_t kLeagueNewsKept = 20;

// Keeps only the last AKeep lines of a text file (LF line ends), under the
// lock of its directory; logs the trim, or a failure to read or write.
void TrimFile(const std::string& APath, int32_t AKeep);
