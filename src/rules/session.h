// The session every run mode shares: the command line, the run mode, the
// configuration and the directories it names.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "rules/config.h"

enum TVrkRunMode {
  rmGame = 0,
  rmMaint = 1,
  rmUtil = 2,
  rmInfo = 3,
  rmUpVrk = 4,
  rmCheck = 5,
  rmLeague = 6,
};

// The run mode a command line asks for: the last of "-maint", "-util",
// "-info", "-upvrk", "-check" and "-league" (case-blind, also with "--"),
// else a game.
TVrkRunMode RunModeOf(const std::vector<std::string>& AArgs);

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

// Where a game's screens are: the screens directory, and the RAM copy's
// (empty when RAM=1 is not set or names none), each with its trailing "/".
struct TScreenDirs {
  std::string Screens, Ram;
  // A screen file: the RAM copy when there is one and it exists, else the
  // screens directory's.
  std::string Path(const std::string& AName) const;
};

class TVarkandSession {
 public:
  TVarkandSession() = default;

  // The command line as received (argument 0 is the program's own path).
  void SetCommandLine(std::vector<std::string> args);
  const std::vector<std::string>& CommandLine() const { return FArgs; }

  // Seeds chance, finds the run mode and loads the configuration. A game
  // then starts its door (AStartDoor) before the directories are checked, so
  // that the caller sees a report. The players and data directories must
  // exist: nothing creates them. Throws EVrkConfigError.
  void Startup(const std::function<void()>& AStartDoor = {});
  void DetectRunMode();
  // The configuration file: the one VARKAND_CONFIG names when it is set
  // (throws EVrkConfigError when that is no file), else the first of
  // Vrk.Config and varkand.cfg in the current directory and then beside the
  // program; empty when there is none.
  std::string FindConfigFile() const;
  // Finds and loads the configuration. Throws EVrkConfigError.
  void LoadConfiguration();

  TVarkandConfig& Config() { return FConfig; }
  const TVarkandConfig& Config() const { return FConfig; }
  TVrkRunMode RunMode() const { return FRunMode; }
  const std::string& ConfigPath() const { return FConfigPath; }

  // A configured directory with its trailing "/" (see ConfiguredDirectory).
  std::string Dir(TVrkDir ADir) const;
  std::string PlayersDir() const { return Dir(TVrkDir::Players); }
  std::string DataDir() const { return Dir(TVrkDir::Data); }
  std::string MessagesDir() const { return Dir(TVrkDir::Messages); }
  std::string MailDir() const { return Dir(TVrkDir::Mail); }
  TGameDirs GameDirs() const { return {PlayersDir(), DataDir(), MessagesDir(), MailDir()}; }
  TScreenDirs ScreenDirs() const;

  // A screen file: the RAM copy when RAM=1 and it exists, else the screens directory's.
  std::string ResourcePath(const std::string& AName) const;
  std::string LogsPath(const std::string& AName) const;
  std::string MessagesPath(const std::string& AName) const;
  std::string MailPath(const std::string& AName) const;

  // Throws EVrkConfigError naming the key and the path unless the configured
  // directory exists (AWhat: what it holds, for the message).
  void RequireDirectory(TVrkDir ADir, const std::string& AWhat) const;

  // Puts the session back to its state before start-up (tests).
  void Reset();

 private:
  TVarkandConfig FConfig;
  TVrkRunMode FRunMode = rmGame;
  std::string FConfigPath;
  std::vector<std::string> FArgs;
};

extern TVarkandSession Session;

// A configured directory as the program uses it, with its trailing "/": an
// absolute one as written; a relative one, and an empty one, taken from
// ABaseDir (the configuration file's directory), so the game's files do not
// depend on the directory the BBS starts the door in. With ABaseDir empty a
// relative directory stays relative to the current directory.
std::string ConfiguredDirectory(const std::string& APath, const std::string& ABaseDir);

// Throws EVrkConfigError naming the keys when the players, data, messages
// and mail directories (read as ConfiguredDirectory does) are not four
// different directories.
void CheckDistinctDirectories(const TVarkandConfig& AConfig, const std::string& ABaseDir = "");
// Why a configured directory cannot be used ("does not exist", "is not a
// directory", ...); empty when it is a directory.
std::string DirectoryProblem(const std::string& ADir);
std::string PlatformName();
