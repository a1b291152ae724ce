/*
 * Each override first asks Hit whether an armed fault matches its operation and path. It then
 * fails the call with the fault's errno, shortens a write, ends the process, or passes the call on
 * to the real TFileSystem. Hit records every call in Calls, matched or not. It also keeps a count
 * per fault, so a fault's Nth counts only calls of its own operation whose path contains its
 * PathPart, made after it was added.
 */
#include "platform/fs_faults.h"

#include <unistd.h>

const char* FsOpName(TFsOp AOp) {
  switch (AOp) {
    case TFsOp::Open: return "open";
    case TFsOp::Write: return "write";
    case TFsOp::Flush: return "flush";
    case TFsOp::Rename: return "rename";
    case TFsOp::Link: return "link";
    case TFsOp::Unlink: return "unlink";
    case TFsOp::Lock: return "lock";
    case TFsOp::List: return "list";
    case TFsOp::Stat: return "stat";
    case TFsOp::Truncate: return "truncate";
    case TFsOp::Read: return "read";
    case TFsOp::Fstat: return "fstat";
    case TFsOp::Lstat: return "lstat";
    case TFsOp::ReadLink: return "readlink";
    case TFsOp::MakeDir: return "mkdir";
    case TFsOp::Chown: return "chown";
    case TFsOp::Chmod: return "chmod";
    case TFsOp::Access: return "access";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

void TFaultyFileSystem::Add(const TFsFault& AFault) {
  FFaults.push_back({AFault, 0});
}

// Both faults are write faults, the TFsFault default. On the first matching write the short fault
// fires at 1 of 1 while the full one counts 1 of 2. On the second write the full one fires at 2 of
// 2, and Always keeps it firing after that.
void TFaultyFileSystem::FillDiskAt(const std::string& APathPart) {
  TFsFault part;
  part.PathPart = APathPart;
  part.Short = true;
  Add(part);
  TFsFault full;
  full.PathPart = APathPart;
  full.Nth = 2;
  full.Always = true;
  Add(full);
}

const TFsFault* TFaultyFileSystem::Hit(TFsOp AOp, const std::string& APath) {
  Calls.push_back(std::string(FsOpName(AOp)) + " " + APath);
  const TFsFault* hit = nullptr;
  for (TArmed& armed : FFaults) {
    const TFsFault& f = armed.Fault;
    // An empty PathPart matches every path, since find of an empty string gives 0.
    if (f.Op != AOp || APath.find(f.PathPart) == std::string::npos) continue;
    ++armed.Seen;
    // Every matching fault counts the call even when an earlier one already fires, so each keeps
    // its own tally; the first fault in the order added wins. Example: Nth 3 without Always fails
    // only the third matching call; with Always it fails the third and every later one.
    const bool fires = armed.Seen == f.Nth || (f.Always && armed.Seen > f.Nth);
    if (fires && !hit) hit = &f;
  }
  // Exits before the real call runs, skipping destructors and atexit handlers, as a kill at this
  // point would.
  if (hit && hit->Crash) ::_exit(kFsCrashExit);
  return hit;
}

namespace {

int Fail(const TFsFault& AFault) {
  errno = AFault.Err;
  return -1;
}

}  // namespace

int TFaultyFileSystem::Open(const std::string& APath, int AFlags, mode_t AMode) {
  if (const TFsFault* f = Hit(TFsOp::Open, APath)) return Fail(*f);
  return TFileSystem::Open(APath, AFlags, AMode);
}

ssize_t TFaultyFileSystem::Write(int AFd, const void* ABuf, size_t ACount,
                                 const std::string& APath) {
  const TFsFault* f = Hit(TFsOp::Write, APath);
  if (!f) return TFileSystem::Write(AFd, ABuf, ACount, APath);
  // A short fault with nothing to write cannot land half, so it fails like a plain fault.
  if (!f->Short || ACount == 0) return Fail(*f);
  // Half, rounded down, with at least one byte: 5 bytes ask for 2, and 1 byte asks for 1. The real
  // write may still land fewer.
  return TFileSystem::Write(AFd, ABuf, ACount > 1 ? ACount / 2 : 1, APath);
}

int TFaultyFileSystem::Flush(int AFd, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Flush, APath)) return Fail(*f);
  return TFileSystem::Flush(AFd, APath);
}

int TFaultyFileSystem::Rename(const std::string& AFrom, const std::string& ATo) {
  // Rename and Link match faults on the destination path, not the source.
  if (const TFsFault* f = Hit(TFsOp::Rename, ATo)) return Fail(*f);
  return TFileSystem::Rename(AFrom, ATo);
}

int TFaultyFileSystem::Link(const std::string& AFrom, const std::string& ATo) {
  if (const TFsFault* f = Hit(TFsOp::Link, ATo)) return Fail(*f);
  return TFileSystem::Link(AFrom, ATo);
}

int TFaultyFileSystem::Unlink(const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Unlink, APath)) return Fail(*f);
  return TFileSystem::Unlink(APath);
}

int TFaultyFileSystem::Lock(int AFd, int AOperation, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Lock, APath)) return Fail(*f);
  return TFileSystem::Lock(AFd, AOperation, APath);
}

int TFaultyFileSystem::List(const std::string& ADir, std::vector<std::string>& ANames) {
  if (const TFsFault* f = Hit(TFsOp::List, ADir)) return Fail(*f);
  return TFileSystem::List(ADir, ANames);
}

int TFaultyFileSystem::Stat(const std::string& APath, struct stat& AStat) {
  if (const TFsFault* f = Hit(TFsOp::Stat, APath)) return Fail(*f);
  return TFileSystem::Stat(APath, AStat);
}

int TFaultyFileSystem::Truncate(int AFd, off_t ASize, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Truncate, APath)) return Fail(*f);
  return TFileSystem::Truncate(AFd, ASize, APath);
}

ssize_t TFaultyFileSystem::Read(int AFd, void* ABuf, size_t ACount, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Read, APath)) return Fail(*f);
  return TFileSystem::Read(AFd, ABuf, ACount, APath);
}

int TFaultyFileSystem::Fstat(int AFd, struct stat& AStat, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Fstat, APath)) return Fail(*f);
  return TFileSystem::Fstat(AFd, AStat, APath);
}

int TFaultyFileSystem::Lstat(const std::string& APath, struct stat& AStat) {
  if (const TFsFault* f = Hit(TFsOp::Lstat, APath)) return Fail(*f);
  return TFileSystem::Lstat(APath, AStat);
}

ssize_t TFaultyFileSystem::ReadLink(const std::string& APath, char* ABuf, size_t ASize) {
  if (const TFsFault* f = Hit(TFsOp::ReadLink, APath)) return Fail(*f);
  return TFileSystem::ReadLink(APath, ABuf, ASize);
}

int TFaultyFileSystem::MakeDir(const std::string& APath, mode_t AMode) {
  if (const TFsFault* f = Hit(TFsOp::MakeDir, APath)) return Fail(*f);
  return TFileSystem::MakeDir(APath, AMode);
}

int TFaultyFileSystem::Chown(int AFd, uid_t AOwner, gid_t AGroup, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Chown, APath)) return Fail(*f);
  return TFileSystem::Chown(AFd, AOwner, AGroup, APath);
}

int TFaultyFileSystem::Chmod(int AFd, mode_t AMode, const std::string& APath) {
  if (const TFsFault* f = Hit(TFsOp::Chmod, APath)) return Fail(*f);
  return TFileSystem::Chmod(AFd, AMode, APath);
}

int TFaultyFileSystem::Access(const std::string& APath, int AMode) {
  if (const TFsFault* f = Hit(TFsOp::Access, APath)) return Fail(*f);
  return TFileSystem::Access(APath, AMode);
}
