#include "ui/pending.h"

#include "platform/dir_lock.h"
#include "platform/files.h"

namespace {

// Takes AShown off the front of the file: the whole file goes when nothing
// else has arrived. A file that no longer begins with what was shown is left
// for the next login. Failures are ignored the same way.
void TakeOutShown(const std::string& APath, const std::string& AShown) {
  TDirLock lock(DirectoryOf(APath));
  try {
    const std::string now = ReadFileBytes(APath);
    if (now.compare(0, AShown.size(), AShown) != 0) return;
    if (now.size() == AShown.size()) {
      DeleteFile(APath);
    } else {
      WriteFileAtomic(APath, now.substr(AShown.size()));
    }
  } catch (const EFileError&) {
  }
}

}  // namespace

bool ShowPendingFile(TTerminal& ATerm, const std::string& APath, const std::string& AHeading,
                     const std::function<void(const std::string&)>& AShowText) {
  if (!FileExists(APath)) return false;
  std::string text;
  {
    TDirLock lock(DirectoryOf(APath));
    if (!FileExists(APath)) return false;
    text = ReadFileBytes(APath);
  }
  ATerm.WriteLn();
  ATerm.WriteLn(AHeading);
  AShowText(text);
  ATerm.WriteLn("|07");
  ATerm.Flush();
  if (ATerm.Carrier()) TakeOutShown(APath, text);  // else it is shown at the next login
  return true;
}
