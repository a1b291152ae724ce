#include "session.h"

#include <cstdlib>

#include "doorkit/door.h"
#include "doorkit/stringutils.h"
#include "platform/files.h"
#include "platform/random.h"

TVarkandSession Session;

namespace {

const char* const kNotFoundMessage =
    "Vrk.Config not found. Set VARKAND_CONFIG=/path/to/Vrk.Config, or place Vrk.Config in the "
    "current directory or next to the executable.";

const char* const kLetters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM ";

const char* const kMorePrompt =
    "|0E-- More -- |07(|0EQ|07=|0Equit|07, any other key=continue|07)|0E: ";

}  // namespace

void TVarkandSession::SetCommandLine(std::vector<std::string> args) {
  FArgs = std::move(args);
}

void TVarkandSession::DetectRunMode() {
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
  if (const char* env = std::getenv("VARKAND_CONFIG"); env && *env) candidates.push_back(env);
  candidates.push_back("Vrk.Config");
  candidates.push_back("varkand.cfg");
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
  SetErrorLogPath(LogsPath("VRK.ERROR"));
  if (FRunMode != rmGame) return;
  DoorOnLocalLogin = VarkandLocalLogin;
  DoorSetCommandLine(FArgs);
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
  FConfig = TVarkandConfig();
  FRunMode = rmGame;
  FConfigPath.clear();
  FDoorStarted = false;
  SetErrorLogPath("");
}

std::string NormalisePath(const std::string& APath) {
  if (APath.empty()) return std::string();
  std::string s = APath;
  auto colon = s.find(':');
  if (colon != std::string::npos && colon >= 2) s.erase(0, colon + 1);
  // A bare volume name ("DH0:") names no directory of its own: the current one,
  // as an empty path does, never the root of the file system.
  if (s.empty()) return s;
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  if (s.empty() || s.back() != '/') s.push_back('/');
  return s;
}

std::string JoinPath(const std::string& ADir, const std::string& AName) {
  if (ADir.empty()) return AName;
  if (ADir.back() == '/') return ADir + AName;
  return ADir + "/" + AName;
}

std::string PlatformName() {
  return "Linux";
}

std::string SafeFileName(const std::string& AName) {
  std::string s = AName;
  for (char& c : s) {
    if (c == '/' || c == '\\') c = '_';
  }
  return s;
}

std::string TVarkandSession::NormalizeDir(const std::string& APath) const {
  return NormalisePath(APath);
}

std::string TVarkandSession::ResourcePath(const std::string& AName) const {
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
    if (lineCount >= APageSize && i + 1 < lines.size()) {
      DoorWrite(kMorePrompt);
      char key = UpperCase(std::string(1, DoorReadKey()))[0];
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
  if (name.empty()) name = "SYSOP";
  DoorDropInfo.RealName = name;
  DoorDropInfo.Alias = name;
}
