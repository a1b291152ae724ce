// Runs a shell command line from a test and collects what it prints.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct TCommandResult {
  int ExitCode = -1;   // -1 when the command could not run or a signal ended it
  std::string Output;  // standard output and standard error together
};

inline TCommandResult RunCommand(const std::string& ACommand) {
  TCommandResult result;
  FILE* pipe = ::popen((ACommand + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) result.Output.append(buf, n);
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
  return result;
}

// The text as one word for the shell, whatever it holds.
inline std::string ShellQuote(const std::string& AText) {
  std::string quoted = "'";
  for (char c : AText) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline bool HaveCommand(const std::string& AName) {
  return RunCommand("command -v " + ShellQuote(AName) + " >/dev/null").ExitCode == 0;
}
