// What the file system tells of a path, for the callers that examine files
// rather than read or write them: the sysop's check, the utility's
// statistics, the configuration's directory checks and the nightly sweeps.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TFileKind { Regular, Directory, Link, Other };

struct TFileInfo {
  TFileKind Kind = TFileKind::Other;
  uint32_t Mode = 0;      // the permission bits
  int64_t Size = 0;       // bytes
  int64_t Modified = 0;   // last change of the content, seconds since the epoch
  uint64_t Device = 0;    // with Inode: which file it is, the same for two
  uint64_t Inode = 0;     // names of one file
};

// What is at path, symbolic links followed (stat); nothing, with errno set,
// when it cannot be examined.
std::optional<TFileInfo> InfoOf(const std::string& path);
// As InfoOf, but a symbolic link is itself examined: a Link (lstat).
std::optional<TFileInfo> LinkInfoOf(const std::string& path);

// The names in a directory, "." and ".." left out, in no set order. False,
// with errno set, when it cannot be listed.
bool ListNames(const std::string& ADir, std::vector<std::string>& ANames);

// Whether this user may read, write or search the path (AMode: R_OK, W_OK,
// X_OK of <unistd.h>, or-ed). False, with errno set, when not.
bool MayAccess(const std::string& path, int AMode);

// Opens the file for reading as a reader would, without blocking (a FIFO or a
// device in its place cannot stop the process) and without making it the
// process's terminal, and gives its size; nothing, with errno set, when it
// cannot be opened or examined.
std::optional<int64_t> ReadableSize(const std::string& path);

// The path absolute and normalised, wherever the process runs; as given when
// the working directory cannot be known.
std::string AbsolutePath(const std::string& path);
// As AbsolutePath, with the symbolic links of the part that exists followed
// (as far as that can be done).
std::string ResolvedPath(const std::string& path);
