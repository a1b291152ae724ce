/*
 * Holds the process-wide session: picks the run mode from the arguments, finds and loads the
 * configuration file, and resolves configured directories against that file's directory. Startup
 * does this in a fixed order: seed randomness, detect the mode, load the configuration, then, only
 * for modes that touch game files, set the error log, run the start door in game mode, check that
 * the players, data, messages and mail directories are distinct, and require the players and data
 * directories. Dir and the path helpers read FConfigPath, so they give configured paths only after
 * LoadConfiguration.
 */
#include "rules/session.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"
#include "rules/names.h"

TVarkandSession Session;

namespace {

const char* const kNotFoundMessage =
    "Vrk.Config not found. Set VARKAND_CONFIG=/path/to/Vrk.Config, or place Vrk.Config in the "
    "current directory or next to the executable.";

}  // namespace

void TVarkandSession::SetCommandLine(std::vector<std::string> args) {
  FArgs = std::move(args);
}

// The program name at index 0 is skipped, case is ignored and unknown arguments leave the mode
// alone; each match overwrites, so "--maint -UTIL" ends as rmUtil.
TVrkRunMode RunModeOf(const std::vector<std::string>& AArgs) {
  TVrkRunMode mode = rmGame;
  for (size_t i = 1; i < AArgs.size(); ++i) {
    std::string arg = LowerCase(AArgs[i]);
    if (arg == "-maint" || arg == "--maint") mode = rmMaint;
    if (arg == "-util" || arg == "--util") mode = rmUtil;
    if (arg == "-info" || arg == "--info") mode = rmInfo;
    if (arg == "-upvrk" || arg == "--upvrk") mode = rmUpVrk;
    if (arg == "-check" || arg == "--check") mode = rmCheck;
    if (arg == "-league" || arg == "--league") mode = rmLeague;
  }
  return mode;
}

void TVarkandSession::DetectRunMode() {
  FRunMode = RunModeOf(FArgs);
}

std::string TVarkandSession::FindConfigFile() const {
  // A sysop who names the file means that file: never a game found elsewhere.
  if (const char* env = std::getenv(kConfigEnvVar); env && *env) {
    if (FileExists(env)) return env;
    // A set but unusable variable is an error, with no fallback to the search below; the message
    // says whether it names a directory or nothing.
    throw EVrkConfigError(std::string(kConfigEnvVar) + "=" + env + " names " +
                          (DirectoryExists(env) ? "a directory" : "no file") +
                          "; set it to the game's Vrk.Config",
                          std::string(kConfigEnvVar) + " names no configuration file");
  }
  // Searched in order: both file names as given (relative to the current directory), then both
  // beside the program's directory taken from the first argument; an empty result means none
  // exists.
  std::vector<std::string> candidates;
  candidates.push_back(kConfigFile);
  candidates.push_back(kConfigFileAlt);
  std::string programDir = FArgs.empty() ? std::string() : DirectoryOf(FArgs[0]);
  candidates.push_back(JoinPath(programDir, kConfigFile));
  candidates.push_back(JoinPath(programDir, kConfigFileAlt));
  for (const auto& candidate : candidates) {
    if (FileExists(candidate)) return candidate;
  }
  return std::string();
}

void TVarkandSession::LoadConfiguration() {
  FConfigPath = FindConfigFile();
  if (FConfigPath.empty()) throw EVrkConfigError(kNotFoundMessage, "no configuration file was found");
  FConfig.LoadFromFile(FConfigPath);
  // A file that exists and is read still fails here when its marker is missing or zero.
  if (!FConfig.Loaded()) {
    throw EVrkConfigError("Vrk.Config at " + FConfigPath +
                          " loaded but BOOM marker is missing/zero. This usually means the file "
                          "is incomplete or corrupt.",
                          "its configuration file has no BOOM marker");
  }
}

void TVarkandSession::Startup(const std::function<void()>& AStartDoor) {
  Randomize();
  DetectRunMode();
  LoadConfiguration();
  // rmInfo, rmUpVrk and rmCheck skip the error log, the start door and every directory check.
  if (FRunMode == rmGame || FRunMode == rmMaint || FRunMode == rmUtil || FRunMode == rmLeague) {
    // The error log lives in the data directory: never write it, nor create
    // anything, before that directory is known to be there.
    if (DirectoryExists(DataDir())) SetErrorLogPath(LogsPath(kErrorLogFile));
    // Runs before the directory checks, so the door starts even when those checks are about to
    // throw.
    if (FRunMode == rmGame && AStartDoor) AStartDoor();
    CheckDistinctDirectories(FConfig, DirectoryOf(FConfigPath));
    RequireDirectory(TVrkDir::Players, "players");
    RequireDirectory(TVrkDir::Data, "data");
  }
}

// An empty problem means the directory is usable; otherwise the message names the key as PATH.
// followed by the enumerator's integer value.
void TVarkandSession::RequireDirectory(TVrkDir ADir, const std::string& AWhat) const {
  const std::string problem = DirectoryProblem(Dir(ADir));
  if (problem.empty()) return;
  throw EVrkConfigError("PATH." + std::to_string(static_cast<int>(ADir)) + " names the " + AWhat +
                        " directory " + Dir(ADir) + ", which " + problem +
                        "; create it or correct the key in " + FConfigPath,
                        "PATH." + std::to_string(static_cast<int>(ADir)) + " (the " + AWhat +
                            " directory) " + problem);
}

// FArgs is kept, so a later DetectRunMode sees the same arguments.
void TVarkandSession::Reset() {
  FConfig = TVarkandConfig();
  FRunMode = rmGame;
  FConfigPath.clear();
  SetErrorLogPath("");
}

namespace {

// The directories whose files are named after players or are shared by all;
// a file of one must never be taken for a file of another.
const std::vector<TVrkDir> kSeparateDirs{TVrkDir::Players, TVrkDir::Data, TVrkDir::Messages,
                                         TVrkDir::Mail};

struct TDirIdentity {
  bool Exists = false;
  uint64_t Device = 0;
  uint64_t Inode = 0;
  std::string Resolved;  // absolute, normalised, symbolic links of its existing part followed
};

// When InfoOf fails, Exists stays false and the device and inode stay zero; trailing slashes are
// trimmed but a lone "/" is kept.
TDirIdentity IdentifyDirectory(const std::string& ADir) {
  TDirIdentity id;
  if (const std::optional<TFileInfo> info = InfoOf(ADir)) {
    id.Exists = true;
    id.Device = info->Device;
    id.Inode = info->Inode;
  }
  id.Resolved = ResolvedPath(ADir);
  while (id.Resolved.size() > 1 && id.Resolved.back() == '/') id.Resolved.pop_back();
  return id;
}

// Device and inode catch the same directory reached through links or other spellings; when either
// is absent, the resolved texts decide, so two missing directories with one path still clash.
bool SameDirectory(const TDirIdentity& A, const TDirIdentity& B) {
  if (A.Exists && B.Exists) return A.Device == B.Device && A.Inode == B.Inode;
  return A.Resolved == B.Resolved;
}

// "A", "A and B", "A, B and C".
std::string ListOfKeys(const std::vector<TVrkDir>& AIndices) {
  std::string text;
  for (size_t i = 0; i < AIndices.size(); ++i) {
    if (i > 0) text += i + 1 == AIndices.size() ? " and " : ", ";
    text += "PATH." + std::to_string(static_cast<int>(AIndices[i]));
  }
  return text;
}

}  // namespace

// Absolute paths, or any path with no base, come back only normalised; a relative one loses a
// leading "./" and is joined to the base directory, e.g. "./players" becomes the base's prefix
// plus "players".
std::string ConfiguredDirectory(const std::string& APath, const std::string& ABaseDir) {
  std::string dir = NormalisePath(APath);
  if (dir.front() == '/' || ABaseDir.empty()) return dir;
  if (dir.starts_with("./")) dir.erase(0, 2);
  return DirectoryPrefix(ABaseDir) + dir;
}

void CheckDistinctDirectories(const TVarkandConfig& AConfig, const std::string& ABaseDir) {
  const std::vector<TVrkDir>& keys = kSeparateDirs;
  std::vector<std::string> dirs;
  std::vector<TDirIdentity> ids;
  for (TVrkDir key : keys) {
    dirs.push_back(ConfiguredDirectory(AConfig.Path[static_cast<int>(key)], ABaseDir));
    ids.push_back(IdentifyDirectory(dirs.back()));
  }
  std::vector<bool> grouped(keys.size(), false);
  std::string clashes;
  std::string keysOnly;  // the same without the paths, for a caller
  // Each key not yet grouped starts a group and collects every later key naming the same directory
  // as it; a key joins one group only, and the message shows the first key's path.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (grouped[i]) continue;
    std::vector<TVrkDir> group{keys[i]};
    for (size_t j = i + 1; j < keys.size(); ++j) {
      if (grouped[j] || !SameDirectory(ids[i], ids[j])) continue;
      grouped[j] = true;
      group.push_back(keys[j]);
    }
    if (group.size() < 2) continue;
    if (!clashes.empty()) clashes += "; ";
    if (!keysOnly.empty()) keysOnly += "; ";
    clashes += ListOfKeys(group) + " name the same directory (" + dirs[i] + ")";
    keysOnly += ListOfKeys(group) + " name the same directory";
  }
  if (clashes.empty()) return;
  throw EVrkConfigError(clashes + "; give each of " + ListOfKeys(keys) + " its own directory",
                        keysOnly);
}

// errno is read right after InfoOf fails, so ENOENT reports a missing path and any other error is
// reported with its text.
std::string DirectoryProblem(const std::string& ADir) {
  const std::optional<TFileInfo> info = InfoOf(ADir);
  if (!info) {
    return errno == ENOENT ? "does not exist" : "cannot be examined (" + SystemErrorText(errno) + ")";
  }
  if (info->Kind != TFileKind::Directory) return "is not a directory";
  return std::string();
}

std::string PlatformName() {
  return "Linux";
}

std::string TVarkandSession::Dir(TVrkDir ADir) const {
  return ConfiguredDirectory(FConfig.Path[static_cast<int>(ADir)], DirectoryOf(FConfigPath));
}

// The RAM copy is used only when it exists; otherwise the Screens path is returned whether or not
// the file is there.
std::string TScreenDirs::Path(const std::string& AName) const {
  if (!Ram.empty()) {
    std::string ram = JoinPath(Ram, AName);
    if (FileExists(ram)) return ram;
  }
  return JoinPath(Screens, AName);
}

TScreenDirs TVarkandSession::ScreenDirs() const {
  // RAM screens need RAM equal to 1 and a non-empty path key; otherwise Ram stays empty and Path
  // never looks there.
  const bool ram = FConfig.RAM == 1 && !FConfig.Path[static_cast<int>(TVrkDir::RamScreens)].empty();
  return {Dir(TVrkDir::Screens), ram ? Dir(TVrkDir::RamScreens) : std::string()};
}

std::string TVarkandSession::ResourcePath(const std::string& AName) const {
  return ScreenDirs().Path(AName);
}

std::string TVarkandSession::LogsPath(const std::string& AName) const {
  return JoinPath(DataDir(), AName);
}

std::string TVarkandSession::MessagesPath(const std::string& AName) const {
  return FeedFileName(MessagesDir(), AName);
}

std::string TVarkandSession::MailPath(const std::string& AName) const {
  return MailboxFileName(MailDir(), AName);
}
