#include "util/file_stats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/fd.h"
#include "platform/files.h"

std::string FileSizeOrDash(const std::string& APath) {
  if (!FileExists(APath)) return "(absent)";
  // Non-blocking, so that a special file put in the file's place cannot hang
  // the utility.
  const TFd fd(::open(APath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.Valid()) return "(unreadable)";
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return "(unreadable)";
  return std::to_string(static_cast<int64_t>(st.st_size)) + " bytes";
}

int32_t CountFilesInDir(const std::string& ADir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(ADir, ec);
  int32_t count = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code statError;
    if (!it->is_directory(statError)) ++count;
  }
  return count;
}
