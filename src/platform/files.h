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

// Replaces the file whole: writes a temporary file in the same directory and
// renames it over the old one. Creates missing directories. Throws EFileError.
void WriteFileAtomic(const std::string& path, const std::string& content);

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

// An exclusive advisory lock on "<path>.lock", held while the object lives.
// Creating the lock file or its directory may fail; then no lock is held and
// the work goes on (a lock is protection, not a precondition).
class TFileLock {
 public:
  explicit TFileLock(const std::string& path);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FFd = -1;
};
