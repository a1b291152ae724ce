// The error log: faults that nobody waits for, written down as lines in a
// shared file, and the locked append that shared logs are written with.
#pragma once
#include <functional>
#include <string>

// Appends as AppendToFile does while holding the lock of the file's directory
// (platform/dir_flock.h; a failure to take it is written down as TDirLock
// writes its own): the lock under which a shared log is trimmed or a shared
// file taken away, so no append lands in a file that is being replaced.
// Throws EFileError.
void AppendLocked(const std::string& path, const std::string& bytes);

// Where faults that nobody waits for are written down (lines appended to this
// file); empty, the default, drops them. Standard error may be a caller's
// screen, so it is never used for them.
// Setting it also re-arms LogFaultOnce and LogFaultOncePerFile.
void SetErrorLogPath(const std::string& path);
// Appends a line to the error log: the date and time, a blank and the text.
// False when there is no log or it cannot be written (the caller may have
// somewhere else to put the fault).
bool LogFault(const std::string& text);

// As LogFault, but only the first call of the process (since the log was
// set) writes; for a fault that would repeat on every save of a visit.
void LogFaultOnce(const std::string& text);

// As LogFault, once per file per process: the first fault with the file at
// path is written down, later ones with the same file are not. For a file
// whose appends fail: each would fail the same way.
void LogFaultOncePerFile(const std::string& path, const std::string& text);

// Where a fault goes when the error log cannot take it; the entry layer sets
// it (standard error where that is no caller's screen). None by default.
void SetFaultFallback(std::function<void(const std::string&)> fallback);

// Writes a fault that nobody waits for down: in the error log, or, when
// that fails, through the fallback.
void ReportFault(const std::string& text);

// Writes down, once per process as LogFaultOnce does, that the lock of
// ADirectory could not be taken (AWhy) and the work went on without it.
void LogLockFailure(const std::string& ADirectory, const std::string& AWhy);
