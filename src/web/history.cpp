#include "web/history.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/file_ops.h"
#include "platform/text.h"

namespace {

constexpr int64_t kMillisPerDay = 86400000;
constexpr size_t kDateLength = 10;  // "yyyy-mm-dd"
constexpr size_t kFigures = 5;      // acres, soldiers, serfs, gold, rank
// Why a line with a figure that is no whole number of 0 or more is skipped.
const char* const kBadFigure[kFigures] = {"bad acres", "bad soldiers", "bad serfs", "bad gold",
                                          "bad rank"};

// Names looked up by view, so a line's name is never copied to be found.
struct TNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view AName) const { return std::hash<std::string_view>{}(AName); }
};
using TNameSet = std::unordered_set<std::string, TNameHash, std::equal_to<>>;

// ---- dates ----

bool ReadDigits(std::string_view AText, int& AValue) {
  for (char c : AText)
    if (c < '0' || c > '9') return false;
  return std::from_chars(AText.data(), AText.data() + AText.size(), AValue).ec == std::errc();
}

bool ParseDate(std::string_view AText, int64_t& ADay) {
  if (AText.size() != kDateLength || AText[4] != '-' || AText[7] != '-') return false;
  int year = 0, month = 0, day = 0;
  if (!ReadDigits(AText.substr(0, 4), year) || !ReadDigits(AText.substr(5, 2), month) ||
      !ReadDigits(AText.substr(8, 2), day))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  const TDateTime date = EncodeDateTime(year, month, day);
  const TDateParts back = DecodeDateTime(date);  // a day past the month's end moves on
  if (back.Year != year || back.Month != month || back.Day != day) return false;
  ADay = date.Millis / kMillisPerDay;
  return true;
}

// The lines of one date follow each other: each date is read once a run.
// The text is kept as a copy, as the bytes it was read from may be moved.
class TDateCache {
 public:
  // AText is kDateLength bytes long.
  bool Parse(std::string_view AText, int64_t& ADay) {
    if (!FSeen || std::memcmp(FText, AText.data(), kDateLength) != 0) {
      std::memcpy(FText, AText.data(), kDateLength);
      FSeen = true;
      FValid = ParseDate(AText, FDay);
    }
    ADay = FDay;
    return FValid;
  }

 private:
  char FText[kDateLength] = {};
  bool FSeen = false, FValid = false;
  int64_t FDay = 0;
};

// ---- lines ----

// A line of the file read in place: views into the file's bytes.
struct TLinePoint {
  int64_t Day = 0;
  int64_t Figures[kFigures] = {};
  std::string_view Name;
};

// The figure at the head of ARest and the tab that ends it, taken off; false
// when it is no whole number of 0 or more that fits 64 bits.
bool TakeFigure(std::string_view& ARest, int64_t& AValue) {
  int64_t value = 0;
  size_t at = 0;
  for (; at < ARest.size() && ARest[at] >= '0' && ARest[at] <= '9'; ++at)
    if (__builtin_mul_overflow(value, 10, &value) ||
        __builtin_add_overflow(value, ARest[at] - '0', &value))
      return false;
  if (at == 0 || at == ARest.size() || ARest[at] != '\t') return false;
  AValue = value;
  ARest.remove_prefix(at + 1);
  return true;
}

// Reads a line (its end cut off) into APoint; gives why it is damaged, or
// null when it is sound.
const char* ParseLine(std::string_view ALine, TDateCache& ADates, TLinePoint& APoint) {
  const auto tabs = std::count(ALine.begin(), ALine.end(), '\t');
  if (static_cast<size_t>(tabs) != kFigures + 1) return "wrong number of fields";
  if (ALine.size() <= kDateLength || ALine[kDateLength] != '\t' ||
      !ADates.Parse(ALine.substr(0, kDateLength), APoint.Day))
    return "bad date";
  std::string_view rest = ALine.substr(kDateLength + 1);
  for (size_t i = 0; i < kFigures; ++i)
    if (!TakeFigure(rest, APoint.Figures[i])) return kBadFigure[i];
  if (rest.empty()) return "empty name";  // no tab is left in it
  APoint.Name = rest;
  return nullptr;
}

// Walks the history's bytes: each sound line goes to AOnPoint with its
// bytes as they stand (its end included), each damaged one is told to ALog
// and skipped.
template <class TOnPoint>
void ForEachPoint(std::string_view ABytes, const THistoryLog& ALog, TOnPoint&& AOnPoint) {
  TDateCache dates;
  TLinePoint point;
  size_t number = 0;
  while (!ABytes.empty()) {
    ++number;
    const void* newline = std::memchr(ABytes.data(), '\n', ABytes.size());
    const size_t length =
        newline == nullptr
            ? ABytes.size()
            : static_cast<size_t>(static_cast<const char*>(newline) - ABytes.data()) + 1;
    const std::string_view raw = ABytes.substr(0, length);
    ABytes.remove_prefix(length);
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const char* why = ParseLine(line, dates, point);
    if (why == nullptr) {
      AOnPoint(point, raw);
    } else if (ALog) {
      ALog("line " + std::to_string(number) + ": " + why);
    }
  }
}

THistoryPoint ToPoint(const TLinePoint& APoint) {
  THistoryPoint point;
  point.Day = APoint.Day;
  point.Acres = APoint.Figures[0];
  point.Soldiers = APoint.Figures[1];
  point.Serfs = APoint.Figures[2];
  point.Gold = APoint.Figures[3];
  point.Rank = APoint.Figures[4];
  point.Name = APoint.Name;
  return point;
}

void AppendFigure(std::string& AOut, int64_t AValue) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, AValue);
  AOut.append(digits, result.ptr);
}

void AppendLine(std::string& AOut, const std::string& ADate, const THistoryPoint& APoint) {
  AOut += ADate;
  for (int64_t figure : {APoint.Acres, APoint.Soldiers, APoint.Serfs, APoint.Gold, APoint.Rank}) {
    AOut.push_back('\t');
    AppendFigure(AOut, figure);
  }
  AOut.push_back('\t');
  AOut += APoint.Name;
  AOut.push_back('\n');
}

// ---- the query ----

class TQueryFilter {
 public:
  explicit TQueryFilter(const THistoryQuery& AQuery)
      : FFirstDay(AQuery.FirstDay), FNames(AQuery.Names.begin(), AQuery.Names.end()) {}

  bool Wants(int64_t ADay, std::string_view AName) const {
    return ADay >= FFirstDay && (FNames.empty() || FNames.contains(AName));
  }

 private:
  int64_t FFirstDay;
  TNameSet FNames;
};

// ---- the day recorded ----

// The day's points as the file can hold them: one a name (the first of
// each), the name on one line, no figure below zero, none without a name.
class TNewDay {
 public:
  TNewDay(int64_t ADay, const std::vector<THistoryPoint>& APoints) {
    const std::string date = HistoryDateText(ADay);
    FPoints.reserve(APoints.size());
    for (const THistoryPoint& given : APoints) {
      THistoryPoint point = Recordable(ADay, given);
      if (point.Name.empty() || !FNames.insert(point.Name).second) continue;
      AppendLine(FLines, date, point);
      FPoints.push_back(std::move(point));
    }
  }

  bool Living(std::string_view AName) const { return FNames.contains(AName); }
  const std::vector<THistoryPoint>& Points() const { return FPoints; }
  const std::string& Lines() const { return FLines; }

 private:
  static THistoryPoint Recordable(int64_t ADay, const THistoryPoint& AGiven) {
    THistoryPoint point = AGiven;
    point.Day = ADay;
    for (int64_t* figure : {&point.Acres, &point.Soldiers, &point.Serfs, &point.Gold, &point.Rank})
      if (*figure < 0) *figure = 0;
    point.Name = OneLine(point.Name);
    return point;
  }

  std::vector<THistoryPoint> FPoints;
  TNameSet FNames;
  std::string FLines;
};

// The history rewritten in its own buffer: the kept lines are moved down
// over the dropped ones as they stand, the day's lines follow, and the points
// asked for are gathered. Points of days after the one recorded (a clock set
// back) are kept after it, so the file stays in order of date.
class TRewrite {
 public:
  explicit TRewrite(std::string& AHistory) : FHistory(AHistory) {}

  // Keeps a line read from the history at or above the part written. Lines
  // kept one after another are moved as one run.
  void Keep(bool ALater, std::string_view ARaw) {
    if (ALater) {
      FLaterBytes.append(ARaw);
      if (ARaw.back() != '\n') FLaterBytes.push_back('\n');
      return;
    }
    if (ARaw.data() != FRunEnd) {
      MoveRun();
      FRunStart = ARaw.data();
    }
    FRunEnd = ARaw.data() + ARaw.size();
  }
  void Report(bool ALater, THistoryPoint APoint) {
    (ALater ? FLaterFound : FFound).push_back(std::move(APoint));
  }

  // The history with ALines of the day recorded; the points found with those
  // of APoints AFilter wants.
  std::vector<THistoryPoint> Finish(const std::string& ALines,
                                    const std::vector<THistoryPoint>& APoints,
                                    const TQueryFilter& AFilter) {
    MoveRun();
    FHistory.resize(FWritten);
    if (!FHistory.empty() && FHistory.back() != '\n') FHistory.push_back('\n');
    FHistory += ALines;
    FHistory += FLaterBytes;
    for (const THistoryPoint& point : APoints)
      if (AFilter.Wants(point.Day, point.Name)) FFound.push_back(point);
    FFound.insert(FFound.end(), std::make_move_iterator(FLaterFound.begin()),
                  std::make_move_iterator(FLaterFound.end()));
    return std::move(FFound);
  }

 private:
  void MoveRun() {
    const size_t length = static_cast<size_t>(FRunEnd - FRunStart);
    char* to = FHistory.data() + FWritten;
    if (length != 0 && to != FRunStart) std::memmove(to, FRunStart, length);
    FWritten += length;
    FRunStart = FRunEnd = nullptr;
  }

  std::string& FHistory;
  size_t FWritten = 0;
  const char* FRunStart = nullptr;  // the run of kept lines not yet moved
  const char* FRunEnd = nullptr;
  std::string FLaterBytes;
  std::vector<THistoryPoint> FFound, FLaterFound;
};

// ---- the file ----

// The history's content; empty when there is none yet.
std::string ReadHistoryBytes(const std::string& APath) {
  return SomethingAt(APath) ? ReadFileBytes(APath) : std::string();
}

// The history's own lock, waited for. Throws EFileError when it cannot be had.
class THistoryLock {
 public:
  explicit THistoryLock(const std::string& APath) : FLock(LockedPath(APath), TFileLock::Wait) {
    if (FLock.State() != TFileLock::Held)
      throw EFileError("locking", HistoryLockPath(APath), FLock.Error());
  }

 private:
  static std::string LockedPath(const std::string& APath) {
    const std::string dir = DirectoryOf(APath);
    if (!dir.empty()) EnsureDirectory(dir);
    return HistoryLockPath(APath);
  }

  TFileLock FLock;
};

}  // namespace

std::string HistoryDateText(int64_t ADay) {
  const TDateParts date = DecodeDateTime(TDateTime{ADay * kMillisPerDay});
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

bool ParseHistoryDate(const std::string& AText, int64_t& ADay) {
  return ParseDate(AText, ADay);
}

std::string HistoryLockPath(const std::string& APath) {
  const std::string dir = DirectoryOf(APath);
  std::string name = LowerCase(APath.substr(dir.size()));
  for (char& c : name)
    if (c == '.') c = '-';
  return dir + "." + name + ".lock";
}

std::vector<THistoryPoint> RecordHistoryDay(const std::string& APath, int64_t ADay,
                                            const std::vector<THistoryPoint>& APoints,
                                            const THistoryQuery& AQuery, const THistoryLog& ALog) {
  const TNewDay today(ADay, APoints);
  const TQueryFilter filter(AQuery);
  const int64_t firstKept = ADay - kHistoryDays + 1;
  THistoryLock lock(APath);
  std::string history = ReadHistoryBytes(APath);

  TRewrite rewrite(history);
  ForEachPoint(history, ALog, [&](const TLinePoint& APoint, std::string_view ARaw) {
    if (APoint.Day == ADay || APoint.Day < firstKept || !today.Living(APoint.Name)) return;
    const bool later = APoint.Day > ADay;
    if (filter.Wants(APoint.Day, APoint.Name)) rewrite.Report(later, ToPoint(APoint));
    rewrite.Keep(later, ARaw);  // may move the bytes APoint views
  });
  std::vector<THistoryPoint> found = rewrite.Finish(today.Lines(), today.Points(), filter);

  WriteFileAtomic(APath, history);
  return found;
}

std::vector<THistoryPoint> ReadHistory(const std::string& APath, const THistoryQuery& AQuery,
                                       const THistoryLog& ALog) {
  const std::string bytes = ReadHistoryBytes(APath);
  const TQueryFilter filter(AQuery);
  std::vector<THistoryPoint> found;
  ForEachPoint(bytes, ALog, [&](const TLinePoint& APoint, std::string_view) {
    if (filter.Wants(APoint.Day, APoint.Name)) found.push_back(ToPoint(APoint));
  });
  return found;
}

void ClearHistory(const std::string& APath) {
  THistoryLock lock(APath);
  WriteFileAtomic(APath, std::string());
}
