// File helpers shared by every module: whole-file reads, atomic whole-file
// replacement, single-write appends, directory creation and advisory locks.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A failed file operation; what() is the system's description of the error.
struct EFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An existing regular file (symbolic links followed).
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::string& path);

// The whole file. Throws EFileError with the system's message.
std::string ReadFileBytes(const std::string& path);

// Splits text into lines; LF, CR LF and CR all end a line. A final line
// without a terminator counts; a terminator at the very end adds no line.
std::vector<std::string> SplitLines(const std::string& text);

// Replaces the file whole: writes a hidden temporary file beside it and
// renames it over the old one, so readers see the old or the new content,
// never part of it. A symbolic link stays a link: the file it leads to is
// replaced. An existing file keeps its permission bits (and its owner and
// group where the process may set them); a new file gets 0666 less the
// umask. Creates missing directories. Throws EFileError.
void WriteFileAtomic(const std::string& path, const std::string& content);

// Creates the file at path holding content, unless the name is taken
// already: then returns false and leaves the existing file alone. A reader
// sees either no file or the whole content: it is written to a hidden
// temporary file beside it first (named as WriteFileAtomic names its own) and
// linked into place. On a file system without hard links the file is created
// exclusively and written directly. The new file gets 0666 less the umask.
// Creates missing directories. Throws EFileError on any other failure.
bool CreateFileExclusive(const std::string& path, const std::string& content);

// Appends the bytes with one write on a file opened with O_APPEND, creating
// the file and its directories when needed. Throws EFileError.
void AppendToFile(const std::string& path, const std::string& bytes);

// Deletes a file; a missing file is not an error. Throws EFileError otherwise.
void DeleteFile(const std::string& path);

// Creates a directory and its parents; existing ones are fine. Throws EFileError.
void EnsureDirectory(const std::string& path);

// The directory part of a path, with its trailing "/" (empty when none).
std::string DirectoryOf(const std::string& path);

// The system's description of errno.
std::string SystemErrorText(int err);

// Where faults that nobody waits for are written down (lines appended to this
// file); empty, the default, drops them. Standard error may be a caller's
// screen, so it is never used for them.
void SetErrorLogPath(const std::string& path);
// Appends a line with the time to that log.
void LogFault(const std::string& text);

// An exclusive advisory lock on "<path>.lock", held while the object lives.
// The lock file is opened for reading only, so any process that can read it
// can lock it; a missing one is created with 0666 less the umask. When the
// lock cannot be taken the work goes on unlocked (a lock is protection, not
// a precondition); the first such failure of the process goes to the error
// log.
class TFileLock {
 public:
  explicit TFileLock(const std::string& path);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FFd = -1;
};
