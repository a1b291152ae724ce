// The lines of a set-up check: one finding a line, each marked ok, warning
// (a call would still work) or error (something would stop a call), and the
// exit code they add up to.
#pragma once
#include <string>

enum class TCheckLevel { Ok, Warning, Error };

class TCheckReport {
 public:
  // Prints the finding at once, so a sysop sees how far the check got.
  void Say(TCheckLevel ALevel, const std::string& AText);
  void Ok(const std::string& AText) { Say(TCheckLevel::Ok, AText); }
  void Warn(const std::string& AText) { Say(TCheckLevel::Warning, AText); }
  void Fail(const std::string& AText) { Say(TCheckLevel::Error, AText); }

  int Warnings() const { return FWarnings; }
  int Errors() const { return FErrors; }
  // The closing line: whether a call would work, and the count of each kind.
  std::string Summary() const;

 private:
  int FWarnings = 0;
  int FErrors = 0;
};
