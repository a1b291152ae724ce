/*
 * Checks the game's directories, screens and shared files as the user running the check, adding
 * each finding to the report. CheckDirectories runs every entry of kGameDirs through
 * CheckOneDirectory, which hands an absent directory to CheckMissingDirectory. CheckScreens looks
 * for each screen with and without ".ans". CheckSharedFiles checks the named files, gathers the
 * absent ones into one warning, then surveys the player, feed and mail directories with
 * TFileSurvey, which condenses a directory into at most one line for each kind of problem. Every
 * path comes from Session, so the configuration must be loaded first.
 */
#include "check/setup_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_info.h"
#include "platform/files.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/session.h"

namespace {

// The screens a call shows; a missing one of these leaves the caller without
// the game's front page or its menu.
const std::vector<std::string> kRequiredScreens = {kIntroScreen, kMenuScreen};

// One directory the check expects: its key, the word used in its report lines, and whether a
// missing one is only a warning.
struct TGameDir {
  TVrkDir Key;
  const char* What;
  bool CreatedByCall;  // a call makes it when it is missing
};

// Only feeds and mail are made by a call; a missing players, data or screens directory is an
// error.
const std::vector<TGameDir> kGameDirs = {
    {TVrkDir::Players, "players", false},
    {TVrkDir::Data, "data", false},
    {TVrkDir::Messages, "feeds", true},
    {TVrkDir::Mail, "mail", true},
    {TVrkDir::Screens, "screens", false},
};

// A path as the sysop should read it: absolute, wherever the check ran.
std::string Shown(const std::string& APath) {
  return AbsolutePath(APath);
}

// The key is shown as "PATH." followed by the enumerator's numeric value, not a word.
std::string KeyText(TVrkDir AKey) {
  return "PATH." + std::to_string(static_cast<int>(AKey));
}

// Whether this user can read the file: opened, as a caller's process would.
std::string ReadProblem(const std::string& APath) {
  // An empty result means readable; otherwise it is the text for errno as the failed read left it.
  return ReadableSize(APath) ? std::string() : SystemErrorText(errno);
}

// A directory no call creates is an error when missing. One a call creates is a warning when this
// user could create it, meaning it can write and search the parent, and an error otherwise.
void CheckMissingDirectory(TCheckReport& AReport, const TGameDir& ADir, const std::string& APath) {
  const std::string line = KeyText(ADir.Key) + " " + ADir.What + " directory " + APath;
  if (!ADir.CreatedByCall) {
    AReport.Fail(line + ": does not exist; create it");
    return;
  }
  // Trailing slashes go first, so "/bbs/feeds/" becomes "/bbs/feeds" and DirectoryOf takes the
  // parent of the last component; an empty parent means the current directory.
  std::string parent = APath;  // absolute: see Shown
  while (!parent.empty() && parent.back() == '/') parent.pop_back();
  parent = DirectoryOf(parent);
  if (parent.empty()) parent = "./";
  if (MayAccess(parent, W_OK | X_OK)) {
    AReport.Warn(line + ": does not exist yet; the first call that needs it creates it");
  } else {
    AReport.Fail(line + ": does not exist, and this user cannot create it in " + parent);
  }
}

// Steps in order, stopping at the first finding: absent, some other problem, no access, not
// group-writable. Screens need only read and search. The other directories need write too, and
// only they are checked for the group's write bit.
void CheckOneDirectory(TCheckReport& AReport, const TGameDir& ADir) {
  const std::string path = Shown(Session.Dir(ADir.Key));
  const std::string problem = DirectoryProblem(path);
  const std::string line = KeyText(ADir.Key) + " " + ADir.What + " directory " + path;
  // The match is on the exact text DirectoryProblem gives; any other wording would be reported as
  // a plain failure.
  if (problem == "does not exist") return CheckMissingDirectory(AReport, ADir, path);
  if (!problem.empty()) return AReport.Fail(line + ": " + problem);
  const bool screens = ADir.Key == TVrkDir::Screens;
  const int wanted = screens ? (R_OK | X_OK) : (R_OK | W_OK | X_OK);
  if (!MayAccess(path, wanted)) {
    return AReport.Fail(line + ": this user cannot " + (screens ? "read" : "write") + " it (" +
                        SystemErrorText(errno) + ")");
  }
  // Screens get no info, so the group check is skipped for them; a failed InfoOf skips it too.
  const std::optional<TFileInfo> info = screens ? std::nullopt : InfoOf(path);
  if (info && !GroupCanWrite(*info)) {
    return AReport.Warn(line + ": other members of its group cannot write it");
  }
  AReport.Ok(line + (screens ? ": readable" : ": writable"));
}

// Each file of a directory whose files nodes share: readable by this user,
// writable by the group. One line for the directory, naming a few files.
class TFileSurvey {
 public:
  // Anything InfoOf cannot examine, or that is not a regular file, is left out of the count, so
  // subdirectories are not counted.
  void Add(const std::string& AName, const std::string& APath) {
    const std::optional<TFileInfo> info = InfoOf(APath);
    if (!info || info->Kind != TFileKind::Regular) return;
    ++FFiles;
    if (!ReadProblem(APath).empty()) Note(FUnreadable, AName);
    if (!GroupCanWrite(*info)) Note(FNotGroupWritable, AName);
  }
  // Unreadable files are an error and files the group cannot write are a warning; both lines may
  // appear. The ok line appears only when neither was found, and an empty directory gives "0
  // files, all readable".
  void Report(TCheckReport& AReport, const std::string& AWhat) const {
    if (FUnreadable.Count > 0) {
      AReport.Fail(AWhat + ": this user cannot read " + FUnreadable.Text());
    }
    if (FNotGroupWritable.Count > 0) {
      AReport.Warn(AWhat + ": other members of the group cannot write " + FNotGroupWritable.Text());
    }
    if (FUnreadable.Count == 0 && FNotGroupWritable.Count == 0) {
      AReport.Ok(AWhat + ": " + std::to_string(FFiles) + " file" + (FFiles == 1 ? "" : "s") +
                 ", all readable");
    }
  }

 private:
  // Counts every noted file but keeps only the first kShownNames names; with 7 noted, Text gives
  // "7 files (a, b, c, d, e, ...)".
  struct TNames {
    int Count = 0;
    std::string Shown;
    std::string Text() const {
      return std::to_string(Count) + " file" + (Count == 1 ? "" : "s") + " (" + Shown +
             (Count > kShownNames ? ", ..." : "") + ")";
    }
  };
  static constexpr int kShownNames = 5;
  // The count rises before the test, so the sixth and later names are counted but not added.
  static void Note(TNames& ANames, const std::string& AName) {
    if (++ANames.Count > kShownNames) return;
    if (!ANames.Shown.empty()) ANames.Shown += ", ";
    ANames.Shown += AName;
  }
  int FFiles = 0;
  TNames FUnreadable;
  TNames FNotGroupWritable;
};

void SurveyDirectory(TCheckReport& AReport, TVrkDir AKey, const std::string& AWhat) {
  const std::string dir = Shown(Session.Dir(AKey));
  // A missing directory was already reported by CheckDirectories, so it is skipped silently here.
  if (!DirectoryExists(dir)) return;
  std::vector<std::string> names;
  if (!ListNames(dir, names)) {
    return AReport.Fail(AWhat + ": cannot list " + dir + " (" + SystemErrorText(errno) + ")");
  }
  TFileSurvey survey;
  for (const std::string& name : names) {
    if (name.front() == '.') continue;  // a save's hidden file, a lock
    survey.Add(name, JoinPath(dir, name));
  }
  survey.Report(AReport, AWhat);
}

// The ".ans" name is tried before the bare name. A missing or unreadable required screen is an
// error; an optional one is a warning.
void CheckScreen(TCheckReport& AReport, const std::string& AName, bool ARequired) {
  std::string path = Session.ResourcePath(AName + ".ans");
  if (!FileExists(path)) path = Session.ResourcePath(AName);
  if (!FileExists(path)) {
    const std::string line =
        "screen " + AName + ": missing from " + Shown(Session.Dir(TVrkDir::Screens));
    return ARequired ? AReport.Fail(line) : AReport.Warn(line + " (its help page shows nothing)");
  }
  if (const std::string problem = ReadProblem(path); !problem.empty()) {
    const std::string line = "screen " + Shown(path) + ": cannot be read (" + problem + ")";
    return ARequired ? AReport.Fail(line) : AReport.Warn(line);
  }
  AReport.Ok("screen " + Shown(path));
}

// The named files plus four top-ten files, the prefix followed by 1 to 4.
std::vector<std::string> SharedFileNames() {
  std::vector<std::string> names = {kRosterFile,   kNewsFile,      kDeathsFile,  kWallFile,
                                    kMailLogFile,  kGambleLogFile, kCrowningsFile,
                                    kEmperorsFile, kCallLogFile,   kErrorLogFile};
  for (int board = 1; board <= 4; ++board) names.push_back(kTopTenFilePrefix + std::to_string(board));
  return names;
}

// Stops at the first finding, so each file gets one line: not a regular file or unreadable is an
// error; not writable by this user, or by its group, is a warning.
void CheckExistingSharedFile(TCheckReport& AReport, const std::string& APath,
                             const TFileInfo& AInfo) {
  if (AInfo.Kind != TFileKind::Regular) return AReport.Fail(APath + ": not a file");
  if (const std::string problem = ReadProblem(APath); !problem.empty()) {
    return AReport.Fail(APath + ": this user cannot read it (" + problem + ")");
  }
  if (!MayAccess(APath, W_OK)) {
    return AReport.Warn(APath + ": this user cannot write it; lines added to it are lost");
  }
  if (!GroupCanWrite(AInfo)) {
    return AReport.Warn(APath + ": other members of the group cannot write it");
  }
  AReport.Ok(APath + ": readable");
}

// False when there is no such file yet.
bool CheckSharedFile(TCheckReport& AReport, const std::string& AName) {
  const std::string path = Shown(Session.LogsPath(AName));
  const std::optional<TFileInfo> info = InfoOf(path);
  // ENOENT means the file is not there yet; false lets the caller list it in the single "not yet
  // created" warning. Any other failure is an error, and the file counts as checked.
  if (!info) {
    if (errno == ENOENT) return false;
    AReport.Fail(path + ": cannot be examined (" + SystemErrorText(errno) + ")");
    return true;
  }
  CheckExistingSharedFile(AReport, path, *info);
  return true;
}

}  // namespace

bool GroupCanWrite(const TFileInfo& AInfo) {
  // Tests only the group-write bit of the mode; the owner's and others' bits do not matter.
  return (AInfo.Mode & S_IWGRP) != 0;
}

void CheckRunningUser(TCheckReport& AReport) {
  // Only an effective uid of 0 gives the warning; the checks still run, because it is not an
  // error.
  if (::geteuid() != 0) return;
  AReport.Warn(
      "running as root: the check means something only as the user the doors run as "
      "(runuser -u bbs -- varkand -check)");
}

void CheckDirectories(TCheckReport& AReport) {
  for (const TGameDir& dir : kGameDirs) CheckOneDirectory(AReport, dir);
  // Any EVrkConfigError from this becomes one error line; the per-directory lines above were
  // already reported.
  try {
    CheckDistinctDirectories(Session.Config(), DirectoryOf(Session.ConfigPath()));
  } catch (const EVrkConfigError& e) {
    AReport.Fail(e.what());
  }
}

void CheckScreens(TCheckReport& AReport) {
  for (const std::string& name : kRequiredScreens) CheckScreen(AReport, name, true);
  CheckScreen(AReport, kHelpScreen, false);
  // Help pages 1 to 9 come from the prefix followed by the digit; all of them are optional.
  for (char page = '1'; page <= '9'; ++page) {
    CheckScreen(AReport, std::string(kHelpPagePrefix) + page, false);
  }
}

void CheckSharedFiles(TCheckReport& AReport) {
  // Without the data directory nothing here is checked; CheckDirectories has already reported it.
  if (!DirectoryExists(Session.DataDir())) return;
  std::string notYet;
  for (const std::string& name : SharedFileNames()) {
    if (CheckSharedFile(AReport, name)) continue;
    notYet += (notYet.empty() ? "" : ", ") + name;
  }
  if (!notYet.empty()) {
    AReport.Warn("not yet created in " + Shown(Session.DataDir()) + " (the game creates them): " + notYet);
  }
  SurveyDirectory(AReport, TVrkDir::Players, "player files");
  SurveyDirectory(AReport, TVrkDir::Messages, "feeds");
  SurveyDirectory(AReport, TVrkDir::Mail, "mailboxes");
}
