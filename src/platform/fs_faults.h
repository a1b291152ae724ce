// A file system for tests that fails chosen calls: a full disk, an
// input/output error, a short write, a rename that fails; it passes every
// other call to the real one and keeps the list of calls made, in order.
#pragma once
#include <cerrno>
#include <string>
#include <vector>

#include "platform/fs.h"

enum class TFsOp {
  Open, Write, Flush, Rename, Link, Unlink, Lock, List, Stat, Truncate,
  Read, Fstat, Lstat, ReadLink, MakeDir, Chown, Chmod, Access
};

// "open", "write", ...: the operation's name in TFaultyFileSystem::Calls.
const char* FsOpName(TFsOp AOp);

struct TFsFault {
  TFsOp Op = TFsOp::Write;
  std::string PathPart;  // the call's path contains this; empty: any path
  int Err = ENOSPC;      // errno of the failed call
  int Nth = 1;           // the Nth matching call fails (counting from 1)
  bool Always = false;   // and every matching call after it
  bool Short = false;    // a write writes half its bytes (at least one) instead
  // The process ends there and then, before the call is made, as a process
  // killed at that moment would (no destructor runs, nothing is cleaned up);
  // its exit code is kFsCrashExit.
  bool Crash = false;
};

inline constexpr int kFsCrashExit = 86;

class TFaultyFileSystem : public TFileSystem {
 public:
  void Add(const TFsFault& AFault);
  // A disk that fills up during the first write to a path containing
  // APathPart: that write lands half its bytes, every later one fails.
  void FillDiskAt(const std::string& APathPart);

  // "op path" for each call made, in order.
  std::vector<std::string> Calls;

  int Open(const std::string& APath, int AFlags, mode_t AMode) override;
  ssize_t Write(int AFd, const void* ABuf, size_t ACount, const std::string& APath) override;
  int Flush(int AFd, const std::string& APath) override;
  int Rename(const std::string& AFrom, const std::string& ATo) override;
  int Link(const std::string& AFrom, const std::string& ATo) override;
  int Unlink(const std::string& APath) override;
  int Lock(int AFd, int AOperation, const std::string& APath) override;
  int List(const std::string& ADir, std::vector<std::string>& ANames) override;
  int Stat(const std::string& APath, struct stat& AStat) override;
  int Truncate(int AFd, off_t ASize, const std::string& APath) override;
  ssize_t Read(int AFd, void* ABuf, size_t ACount, const std::string& APath) override;
  int Fstat(int AFd, struct stat& AStat, const std::string& APath) override;
  int Lstat(const std::string& APath, struct stat& AStat) override;
  ssize_t ReadLink(const std::string& APath, char* ABuf, size_t ASize) override;
  int MakeDir(const std::string& APath, mode_t AMode) override;
  int Chown(int AFd, uid_t AOwner, gid_t AGroup, const std::string& APath) override;
  int Chmod(int AFd, mode_t AMode, const std::string& APath) override;
  int Access(const std::string& APath, int AMode) override;

 private:
  struct TArmed {
    TFsFault Fault;
    int Seen = 0;
  };
  // The fault that fails this call, if any; every matching fault counts it.
  const TFsFault* Hit(TFsOp AOp, const std::string& APath);

  std::vector<TArmed> FFaults;
};
