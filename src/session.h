// The session every run mode shares: run mode, configuration, path helpers
// and the display of screen files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config.h"

enum TVrkRunMode { rmGame = 0, rmMaint = 1, rmUtil = 2, rmInfo = 3, rmUpVrk = 4 };

class TVarkandSession {
 public:
  TVarkandSession() = default;

  // The command line as received (argument 0 is the program's own path).
  void SetCommandLine(std::vector<std::string> args);
  const std::vector<std::string>& CommandLine() const { return FArgs; }

  void Startup();
  void Shutdown();
  void DetectRunMode();
  std::string FindConfigFile() const;

  TVarkandConfig& Config() { return FConfig; }
  const TVarkandConfig& Config() const { return FConfig; }
  TVrkRunMode RunMode() const { return FRunMode; }
  const std::string& ConfigPath() const { return FConfigPath; }

  std::string NormalizeDir(const std::string& APath) const;
  std::string ResourcePath(const std::string& AName) const;
  std::string PlayerPath(const std::string& AName) const;
  std::string LogsPath(const std::string& AName) const;
  std::string MessagesPath(const std::string& AName) const;
  std::string MailPath(const std::string& AName) const;

  void DisplayVrkFile(const std::string& AName, bool APause) const;
  void DisplayVrkFilePaged(const std::string& AName, int32_t APageSize) const;
  void PressAnyKey() const;

  // Puts the session back to its state before start-up (tests).
  void Reset();

 private:
  void StartDoorKit();
  std::string FindScreenFile(const std::string& AName) const;

  TVarkandConfig FConfig;
  TVrkRunMode FRunMode = rmGame;
  std::string FConfigPath;
  std::vector<std::string> FArgs;
  bool FDoorStarted = false;
};

extern TVarkandSession Session;

// A directory as the prefix of the names in it: "/" appended, and an empty
// directory read as the current one ("./"), never as the file system's root.
std::string DirectoryPrefix(const std::string& ADir);
// A configured directory (volume prefix dropped, "\" read as "/") as a prefix.
std::string NormalisePath(const std::string& APath);
std::string JoinPath(const std::string& ADir, const std::string& AName);
// Throws EVrkConfigError naming the keys when PATH.1, PATH.2, PATH.3 and
// PATH.5 do not name four different directories.
void CheckDistinctDirectories(const TVarkandConfig& AConfig);
std::string PlatformName();
// A player's name as a file name: every "/" and "\" becomes "_".
std::string SafeFileName(const std::string& AName);
void VarkandLocalLogin();
