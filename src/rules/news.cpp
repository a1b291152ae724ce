/*
 * Appends single lines to the shared news and obituaries and to a ruler's combat feed, and formats
 * the round-over flag text. Each append goes through AppendOrReport. That function turns a file
 * error into a logged fault and a false result, so callers never see an exception for these lines.
 */
#include "rules/news.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"

bool AppendOrReport(const std::string& APath, const std::string& ABytes) {
  try {
    AppendLocked(APath, ABytes);
    return true;
  } catch (const EFileError& e) {
    // Only EFileError is caught and turned into false; any other exception still reaches the
    // caller.
    LogFaultOncePerFile(APath, e.what());
    return false;
  }
}

bool AppendTextToFile(const std::string& APath, const std::string& AMessage) {
  return AppendOrReport(APath, AMessage + "\r\n");
}

bool AppendToNews(const std::string& ADataDir, const std::string& AMessage) {
  return AppendTextToFile(JoinPath(ADataDir, kNewsFile), AMessage);
}

bool AppendToDeaths(const std::string& ADataDir, const std::string& AMessage) {
  return AppendTextToFile(JoinPath(ADataDir, kDeathsFile), AMessage);
}

bool AppendToPlayerFeed(const std::string& AMessagesDir, const std::string& ATargetName,
                        const std::string& AMessage) {
  // The line is dropped and true is returned, so the caller is not told of a failure and no fault
  // is logged.
  if (!IsUsablePlayerName(ATargetName)) return true;  // "." or ".." would name a directory
  return AppendTextToFile(FeedFileName(AMessagesDir, ATargetName), AMessage);
}

std::string RoundOverFlagText(const std::string& AWinner) {
  const TDateParts d = DecodeDateTime(Now());
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%s %02d %04d %02d:%02d", MonthAbbrev(d.Month), d.Day, d.Year,
                d.Hour, d.Minute);
  return AWinner + " on " + stamp + "\r\n";
}
