// The realms' figures over time: a history file of one line a point,
//
//   yyyy-mm-dd <TAB> acres <TAB> soldiers <TAB> serfs <TAB> gold <TAB> rank <TAB> name
//
// in order of date, one point per name and date, kept for the last
// kHistoryDays days. The nightly run records the day's living realms; the
// web pages draw their charts from it. The file has a lock of its own (a
// hidden file beside it), not the data directory's, which callers' appends
// take, so recording a large history never holds up a caller.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

inline constexpr int64_t kHistoryDays = 365;

struct THistoryPoint {
  int64_t Day = 0;  // days since 1970-01-01 of the local calendar
  int64_t Acres = 0, Soldiers = 0, Serfs = 0, Gold = 0;
  int64_t Rank = 0;
  std::string Name;  // board text, as on the roster
  friend bool operator==(const THistoryPoint&, const THistoryPoint&) = default;
};

// Which points a reader wants: those from FirstDay on, of the names in
// Names (of every name when Names is empty).
struct THistoryQuery {
  int64_t FirstDay = 0;
  std::unordered_set<std::string> Names;
};

// Told each damaged line skipped (its number and why), once a line.
using THistoryLog = std::function<void(const std::string&)>;

// "yyyy-mm-dd" of a day, and the day of such a text (false when it is none).
std::string HistoryDateText(int64_t ADay);
bool ParseHistoryDate(const std::string& AText, int64_t& ADay);

// Records ADay's points APoints (one a living realm): under the history's
// lock the file is read, the points of ADay (an earlier run of the same
// day), of days before ADay - kHistoryDays + 1 and of names not among
// APoints (rulers weeded or gone) are dropped with the damaged lines, the
// new points are added and the file is replaced whole. Returns the kept
// points AQuery asks for, in order of date. Throws EFileError.
std::vector<THistoryPoint> RecordHistoryDay(const std::string& APath, int64_t ADay,
                                            const std::vector<THistoryPoint>& APoints,
                                            const THistoryQuery& AQuery, const THistoryLog& ALog);

// The points AQuery asks for (none when there is no file), damaged lines
// skipped and told. Throws EFileError when the file cannot be read.
std::vector<THistoryPoint> ReadHistory(const std::string& APath, const THistoryQuery& AQuery,
                                       const THistoryLog& ALog);

// Empties the history (a new round starts), under its lock. Throws EFileError.
void ClearHistory(const std::string& APath);

// The history's lock file: hidden, beside it, named after it in lower case
// ("Vrk.History" has ".vrk-history.lock"), so two histories in one directory
// have two locks and none is ever a game file's name.
std::string HistoryLockPath(const std::string& APath);
