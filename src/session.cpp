/*
 * Holds the process-wide session: Startup seeds chance, reads the run mode from the command line,
 * finds and loads the configuration, points the error log into the PATH.2 directory, starts the
 * door kit for a game and then checks that PATH.1, PATH.2, PATH.3 and PATH.5 differ.
 * SetCommandLine has to come first, since the run mode and the search beside the program read
 * FArgs. The path helpers join names to configured PATH entries turned into prefixes ending in
 * "/". The display methods show screen files through the door kit, preferring the RAM copy when
 * RAM is 1.
 */
#include "session.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "doorkit/door.h"
#include "doorkit/stringutils.h"
#include "platform/files.h"
#include "platform/random.h"

TVarkandSession Session;

namespace {

const char* const kNotFoundMessage =
    "Vrk.Config not found. Set VARKAND_CONFIG=/path/to/Vrk.Config, or place Vrk.Config in the "
    "current directory or next to the executable.";

// The characters the local login's name prompt accepts: ASCII letters and a space.
const char* const kLetters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM ";

const char* const kMorePrompt =
    "|0E-- More -- |07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: ";

}  // namespace

void TVarkandSession::SetCommandLine(std::vector<std::string> args) {
  FArgs = std::move(args);
}

void TVarkandSession::DetectRunMode() {
  // Reset first so a second call keeps no earlier mode; later flags override earlier ones, so
  // "-maint -util" gives rmUtil. Argument 0 is skipped.
  FRunMode = rmGame;
  for (size_t i = 1; i < FArgs.size(); ++i) {
    std::string arg = LowerCase(FArgs[i]);
    if (arg == "-maint" || arg == "--maint") FRunMode = rmMaint;
    if (arg == "-util" || arg == "--util") FRunMode = rmUtil;
    if (arg == "-info" || arg == "--info") FRunMode = rmInfo;
    if (arg == "-upvrk" || arg == "--upvrk") FRunMode = rmUpVrk;
  }
}

std::string TVarkandSession::FindConfigFile() const {
  std::vector<std::string> candidates;
  // An empty VARKAND_CONFIG counts as unset; a set one naming no file is passed over and the
  // search goes on.
  if (const char* env = std::getenv("VARKAND_CONFIG"); env && *env) candidates.push_back(env);
  candidates.push_back("Vrk.Config");
  candidates.push_back("varkand.cfg");
  // With no argument 0 the program directory is empty, and JoinPath turns it into "./", repeating
  // the current-directory candidates.
  std::string programDir = FArgs.empty() ? std::string() : DirectoryOf(FArgs[0]);
  candidates.push_back(JoinPath(programDir, "Vrk.Config"));
  candidates.push_back(JoinPath(programDir, "varkand.cfg"));
  for (const auto& candidate : candidates) {
    if (FileExists(candidate)) return candidate;
  }
  return std::string();
}

void TVarkandSession::Startup() {
  Randomize();
  DetectRunMode();
  FConfigPath = FindConfigFile();
  if (FConfigPath.empty()) throw EVrkConfigError(kNotFoundMessage);
  FConfig.LoadFromFile(FConfigPath);
  if (!FConfig.Loaded()) {
    throw EVrkConfigError("Vrk.Config at " + FConfigPath +
                          " loaded but BOOM marker is missing/zero. This usually means the file "
                          "is incomplete or corrupt.");
  }
  // Set only after loading, since LogsPath reads PATH.2 from the configuration.
  SetErrorLogPath(LogsPath("VRK.ERROR"));
  // Only a game run starts the door kit; Shutdown checks FDoorStarted before closing it.
  if (FRunMode == rmGame) StartDoorKit();
  // Checked once the door kit runs, so that in a game the caller sees the report.
  if (FRunMode != rmInfo && FRunMode != rmUpVrk) CheckDistinctDirectories(FConfig);
}

void TVarkandSession::StartDoorKit() {
  DoorOnLocalLogin = VarkandLocalLogin;
  DoorSetCommandLine(FArgs);
  // Flagged before DoorStartup, so Shutdown still calls DoorShutdown if DoorStartup throws.
  FDoorStarted = true;
  DoorStartup();
  DoorSession.PipeWrite = true;
  DoorSession.GravWrite = false;
  DoorProgramNameAndVersion = "Varkand v0.13.0";
}

void TVarkandSession::Shutdown() {
  if (FRunMode == rmGame && FDoorStarted) DoorShutdown();
}

void TVarkandSession::Reset() {
  // FArgs are kept; only start-up state and the error log path are cleared.
  FConfig = TVarkandConfig();
  FRunMode = rmGame;
  FConfigPath.clear();
  FDoorStarted = false;
  SetErrorLogPath("");
}

std::string DirectoryPrefix(const std::string& ADir) {
  // Empty gives "./", so a joined name stays relative instead of landing in "/"; "data" gives
  // "data/", and "data/" is unchanged.
  if (ADir.empty()) return "./";
  if (ADir.back() == '/') return ADir;
  return ADir + "/";
}

std::string NormalisePath(const std::string& APath) {
  std::string s = APath;
  auto colon = s.find(':');
  // A colon at index 2 or later drops everything up to it: "SYS:vrk\data" becomes "vrk/data/",
  // while "C:\vrk" (colon at 1) becomes "C:/vrk/".
  if (colon != std::string::npos && colon >= 2) s.erase(0, colon + 1);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return DirectoryPrefix(s);
}

std::string JoinPath(const std::string& ADir, const std::string& AName) {
  return DirectoryPrefix(ADir) + AName;
}

namespace {

// The directories whose files are named after players or are shared by all;
// a file of one must never be taken for a file of another.
const std::vector<int> kSeparateDirs{1, 2, 3, 5};

// A directory is recognised by device and inode when it exists, else by its resolved path text.
struct TDirIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Resolved;  // absolute, normalised, symbolic links of its existing part followed
};

TDirIdentity IdentifyDirectory(const std::string& AConfigured) {
  namespace fs = std::filesystem;
  TDirIdentity id;
  const std::string dir = NormalisePath(AConfigured);
  struct stat st {};
  // A failing stat leaves Exists false, and SameDirectory then compares Resolved.
  if (::stat(dir.c_str(), &st) == 0) {
    id.Exists = true;
    id.Device = st.st_dev;
    id.Inode = st.st_ino;
  }
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec).lexically_normal();
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  // The canonical form is used unless it failed; trimming the trailing slashes keeps a lone "/" so
  // "/srv/vrk/" and "/srv/vrk" match.
  id.Resolved = (ec ? absolute : resolved).string();
  while (id.Resolved.size() > 1 && id.Resolved.back() == '/') id.Resolved.pop_back();
  return id;
}

bool SameDirectory(const TDirIdentity& A, const TDirIdentity& B) {
  // Device and inode catch two spellings of one directory, such as through a symbolic link, but
  // only when both exist.
  if (A.Exists && B.Exists) return A.Device == B.Device && A.Inode == B.Inode;
  return A.Resolved == B.Resolved;
}

// "A", "A and B", "A, B and C".
std::string ListOfKeys(const std::vector<int>& AIndices) {
  std::string text;
  for (size_t i = 0; i < AIndices.size(); ++i) {
    // " and " before the last key, ", " before the others: {1, 2, 5} gives "PATH.1, PATH.2 and
    // PATH.5".
    if (i > 0) text += i + 1 == AIndices.size() ? " and " : ", ";
    text += "PATH." + std::to_string(AIndices[i]);
  }
  return text;
}

}  // namespace

void CheckDistinctDirectories(const TVarkandConfig& AConfig) {
  const std::vector<int>& keys = kSeparateDirs;
  std::vector<TDirIdentity> ids;
  for (int key : keys) ids.push_back(IdentifyDirectory(AConfig.Path[key]));
  // Each directory joins at most one group, so three keys naming one directory make one clash
  // entry, not three.
  std::vector<bool> grouped(keys.size(), false);
  std::string clashes;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (grouped[i]) continue;
    std::vector<int> group{keys[i]};
    for (size_t j = i + 1; j < keys.size(); ++j) {
      if (grouped[j] || !SameDirectory(ids[i], ids[j])) continue;
      grouped[j] = true;
      group.push_back(keys[j]);
    }
    if (group.size() < 2) continue;
    if (!clashes.empty()) clashes += "; ";
    // The message shows the first key's directory as normalised text, not the resolved path.
    clashes += ListOfKeys(group) + " name the same directory (" +
               NormalisePath(AConfig.Path[keys[i]]) + ")";
  }
  if (clashes.empty()) return;
  // PATH.2 and PATH.3 both "data" gives "PATH.2 and PATH.3 name the same directory (data/); give
  // each of PATH.1, PATH.2, PATH.3 and PATH.5 its own directory".
  throw EVrkConfigError(clashes + "; give each of " + ListOfKeys(keys) + " its own directory");
}

std::string PlatformName() {
  return "Linux";
}

std::string SafeFileName(const std::string& AName) {
  std::string s = AName;
  for (char& c : s) {
    // A name such as "a/b" becomes "a_b", so it cannot point into a subdirectory.
    if (c == '/' || c == '\\') c = '_';
  }
  return s;
}

std::string TVarkandSession::NormalizeDir(const std::string& APath) const {
  return NormalisePath(APath);
}

std::string TVarkandSession::ResourcePath(const std::string& AName) const {
  // The RAM copy is tried only when RAM is 1, PATH.7 is set and the file is there; otherwise
  // PATH.6 is used.
  if (FConfig.RAM == 1 && !FConfig.Path[7].empty()) {
    std::string ram = JoinPath(NormalisePath(FConfig.Path[7]), AName);
    if (FileExists(ram)) return ram;
  }
  return JoinPath(NormalisePath(FConfig.Path[6]), AName);
}

std::string TVarkandSession::PlayerPath(const std::string& AName) const {
  return JoinPath(NormalisePath(FConfig.Path[1]), AName);
}

std::string TVarkandSession::LogsPath(const std::string& AName) const {
  return JoinPath(NormalisePath(FConfig.Path[2]), AName);
}

std::string TVarkandSession::MessagesPath(const std::string& AName) const {
  return JoinPath(NormalisePath(FConfig.Path[3]), SafeFileName(AName));
}

std::string TVarkandSession::MailPath(const std::string& AName) const {
  return JoinPath(NormalisePath(FConfig.Path[5]), SafeFileName(AName));
}

std::string TVarkandSession::FindScreenFile(const std::string& AName) const {
  // The ".ans" form wins; when neither exists the bare name's path is returned, and callers test
  // it again.
  std::string candidate = ResourcePath(AName + ".ans");
  if (!FileExists(candidate)) candidate = ResourcePath(AName);
  return candidate;
}

void TVarkandSession::DisplayVrkFile(const std::string& AName, bool APause) const {
  std::string candidate = FindScreenFile(AName);
  if (FileExists(candidate)) {
    DoorDisplayFile(candidate);
  } else {
    DoorWriteLn("|0C[missing file: " + AName + "]|07");
  }
  // The pause comes even when the file was missing.
  if (APause) PressAnyKey();
}

void TVarkandSession::DisplayVrkFilePaged(const std::string& AName, int32_t APageSize) const {
  std::string candidate = FindScreenFile(AName);
  if (!FileExists(candidate)) {
    DoorWriteLn("|0C[missing file: " + AName + "]|07");
    return;
  }
  if (APageSize < 4) APageSize = 4;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(ReadFileBytes(candidate));
  } catch (const EFileError& e) {
    DoorWriteLn(std::string("|0C[read error: ") + e.what() + "]|07");
    return;
  }
  int32_t lineCount = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    DoorWriteLn(lines[i]);
    ++lineCount;
    // No prompt after the last line, so a file of exactly one page ends without asking.
    if (lineCount >= APageSize && i + 1 < lines.size()) {
      DoorWrite(kMorePrompt);
      char key = UpperCase(std::string(1, DoorReadKey()))[0];
      // Sixty spaces between carriage returns blank out the prompt so the next line starts clean.
      DoorWrite("\r" + std::string(60, ' ') + "\r");
      if (key == 'Q') return;
      lineCount = 0;
    }
  }
}

void TVarkandSession::PressAnyKey() const {
  DoorWrite("|0E(|0FPress any key|0E)|07 ");
  DoorReadKey();
  DoorWriteLn("");
}

void VarkandLocalLogin() {
  DoorTextAttr(7);
  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn(" |1F LOCAL LOGIN - FOR NODE " + std::to_string(DoorDropInfo.Node) + "|07");
  DoorWriteLn();
  DoorWriteLn(" |09Press Enter at the prompt to log in as SYSOP.|07");
  DoorWriteLn();
  DoorWrite(" |0AName or handle |0F:|07 ");
  std::string name = TrimSpaces(DoorInput("", kLetters, 0, 40, 40, 31));
  // An empty or all-blank name logs in as SYSOP, and both the real name and the alias take it.
  if (name.empty()) name = "SYSOP";
  DoorDropInfo.RealName = name;
  DoorDropInfo.Alias = name;
}
