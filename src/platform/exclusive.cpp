#include "platform/exclusive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace {

[[noreturn]] void ThrowError(int err) {
  throw EFileError(SystemErrorText(err));
}

// Writes everything and closes the file; throws on a failed write or sync.
void WriteAndClose(int fd, const std::string& bytes) {
  size_t done = 0;
  int err = 0;
  while (err == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      err = errno;
    }
  }
  if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
  ::close(fd);
  if (err != 0) ThrowError(err);
}

// A new file of mode 0666 less the umask, exclusively created; -1 with errno
// set when that fails for any reason but the name being taken.
int OpenNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

// A fresh temporary file next to path; its name goes to ATempName.
int OpenTemporary(const std::string& path, std::string& ATempName) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    ATempName = path + ".new" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const int fd = OpenNew(ATempName);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool NoHardLinks(int err) {
  return err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
}

// Writes the content into a file just created at APath; a failed write
// leaves no file behind.
void FillNew(int fd, const std::string& APath, const std::string& content) {
  try {
    WriteAndClose(fd, content);
  } catch (const EFileError&) {
    ::unlink(APath.c_str());
    throw;
  }
}

}  // namespace

bool CreateFileExclusive(const std::string& path, const std::string& content) {
  EnsureDirectory(DirectoryOf(path));
  std::string tempName;
  const int fd = OpenTemporary(path, tempName);
  if (fd < 0) ThrowError(errno);
  FillNew(fd, tempName, content);
  const int linked = ::link(tempName.c_str(), path.c_str());
  const int err = linked == 0 ? 0 : errno;
  ::unlink(tempName.c_str());
  if (err == EEXIST) return false;
  if (err == 0) return true;
  if (!NoHardLinks(err)) ThrowError(err);

  const int direct = OpenNew(path);
  if (direct < 0) {
    if (errno == EEXIST) return false;
    ThrowError(errno);
  }
  FillNew(direct, path, content);
  return true;
}
