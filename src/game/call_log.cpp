/*
 * Appends timestamped start and end lines for a caller's visit to the call log. LogCallStart marks
 * the call open, and LogCallEnd writes only the first end after that, so a hangup, idle timeout or
 * time-up handler and the normal end never log the same call twice. Each handler writes its end
 * line before the door's default handling runs.
 */
#include "game/call_log.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/session.h"

namespace {

// Set by LogCallStart; cleared before the end line is appended, so any later end is dropped.
bool gCallOpen = false;

// A name as one piece of a log line: no line ends, no terminal controls.
std::string LoggableName(const std::string& AName) {
  std::string name = AName;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = '?';
  }
  return name;
}

void AppendCallLine(const TDoor& door, const std::string& AEvent) {
  const TDoorDropInfo& caller = door.DoorDropInfo;
  const std::string line =
      NowDateTimeText() + " " + CallLogText(caller.Node, AEvent, caller.Alias) + "\r\n";
  AppendOrReport(Session.LogsPath(kCallLogFile), line);
}

}  // namespace

std::string CallLogText(int32_t ANode, const std::string& AEvent, const std::string& AName) {
  return "node " + std::to_string(ANode) + " " + AEvent + " " + LoggableName(AName);
}

void LogCallStart(const TDoor& ADoor) {
  AppendCallLine(ADoor, "start");
  gCallOpen = true;
}

void LogCallEnd(const TDoor& ADoor, const std::string& AHow) {
  if (!gCallOpen) return;
  gCallOpen = false;
  AppendCallLine(ADoor, "end " + AHow);
}

void TCallEndHandlers::OnHangup(TDoor& ADoor) {
  LogCallEnd(ADoor, kCallEndHangup);
  DefaultOnHangup(ADoor);
}

void TCallEndHandlers::OnTimeOut(TDoor& ADoor) {
  LogCallEnd(ADoor, kCallEndIdle);
  DefaultOnTimeOut(ADoor);
}

void TCallEndHandlers::OnTimeUp(TDoor& ADoor) {
  LogCallEnd(ADoor, kCallEndTimeUp);
  DefaultOnTimeUp(ADoor);
}
