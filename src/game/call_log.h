// The call log "Vrk.Log" in the data directory: one line when a call starts
// and one when it ends, each appended whole under the directory's lock (the
// lock the nightly trim takes). The lines read
//
//   yyyy-mm-dd hh:mm:ss node N start NAME
//   yyyy-mm-dd hh:mm:ss node N end HOW NAME
//
// where HOW is one of quit, hang-up, idle, time-up or error, and NAME the
// caller's alias as the BBS passed it, last because it may hold blanks (a
// control byte in it is written as "?"). Lines end with CR LF, as the error
// log's do. A log that cannot be written is left alone.
#pragma once
#include <cstdint>
#include <string>

#include "doorkit/hooks.h"

inline constexpr const char* kCallEndQuit = "quit";
inline constexpr const char* kCallEndHangup = "hang-up";
inline constexpr const char* kCallEndIdle = "idle";
inline constexpr const char* kCallEndTimeUp = "time-up";
inline constexpr const char* kCallEndError = "error";

// The text of one line, without the date and time and the line end.
std::string CallLogText(int32_t ANode, const std::string& AEvent, const std::string& AName);

// Writes the start line of the door's caller.
void LogCallStart(const TDoor& ADoor);
// Writes the end line; only the first call after LogCallStart writes, so the
// first reason to be known is the one logged.
void LogCallEnd(const TDoor& ADoor, const std::string& AHow);

// The door's hang-up, idle and time-up handlers for a call: each logs the
// end of the call, then does what the kit's default does.
class TCallEndHandlers : public TDoorHandlers {
 public:
  void OnHangup(TDoor& ADoor) override;
  void OnTimeOut(TDoor& ADoor) override;
  void OnTimeUp(TDoor& ADoor) override;
};
