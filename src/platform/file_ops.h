// The file operations at the bottom of every save: whole-file reads, files
// read line by line, atomic whole-file replacement (whole or written in
// parts), single-write appends, directory creation. Nothing here takes a lock
// or writes to the error log.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fd.h"

// A failed file operation on a path. what() names both: "Error reading
// <path>: <reason>" (or writing, creating, deleting); Reason() is the
// system's description of the error alone.
//
// Every file the game reads, writes or appends to must be a regular file (or
// a symbolic link to one, or to no file yet): it is opened without blocking
// and examined once open, so a FIFO, a directory or a device in its place is
// an EFileError with the reason "not a regular file", never a wait, and is
// never replaced.
class EFileError : public std::runtime_error {
 public:
  EFileError(const std::string& AAction, const std::string& APath, int AErr);
  EFileError(const std::string& AAction, const std::string& APath, const std::string& AReason);
  const std::string& Path() const { return FPath; }
  const std::string& Reason() const { return FReason; }

 private:
  std::string FPath;
  std::string FReason;
};

// An existing regular file (symbolic links followed).
bool FileExists(const std::string& path);
// Anything at all at path (symbolic links followed): a file, a directory, a
// FIFO. A missing file, or a link to one, is nothing.
bool SomethingAt(const std::string& path);
bool DirectoryExists(const std::string& path);

// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::string& path);

// The whole file. Throws EFileError.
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

// The buffers a file is read and written through in parts.
inline constexpr size_t kLineChunkBytes = size_t{1} << 20;
inline constexpr size_t kStagedBufferBytes = size_t{1} << 20;

// A file read line by line, in chunks of AChunkBytes through one buffer that
// is reused: a line cut by the end of a chunk is carried over to the next, and
// a line longer than the buffer grows it. Only LF ends a line. Opened as the
// file reads above are (a regular file, never a wait). Throws EFileError.
class TLineReader {
 public:
  explicit TLineReader(const std::string& path, size_t AChunkBytes = kLineChunkBytes);

  // The next line with its LF (the file's last line may have none), as the
  // file has it; false at the end. ALine is good until the next call.
  bool Next(std::string_view& ALine);

 private:
  void ReadMore();

  std::string FPath;
  TFd FFd;
  std::unique_ptr<char[]> FBuffer;
  size_t FSize;
  size_t FStart = 0, FEnd = 0;  // the bytes read and not yet given
  bool FAtEnd = false;
};

// A whole-file replacement written in parts: made, it is a new hidden file
// beside the target (symbolic links followed, missing directories created),
// named as WriteFileAtomic names its own; Append adds bytes through a buffer
// of ABufferBytes (none: each part is written as it comes). Finish() writes
// what is buffered, gives the file the owner and mode WriteFileAtomic would
// and flushes it to disk; Commit() finishes it if need be and puts it in the
// target's place with one rename. A failed write or flush removes the hidden
// file, and so does the destructor when there was no commit. Throws
// EFileError, naming the path.
class TStagedWriter {
 public:
  explicit TStagedWriter(const std::string& path, size_t ABufferBytes = kStagedBufferBytes);
  ~TStagedWriter();
  TStagedWriter(const TStagedWriter&) = delete;
  TStagedWriter& operator=(const TStagedWriter&) = delete;

  void Append(std::string_view ABytes);
  void Finish();
  void Commit();

  // The hidden file's name within the directory of the file it replaces.
  std::string TempName() const;
  // Hands the finished hidden file over: it is neither committed nor removed.
  void HandOver() { FTmpPath.clear(); }

 private:
  void WriteBuffered();
  void Discard();

  std::string FPath;     // as the caller named it, for error messages
  std::string FTarget;   // the file replaced (symbolic links followed)
  std::string FTmpPath;  // the hidden file; empty once committed
  TFd FFd;               // open until finished
  bool FReplacing = false;
  struct stat FReplaced {};  // the file replaced, when there is one
  size_t FBufferBytes;
  std::string FBuffer;
};

// A whole-file replacement prepared ahead of time: made, the new content is
// in a hidden file beside the target (named as WriteFileAtomic names its own)
// and flushed to disk, with the owner and mode WriteFileAtomic would give it;
// Commit() puts it in the target's place with one rename. Destroyed without a
// commit, it removes the hidden file. A writer can so do the slow part before
// it takes a lock, and hold the lock only for the rename. Throws EFileError,
// naming the path.
class TStagedReplacement {
 public:
  TStagedReplacement(const std::string& path, const std::string& content);

  void Commit() { FWriter.Commit(); }

  // The hidden file's name within the directory of the file it replaces.
  std::string TempName() const { return FWriter.TempName(); }
  // Hands the hidden file over to whoever puts it in place later (a journal
  // of several files' commit, through PutStagedFile): this object will
  // neither commit nor remove it.
  void HandOver() { FWriter.HandOver(); }

 private:
  TStagedWriter FWriter;
};

// Puts the hidden file ATempName, staged (as TStagedReplacement stages one)
// beside the file path leads to, in that file's place with one rename. False
// when there is no such hidden file: it was put in place already. A name that
// is not one of that file's hidden files is refused (EFileError), so a damaged
// journal can rename nothing else. Throws EFileError.
bool PutStagedFile(const std::string& path, const std::string& ATempName);

// A second name for the file path leads to, to put it back with later: a
// hidden hard link beside it, named as a staged file is (so the leftover
// sweep takes it when it is left behind). Gives the link's path. Throws
// EFileError.
std::string LinkBeside(const std::string& path);
// Puts the file LinkBeside kept back in path's place with one rename.
// Throws EFileError.
void PutBack(const std::string& ALinkPath, const std::string& path);

// Creates the file at path holding content, unless the name is taken
// already: then returns false and leaves the existing file alone. A reader
// sees either no file or the whole content: it is written to a hidden
// temporary file beside it first (named as WriteFileAtomic names its own) and
// linked into place. On a file system without hard links the file is created
// exclusively and written directly. The new file gets 0666 less the umask.
// Creates missing directories. Throws EFileError on any other failure.
bool CreateFileExclusive(const std::string& path, const std::string& content);

// Appends the bytes to a file opened with O_APPEND, creating the file and its
// directories when needed. The bytes land whole or not at all: on a failed or
// short write the file is cut back to its size before the append, and the
// failure thrown as EFileError. The cut is safe only while no one else
// appends: the caller holds the directory's lock (or the file is its own).
void AppendToFile(const std::string& path, const std::string& bytes);

// Deletes a file; a missing file is not an error. Throws EFileError otherwise.
void DeleteFile(const std::string& path);

// Moves the file AFrom to ATo (replacing what is there), creating ATo's
// directories; across file systems by a copy put in place whole, then the
// original deleted. Throws EFileError.
void MoveFile(const std::string& AFrom, const std::string& ATo);

// Creates a directory and its parents; existing ones are fine. Throws EFileError.
void EnsureDirectory(const std::string& path);

// The directory part of a path, with its trailing "/" (empty when none).
std::string DirectoryOf(const std::string& path);

// The system's description of errno.
std::string SystemErrorText(int err);
