#include "web/history.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

// A sound line of the file read in place: views into the bytes read.
struct TLineFields {
  int64_t Day = 0;
  std::string_view Figures[kFigures];
  std::string_view Name;
};

// The value of a figure's digits; false when it is no whole number of 0 or
// more that fits 64 bits.
bool ParseFigure(std::string_view ADigits, int64_t& AValue) {
  int64_t value = 0;
  for (char c : ADigits)
    if (c < '0' || c > '9' || __builtin_mul_overflow(value, 10, &value) ||
        __builtin_add_overflow(value, c - '0', &value))
      return false;
  AValue = value;
  return !ADigits.empty();
}

// Whether ParseFigure would take the figure, without its value: up to 18
// digits always fit 64 bits, only a longer figure is read in full.
bool SoundFigure(std::string_view ADigits) {
  constexpr size_t kAlwaysFits = 18;
  if (ADigits.empty() || ADigits.size() > kAlwaysFits) {
    int64_t value = 0;
    return ParseFigure(ADigits, value);
  }
  for (char c : ADigits)
    if (c < '0' || c > '9') return false;
  return true;
}

// Splits a line (its end cut off) into AFields; gives why it is damaged, or
// null when it is sound. Only the date is read; the figures are checked.
const char* SplitLine(std::string_view ALine, TDateCache& ADates, TLineFields& AFields) {
  constexpr size_t kTabs = kFigures + 1;
  size_t tabs[kTabs];
  size_t count = 0;
  for (size_t at = 0; at < ALine.size(); ++at) {  // lines are short: no call a field
    if (ALine[at] != '\t') continue;
    if (count == kTabs) return "wrong number of fields";
    tabs[count++] = at;
  }
  if (count != kTabs) return "wrong number of fields";
  if (tabs[0] != kDateLength || !ADates.Parse(ALine.substr(0, kDateLength), AFields.Day))
    return "bad date";
  for (size_t i = 0; i < kFigures; ++i) {
    AFields.Figures[i] = ALine.substr(tabs[i] + 1, tabs[i + 1] - tabs[i] - 1);
    if (!SoundFigure(AFields.Figures[i])) return kBadFigure[i];
  }
  AFields.Name = ALine.substr(tabs[kTabs - 1] + 1);
  if (AFields.Name.empty()) return "empty name";
  return nullptr;
}

// Walks the history's lines, read in chunks (none when there is no file):
// each sound line goes to AOnLine with its bytes as they stand (its end
// included), each damaged one is told to ALog and skipped. The views last
// until AOnLine returns.
template <class TOnLine>
void ForEachLine(const std::string& APath, const THistoryLog& ALog, TOnLine&& AOnLine) {
  if (!SomethingAt(APath)) return;
  TLineReader reader(APath);
  TDateCache dates;
  TLineFields fields;
  size_t number = 0;
  std::string_view raw;
  while (reader.Next(raw)) {
    ++number;
    std::string_view line = raw;
    if (line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const char* why = SplitLine(line, dates, fields);
    if (why == nullptr) {
      AOnLine(fields, raw);
    } else if (ALog) {
      ALog("line " + std::to_string(number) + ": " + why);
    }
  }
}

THistoryPoint ToPoint(const TLineFields& AFields) {
  THistoryPoint point;
  point.Day = AFields.Day;
  int64_t* figures[kFigures] = {&point.Acres, &point.Soldiers, &point.Serfs, &point.Gold,
                                &point.Rank};
  for (size_t i = 0; i < kFigures; ++i) ParseFigure(AFields.Figures[i], *figures[i]);
  point.Name = AFields.Name;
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
  TNewDay(int64_t ADay, const std::vector<THistoryPoint>& APoints) : FDay(ADay) {
    const std::string date = HistoryDateText(ADay);
    FPoints.reserve(APoints.size());
    for (const THistoryPoint& given : APoints) {
      THistoryPoint point = Recordable(ADay, given);
      if (point.Name.empty() || !FNames.insert(point.Name).second) continue;
      AppendLine(FLines, date, point);
      FPoints.push_back(std::move(point));
    }
  }

  int64_t Day() const { return FDay; }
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

  int64_t FDay;
  std::vector<THistoryPoint> FPoints;
  TNameSet FNames;
  std::string FLines;
};

// Whether the names of the file's lines are among the day's. Each day of the
// file lists its names in the same order as the day before, mostly: the name
// at each place of a day is kept with its answer, and a line with the same
// name at the same place of the next day takes that answer without a look-up.
// As many places are kept as the day has names.
class TLivingByPlace {
 public:
  explicit TLivingByPlace(const TNewDay& AToday) : FToday(AToday) {
    FPlaces.reserve(AToday.Points().size());
  }

  bool Living(int64_t ADay, std::string_view AName) {
    if (ADay != FDay) {
      FDay = ADay;
      FPlace = 0;
    }
    const size_t place = FPlace++;
    if (place < FPlaces.size() && FPlaces[place].Name == AName) return FPlaces[place].Living;
    const bool living = FToday.Living(AName);
    if (place < FPlaces.size()) {
      FPlaces[place].Name.assign(AName);
      FPlaces[place].Living = living;
    } else if (place < FPlaces.capacity()) {
      FPlaces.push_back({std::string(AName), living});
    }
    return living;
  }

 private:
  struct TPlace {
    std::string Name;
    bool Living;
  };

  const TNewDay& FToday;
  int64_t FDay = -1;
  size_t FPlace = 0;
  std::vector<TPlace> FPlaces;
};

// The history copied line by line into its replacement: the kept lines as
// they stand, the day's lines after them, and the points asked for gathered
// in the same order. The day's lines go in before the first kept line of a
// later day (a clock set back), so the file stays in order of date.
class THistoryCopy {
 public:
  THistoryCopy(TStagedWriter& AWriter, const TNewDay& AToday, const TQueryFilter& AFilter)
      : FWriter(AWriter), FToday(AToday), FFilter(AFilter) {}

  void Keep(const TLineFields& AFields, std::string_view ARaw) {
    if (AFields.Day > FToday.Day()) AddToday();
    if (FFilter.Wants(AFields.Day, AFields.Name)) FFound.push_back(ToPoint(AFields));
    FWriter.Append(ARaw);
    if (ARaw.back() != '\n') FWriter.Append("\n");  // the file's last line
  }

  // The day's lines and points, once.
  void AddToday() {
    if (FTodayAdded) return;
    FTodayAdded = true;
    FWriter.Append(FToday.Lines());
    for (const THistoryPoint& point : FToday.Points())
      if (FFilter.Wants(point.Day, point.Name)) FFound.push_back(point);
  }

  std::vector<THistoryPoint> TakeFound() { return std::move(FFound); }

 private:
  TStagedWriter& FWriter;
  const TNewDay& FToday;
  const TQueryFilter& FFilter;
  bool FTodayAdded = false;
  std::vector<THistoryPoint> FFound;
};

// ---- the file ----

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
  TStagedWriter writer(APath);
  THistoryCopy copy(writer, today, filter);
  TLivingByPlace living(today);
  ForEachLine(APath, ALog, [&](const TLineFields& AFields, std::string_view ARaw) {
    if (AFields.Day != ADay && AFields.Day >= firstKept && living.Living(AFields.Day, AFields.Name))
      copy.Keep(AFields, ARaw);
  });
  copy.AddToday();
  writer.Commit();
  return copy.TakeFound();
}

std::vector<THistoryPoint> ReadHistory(const std::string& APath, const THistoryQuery& AQuery,
                                       const THistoryLog& ALog) {
  const TQueryFilter filter(AQuery);
  std::vector<THistoryPoint> found;
  ForEachLine(APath, ALog, [&](const TLineFields& AFields, std::string_view) {
    if (filter.Wants(AFields.Day, AFields.Name)) found.push_back(ToPoint(AFields));
  });
  return found;
}

void ClearHistory(const std::string& APath) {
  THistoryLock lock(APath);
  WriteFileAtomic(APath, std::string());
}
