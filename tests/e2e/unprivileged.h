// The door-server wrapper refuses to run as root, and cron and the BBS run
// the game as an ordinary user. Tests that start them run them as user
// nobody when the tests themselves run as root (as they do in CI), with the
// game's files given to that user; otherwise they run as they are.
#pragma once
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/shell_command.h"

// The user a test runs the game as: nobody when the tests run as root,
// otherwise the tests' own user.
struct TGameUser {
  bool Switch = false;  // true: the commands are run through setpriv
  uid_t Uid = 0;
  gid_t Gid = 0;
  std::string Name;
};

inline TGameUser GameUser() {
  TGameUser user;
  user.Switch = ::geteuid() == 0;
  const passwd* pw = user.Switch ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
  if (pw != nullptr) {
    user.Uid = pw->pw_uid;
    user.Gid = pw->pw_gid;
    user.Name = pw->pw_name;
  }
  return user;
}

// The words put in front of a command to run it as the game's user.
inline std::vector<std::string> AsGameUser() {
  const TGameUser user = GameUser();
  if (!user.Switch) return {};
  return {"/usr/bin/setpriv", "--reuid=" + std::to_string(user.Uid),
          "--regid=" + std::to_string(user.Gid), "--clear-groups"};
}

// A program and its arguments, started as the game's user.
struct TGameUserCommand {
  std::string Program;
  std::vector<std::string> Args;
};

inline TGameUserCommand AsGameUser(const std::string& AProgram,
                                   const std::vector<std::string>& AArgs) {
  std::vector<std::string> words = AsGameUser();
  if (words.empty()) return {AProgram, AArgs};
  TGameUserCommand command{words.front(), {words.begin() + 1, words.end()}};
  command.Args.push_back(AProgram);
  command.Args.insert(command.Args.end(), AArgs.begin(), AArgs.end());
  return command;
}

// The same as one shell word list, for a command line ("" when no switch).
inline std::string AsGameUserPrefix() {
  std::string prefix;
  for (const std::string& word : AsGameUser()) prefix += ShellQuote(word) + " ";
  return prefix;
}

// Gives a directory and everything in it to the game's user, as the README
// has the sysop do; nothing to do when the tests run as that user already.
// The directories above it must let the user through (the system's
// temporary directory does).
inline bool GiveToGameUser(const std::string& ADir) {
  const TGameUser user = GameUser();
  if (!user.Switch) return true;
  return RunCommand("chown -R " + std::to_string(user.Uid) + ":" + std::to_string(user.Gid) + " " +
                    ShellQuote(ADir))
             .ExitCode == 0;
}
