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

inline constexpr const char* kCallEndQuit = "quit";
inline constexpr const char* kCallEndHangup = "hang-up";
inline constexpr const char* kCallEndIdle = "idle";
inline constexpr const char* kCallEndTimeUp = "time-up";
inline constexpr const char* kCallEndError = "error";

// The text of one line, without the date and time and the line end.
std::string CallLogText(int32_t ANode, const std::string& AEvent, const std::string& AName);

// Writes the start line of the caller the door kit holds.
void LogCallStart();
// Writes the end line; only the first call after LogCallStart writes, so the
// first reason to be known is the one logged.
void LogCallEnd(const std::string& AHow);

// Sets the door kit's hang-up, idle and time-up hooks to ones that log the
// end of the call and then do what the kit's defaults do.
void InstallCallEndHooks();
