#include "game/call_log.h"

#include "doorkit/door.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/session.h"

namespace {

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

void AppendCallLine(const std::string& AEvent) {
  const std::string line =
      NowDateTimeText() + " " + CallLogText(DoorDropInfo.Node, AEvent, DoorDropInfo.Alias) + "\r\n";
  AppendOrReport(Session.LogsPath(kCallLogFile), line);
}

void HangupThenDefault() {
  LogCallEnd(kCallEndHangup);
  DefaultOnHangup();
}

void IdleThenDefault() {
  LogCallEnd(kCallEndIdle);
  DefaultOnTimeOut();
}

void TimeUpThenDefault() {
  LogCallEnd(kCallEndTimeUp);
  DefaultOnTimeUp();
}

}  // namespace

std::string CallLogText(int32_t ANode, const std::string& AEvent, const std::string& AName) {
  return "node " + std::to_string(ANode) + " " + AEvent + " " + LoggableName(AName);
}

void LogCallStart() {
  AppendCallLine("start");
  gCallOpen = true;
}

void LogCallEnd(const std::string& AHow) {
  if (!gCallOpen) return;
  gCallOpen = false;
  AppendCallLine("end " + AHow);
}

void InstallCallEndHooks() {
  DoorOnHangup = HangupThenDefault;
  DoorOnTimeOut = IdleThenDefault;
  DoorOnTimeUp = TimeUpThenDefault;
}
