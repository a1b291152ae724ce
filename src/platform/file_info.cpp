/*
 * Turns what FileSystem() reports about a path into a TFileInfo or a plain answer. Every query
 * goes through FileSystem(), and a failure gives nullopt or false with errno left as that call set
 * it. InfoOf and LinkInfoOf share InfoFrom and differ only in following links or not. The path
 * helpers fall back to the less resolved form on an error.
 */
#include "platform/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/fd.h"
#include "platform/fs.h"

namespace {

TFileKind KindOf(mode_t AMode) {
  if (S_ISREG(AMode)) return TFileKind::Regular;
  if (S_ISDIR(AMode)) return TFileKind::Directory;
  if (S_ISLNK(AMode)) return TFileKind::Link;
  return TFileKind::Other;
}

TFileInfo InfoFrom(const struct stat& ASt) {
  TFileInfo info;
  info.Kind = KindOf(ASt.st_mode);
  // Keeps the permission, set-id and sticky bits; the file type bits are dropped here because Kind
  // carries them.
  info.Mode = ASt.st_mode & 07777;
  info.Size = static_cast<int64_t>(ASt.st_size);
  info.Modified = static_cast<int64_t>(ASt.st_mtime);
  info.Device = static_cast<uint64_t>(ASt.st_dev);
  info.Inode = static_cast<uint64_t>(ASt.st_ino);
  return info;
}

}  // namespace

std::optional<TFileInfo> InfoOf(const std::string& path) {
  struct stat st {};
  if (FileSystem().Stat(path, st) != 0) return std::nullopt;
  return InfoFrom(st);
}

std::optional<TFileInfo> LinkInfoOf(const std::string& path) {
  struct stat st {};
  if (FileSystem().Lstat(path, st) != 0) return std::nullopt;
  return InfoFrom(st);
}

bool ListNames(const std::string& ADir, std::vector<std::string>& ANames) {
  return FileSystem().List(ADir, ANames) == 0;
}

bool MayAccess(const std::string& path, int AMode) {
  return FileSystem().Access(path, AMode) == 0;
}

std::optional<int64_t> ReadableSize(const std::string& path) {
  const TFd fd(FileSystem().Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  struct stat st {};
  // When the open fails, the || stops before Fstat, so errno still holds the open's failure. The
  // descriptor is closed as fd leaves scope on either return.
  if (!fd.Valid() || FileSystem().Fstat(fd.Get(), st, path) != 0) return std::nullopt;
  return static_cast<int64_t>(st.st_size);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

std::string ResolvedPath(const std::string& path) {
  const std::string absolute = AbsolutePath(path);
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? absolute : resolved.string();
}
