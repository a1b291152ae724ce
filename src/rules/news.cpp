#include "rules/news.h"

#include "platform/files.h"
#include "rules/names.h"

void AppendTextToFile(const std::string& APath, const std::string& AMessage) {
  try {
    AppendLocked(APath, AMessage + "\r\n");
  } catch (const std::exception&) {
    // The deed stands without its line.
  }
}

void AppendToNews(const std::string& ADataDir, const std::string& AMessage) {
  AppendTextToFile(JoinPath(ADataDir, kNewsFile), AMessage);
}

void AppendToDeaths(const std::string& ADataDir, const std::string& AMessage) {
  AppendTextToFile(JoinPath(ADataDir, kDeathsFile), AMessage);
}

void AppendToPlayerFeed(const std::string& AMessagesDir, const std::string& ATargetName,
                        const std::string& AMessage) {
  if (!IsUsablePlayerName(ATargetName)) return;  // "." or ".." would name a directory
  AppendTextToFile(FeedFileName(AMessagesDir, ATargetName), AMessage);
}
