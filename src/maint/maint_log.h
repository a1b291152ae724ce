// The maintenance run's progress log: plain lines on standard output, so the
// scheduler's log keeps a record of each run.
#pragma once
#include <string>

// Writes the text without its pipe colour codes, and a line break.
void MaintLog(const std::string& S);
void MaintLogEmpty();

// A name as the log shows it: control bytes as "?", and a name longer than
// any the game accepts cut to its first 100 characters and "...". Names the
// game made are shown unchanged.
std::string ShownName(const std::string& AName);
