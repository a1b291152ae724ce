/*
 * Reads WEBDIR from the configuration, resolves it like the game's other directories and checks
 * it. PrepareWebDirectory creates the directory when only its parent exists and reports any other
 * problem as a configuration error.
 */
#include "web/web_settings.h"

#include "platform/file_ops.h"
#include "platform/text.h"
#include "rules/session.h"

namespace {

// Keeps a lone "/" so the root is not reduced to an empty string.
std::string WithoutTrailingSlash(const std::string& ADir) {
  std::string dir = ADir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string ParentOf(const std::string& ADir) {
  const std::string parent = DirectoryOf(WithoutTrailingSlash(ADir));
  // A directory without a parent part is taken as relative to the current directory.
  return parent.empty() ? "./" : parent;
}

EVrkConfigError WebDirError(const std::string& ADir, const std::string& AProblem) {
  return EVrkConfigError(std::string(kWebDirKey) + " " + ADir + ": " + AProblem,
                         std::string(kWebDirKey) + " cannot be used");
}

}  // namespace

std::string WebDirectoryOf(const TVarkandConfig& AConfig, const std::string& AConfigDir) {
  const std::string value = TrimSpaces(AConfig.GetExtra(kWebDirKey));
  if (value.empty()) return "";
  return ConfiguredDirectory(value, AConfigDir);
}

std::string WebDirectoryProblem(const std::string& ADir) {
  const std::string problem = DirectoryProblem(ADir);
  // Only the exact "does not exist" answer leads on to checking the parent; any other problem, or
  // "", is returned as is.
  if (problem != "does not exist") return problem;
  const std::string parentProblem = DirectoryProblem(ParentOf(ADir));
  if (parentProblem.empty()) return "";
  return "does not exist, and its parent " + ParentOf(ADir) + " " + parentProblem;
}

void PrepareWebDirectory(const std::string& ADir) {
  const std::string problem = WebDirectoryProblem(ADir);
  if (!problem.empty()) throw WebDirError(ADir, problem);
  // An existing directory is left untouched.
  if (DirectoryExists(ADir)) return;
  try {
    EnsureDirectory(WithoutTrailingSlash(ADir));
  } catch (const EFileError& e) {
    // A creation failure is rethrown as a configuration error that names the key and keeps the
    // file error's reason.
    throw WebDirError(ADir, "cannot be created (" + e.Reason() + ")");
  }
}
