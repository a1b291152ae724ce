// The maintenance run's progress log: plain lines on standard output, so the
// scheduler's log keeps a record of each run. Every failure a step meets and
// goes on from is logged through MaintLogError, which counts it: the run's
// closing line gives the count, and a run that met any reports failure.
#pragma once
#include <cstdint>
#include <string>

// Writes the text without its pipe colour codes, and a line break.
void MaintLog(const std::string& S);
void MaintLogEmpty();

// Logs a failure as MaintLog does and counts it.
void MaintLogError(const std::string& S);
// The failures logged since the count was last reset (at the start of a run).
int32_t MaintErrorCount();
void ResetMaintErrors();

// A name as the log shows it: control bytes as "?", and a name longer than
// any the game accepts cut to its first 100 characters and "...". Names the
// game made are shown unchanged.
std::string ShownName(const std::string& AName);
