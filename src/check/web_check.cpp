/*
 * Reports on the configured web directory. No key set is fine, a problem WebDirectoryProblem names
 * is an error, an absent directory is fine because the nightly run creates it, and an existing one
 * must be writable and searchable by this user.
 */
#include "check/web_check.h"

#include <unistd.h>

#include <cerrno>

#include "platform/file_info.h"
#include "platform/file_ops.h"
#include "rules/session.h"
#include "web/web_settings.h"

void CheckWebDirectory(TCheckReport& AReport) {
  const std::string dir = WebDirectoryOf(Session.Config(), DirectoryOf(Session.ConfigPath()));
  if (dir.empty()) return AReport.Ok(std::string("web pages: none (") + kWebDirKey + " not set)");
  const std::string line = std::string(kWebDirKey) + " " + dir;
  const std::string problem = WebDirectoryProblem(dir);
  if (!problem.empty()) return AReport.Fail(line + ": " + problem);
  if (!DirectoryExists(dir)) return AReport.Ok(line + ": does not exist yet; the nightly run creates it");
  if (!MayAccess(dir, W_OK | X_OK)) {
    return AReport.Fail(line + ": this user cannot write it (" + SystemErrorText(errno) + ")");
  }
  AReport.Ok(line + ": writable");
}
