// The news writer: the one-line appends to the shared news and obituaries
// and to a ruler's combat feed, and the formats they share.
//
// Every line is appended with one write on a file opened for appending,
// under the lock of the file's directory: the nightly run trims the shared
// logs under the data directory's lock, and the login takes a shown feed out
// under the messages directory's lock, so neither can lose a line appended
// at that moment.
#pragma once
#include <string>

#include "rules/textutil.h"

// Appends AMessage and CR LF; any failure is ignored.
void AppendTextToFile(const std::string& APath, const std::string& AMessage);

// "VRK.NEWS" and "VRK.DEATHS" in the data directory (with its trailing "/").
void AppendToNews(const std::string& ADataDir, const std::string& AMessage);
void AppendToDeaths(const std::string& ADataDir, const std::string& AMessage);

// The combat feed of ATargetName in the messages directory.
void AppendToPlayerFeed(const std::string& AMessagesDir, const std::string& ATargetName,
                        const std::string& AMessage);
