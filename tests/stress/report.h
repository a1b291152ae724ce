// What one caller's process saw, written to a file for the checker: one
// record a line, fields separated by tabs, the kind first.
//
//   END      exit-code years problem          how the caller's visits ended
//   YEARS    name years                        years the screens counted
//   LOGIN    name started done                 a login, from its start to the menu
//   LAT      ms prompt                         key-to-prompt times
//   FEED     defender line                     a feed line the attacker's screen implies
//   SEEN     name line                         a feed line shown at login
//   FIGHT    attacker defender W|L             an army battle's outcome
//   EXEC     defender from to                  the defender was executed in between
//   DELTA    defender field amount             a change the attacker's screen reports
//   MAILSENT recipient line                    a mail line "Mail sent" confirmed
//   MAILSEEN name line                         a mail line shown at login
//   WALL     author body                       a Wall post confirmed
//   STATUS   name moment field value           a figure of the caller's status screen
//   GAMBLE   name amount                       money won (or lost, negative) in a bet
//   PROBLEM  text                              a fault the caller's screen showed
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using TReportRow = std::vector<std::string>;

class TReport {
 public:
  void Add(const TReportRow& ARow);
  void AddLatency(double AMs, const std::string& APrompt);
  std::string Text() const { return FText; }
  static std::vector<TReportRow> Parse(const std::string& AText);

 private:
  std::string FText;
};

// Milliseconds since the epoch, comparable between processes.
int64_t EpochMs();
