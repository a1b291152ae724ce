// The session every run mode shares: the command line, the run mode, the
// configuration and the directories it names.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "rules/config.h"

enum TVrkRunMode { rmGame = 0, rmMaint = 1, rmUtil = 2, rmInfo = 3, rmUpVrk = 4 };

// The configured directories, by their PATH.n key.
enum class TVrkDir : int {
  Players = 1,
  Data = 2,
  Messages = 3,
  Mail = 5,
  Screens = 6,
  RamScreens = 7,
};

// The four directories of a game's lasting state, each with its trailing "/".
struct TGameDirs {
  std::string Players, Data, Messages, Mail;
};

class TVarkandSession {
 public:
  TVarkandSession() = default;

  // The command line as received (argument 0 is the program's own path).
  void SetCommandLine(std::vector<std::string> args);
  const std::vector<std::string>& CommandLine() const { return FArgs; }

  // Seeds chance, finds the run mode and loads the configuration. A game
  // then starts its door (AStartDoor) before the directories are checked, so
  // that the caller sees a report. Throws EVrkConfigError.
  void Startup(const std::function<void()>& AStartDoor = {});
  void DetectRunMode();
  std::string FindConfigFile() const;

  TVarkandConfig& Config() { return FConfig; }
  const TVarkandConfig& Config() const { return FConfig; }
  TVrkRunMode RunMode() const { return FRunMode; }
  const std::string& ConfigPath() const { return FConfigPath; }

  // A configured directory with its trailing "/" (see NormalisePath).
  std::string Dir(TVrkDir ADir) const;
  std::string PlayersDir() const { return Dir(TVrkDir::Players); }
  std::string DataDir() const { return Dir(TVrkDir::Data); }
  std::string MessagesDir() const { return Dir(TVrkDir::Messages); }
  std::string MailDir() const { return Dir(TVrkDir::Mail); }
  TGameDirs GameDirs() const { return {PlayersDir(), DataDir(), MessagesDir(), MailDir()}; }

  // A screen file: the RAM copy when RAM=1 and it exists, else the screens directory's.
  std::string ResourcePath(const std::string& AName) const;
  std::string LogsPath(const std::string& AName) const;
  std::string MessagesPath(const std::string& AName) const;
  std::string MailPath(const std::string& AName) const;

  // Puts the session back to its state before start-up (tests).
  void Reset();

 private:
  TVarkandConfig FConfig;
  TVrkRunMode FRunMode = rmGame;
  std::string FConfigPath;
  std::vector<std::string> FArgs;
};

extern TVarkandSession Session;

// Throws EVrkConfigError naming the keys when the players, data, messages
// and mail directories are not four different directories.
void CheckDistinctDirectories(const TVarkandConfig& AConfig);
std::string PlatformName();
