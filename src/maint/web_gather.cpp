/*
 * Helpers every page's gathering shares: the page frame, data files read as lines, a logger for
 * skipped history lines, and page writing. Each turns file errors into error-log entries, so the
 * run goes on.
 */
#include "maint/web_gather.h"

#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "web/web_files.h"

TSiteFrame WebFrameOf(const TWebRun& ARun) {
  return {"Varkand", ARun.League.has_value(), NowDateTimeText()};
}

std::vector<std::string> WebDataLines(const std::string& APath) {
  // A missing file is normal: it gives no lines and logs nothing.
  if (!SomethingAt(APath)) return {};
  try {
    return SplitLines(ReadFileBytes(APath));
  } catch (const EFileError& e) {
    MaintLogError(std::string("|0C") + e.what() + "|07");
    return {};
  }
}

THistoryLog HistoryLog(const std::string& AName) {
  // AName is captured by value, so the callback outlives the caller's string.
  return [AName](const std::string& AWhy) {
    MaintLog("|0E  " + AName + ": " + AWhy + " (skipped)|07");
  };
}

void WriteWebPagesOrLog(const TWebRun& ARun, const std::vector<TWebPage>& APages) {
  try {
    WriteWebPages(ARun.WebDir, APages);
    MaintLog("|07  - " + std::to_string(APages.size()) + " web page" +
             (APages.size() == 1 ? "" : "s") + " written to " + ARun.WebDir + "|07");
  } catch (const EFileError& e) {
    MaintLogError("|0C  The web pages could not be written: " + std::string(e.what()) + "|07");
  }
}
