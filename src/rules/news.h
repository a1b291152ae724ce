// The news writer: the one-line appends to the shared news and obituaries
// and to a ruler's combat feed, and the formats they share.
//
// Every line is appended under the lock of the file's directory, whole or
// not at all: the nightly run trims the shared logs under the data
// directory's lock, and the login takes a shown feed out under the messages
// directory's lock, so neither can lose a line appended at that moment.
// A line that cannot be appended is written down in the error log (once per
// file per process) and the append returns false, so the caller whose deed
// it told can be told.
#pragma once
#include <string>

#include "platform/text.h"

// The round-end flag's text (Vrk.Over): "<winner> on mmm dd yyyy hh:nn",
// now, and CR LF.
std::string RoundOverFlagText(const std::string& AWinner);

// Appends AMessage and CR LF; false when it could not.
bool AppendTextToFile(const std::string& APath, const std::string& AMessage);

// "VRK.NEWS" and "VRK.DEATHS" in the data directory (with its trailing "/").
bool AppendToNews(const std::string& ADataDir, const std::string& AMessage);
bool AppendToDeaths(const std::string& ADataDir, const std::string& AMessage);

// The combat feed of ATargetName in the messages directory.
bool AppendToPlayerFeed(const std::string& AMessagesDir, const std::string& ATargetName,
                        const std::string& AMessage);

// Appends ABytes as they are under the directory's lock; a failure is
// written down in the error log (once per file per process). False when it
// could not.
bool AppendOrReport(const std::string& APath, const std::string& ABytes);
