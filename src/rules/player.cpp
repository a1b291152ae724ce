/*
 * Keeps a realm as 37 64-bit counters addressed by stat indices 4 to 40 through a table of member
 * pointers. The same table gives each counter its editor label and its merge kind. The stats line
 * writes the counters in that index order. Player files and the roster are written whole by an
 * atomic replace, while ChangeRoster reads, changes and writes the roster in one step through
 * ChangeFile. File errors become EVrkPlayerError, and changes to figures saturate by way of a
 * 128-bit type.
 */
#include "rules/player.h"

#include <functional>
#include <limits>

#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"

namespace {

// 40 - 4 + 1 = 37 counters.
constexpr int32_t kStatCount = kLastStatIndex - kFirstStatIndex + 1;

// Each counter in stat index order: the member, its label in the utility's
// editor and how a save merges it. Adding a counter is a member of
// TVarkandStats and a line here.
struct TStatColumn {
  int64_t TVarkandStats::*Member;
  const char* Label;
  TMergeKind Merge;
};
// Entry i belongs to stat index i + 4, so Rank is index 4 and Money is index 8. The entries must
// stay in TVarkandStats member order.
constexpr TStatColumn kColumns[kStatCount] = {
    {&TVarkandStats::Rank, "Rank", TMergeKind::Setting},
    {&TVarkandStats::Acres, "Acres", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Serfs, "Serfs", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Bushels, "Bushels", TMergeKind::FlooredQuantity},
    // A year's losses may leave a realm in debt.
    {&TVarkandStats::Money, "Money", TMergeKind::Quantity},
    {&TVarkandStats::Soldiers, "Soldiers", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Markets, "Markets", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Mills, "Mills", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Palace, "Palace %", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Foundries, "Foundries", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Shipyards, "Shipyards", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Nobles, "Nobles", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Diplomats, "Diplomats", TMergeKind::FlooredQuantity},
    {&TVarkandStats::Spies, "Spies", TMergeKind::FlooredQuantity},
    {&TVarkandStats::TaxRate, "Tax Rate", TMergeKind::Setting},
    {&TVarkandStats::FightsWon, "Fights Won", TMergeKind::FlooredQuantity},
    {&TVarkandStats::FightsLost, "Fights Lost", TMergeKind::FlooredQuantity},
    {&TVarkandStats::YearsPlayed, "Years Played", TMergeKind::FlooredQuantity},
    {&TVarkandStats::FightsPerPlay, "Fights/Play", TMergeKind::Setting},
    {&TVarkandStats::FightsPerDay, "Fights/Day", TMergeKind::Setting},
    {&TVarkandStats::FightsToday, "Fights Today", TMergeKind::FlooredQuantity},
    {&TVarkandStats::MaxTurnsPerDay, "Max Turns/Day", TMergeKind::Setting},
    {&TVarkandStats::MaxTurnsPerPlay, "Max Turns/Play", TMergeKind::Setting},
    {&TVarkandStats::TurnsToday, "Turns Today", TMergeKind::FlooredQuantity},
    {&TVarkandStats::MaxMinsPerPlay, "Max Mins/Play", TMergeKind::Setting},
    {&TVarkandStats::MaxMinsPerDay, "Max Mins/Day", TMergeKind::Setting},
    {&TVarkandStats::MinsToday, "Mins Today", TMergeKind::FlooredQuantity},
    // A curse and its countdown are set, not added.
    {&TVarkandStats::Curses, "Curses", TMergeKind::Setting},
    {&TVarkandStats::Luck, "Luck", TMergeKind::Setting},
    {&TVarkandStats::MaintLevel, "Maint Level", TMergeKind::Setting},
    {&TVarkandStats::GambleLimit, "Gamble Limit", TMergeKind::Setting},
    {&TVarkandStats::WallAccess, "Wall Access", TMergeKind::Setting},
    {&TVarkandStats::ConsecutivePlays, "Consec Plays", TMergeKind::FlooredQuantity},
    {&TVarkandStats::AttacksAway, "Attacks W/Away", TMergeKind::FlooredQuantity},
    {&TVarkandStats::PlaysToday, "Plays Today", TMergeKind::FlooredQuantity},
    {&TVarkandStats::MaxPlaysPerDay, "Max Plays/Day", TMergeKind::Setting},
    {&TVarkandStats::Reserved40, "(reserved)", TMergeKind::Setting},
};
// A member added without moving kLastStatIndex changes the struct's size and stops the build here.
static_assert(sizeof(TVarkandStats) == kStatCount * sizeof(int64_t));

bool IndexInRange(int32_t AIndex) {
  return AIndex >= kFirstStatIndex && AIndex <= kLastStatIndex;
}

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}

// The lines of a player file or the roster; a failure names the file.
std::vector<std::string> ReadLinesOf(const std::string& APath) {
  try {
    return SplitLines(ReadFileBytes(APath));
  } catch (const EFileError& e) {
    // The original reason is carried over, so Reason() still gives the system's message alone.
    throw EVrkPlayerError(e.what(), e.Reason());
  }
}

// Rewrites a player file or the roster whole; a failure names the file.
void ReplaceFile(const std::string& APath, const std::string& AContent) {
  try {
    WriteFileAtomic(APath, AContent);
  } catch (const EFileError& e) {
    throw EVrkPlayerError(e.what(), e.Reason());
  }
}

std::string RosterText(const std::vector<std::string>& ARoster) {
  std::string content;
  // Each name is followed by "\n", so an empty roster writes an empty file.
  for (const auto& name : ARoster) content += name + "\n";
  return content;
}

}  // namespace

void InitNewPlayer(TVarkandPlayer& APlayer) {
  // Resetting first clears every field of an earlier record, Name and dates included, before the
  // starting figures are set.
  APlayer = TVarkandPlayer();
  TVarkandStats& s = APlayer.Stats;
  s.Acres = 5000;
  s.Serfs = 1000;
  s.Bushels = 10000;
  s.Money = 5000;
  s.Soldiers = 20;
  s.Nobles = 2;
  s.TaxRate = 15;
  s.FightsPerPlay = 4;
  s.FightsPerDay = 8;
  s.MaxTurnsPerDay = 30;
  s.MaxTurnsPerPlay = 20;
  s.MaxMinsPerPlay = 10;
  s.GambleLimit = 5;
  s.WallAccess = 3;
  s.ConsecutivePlays = 1;
}

int64_t GetStatByIndex(const TVarkandStats& AStats, int32_t AIndex) {
  if (!IndexInRange(AIndex)) {
    throw EVrkPlayerError("GetStatByIndex: index " + std::to_string(AIndex) + " out of range");
  }
  // Index 4 maps to kColumns[0].
  return AStats.*kColumns[AIndex - kFirstStatIndex].Member;
}

void SetStatByIndex(TVarkandStats& AStats, int32_t AIndex, int64_t AValue) {
  if (!IndexInRange(AIndex)) {
    throw EVrkPlayerError("SetStatByIndex: index " + std::to_string(AIndex) + " out of range");
  }
  AStats.*kColumns[AIndex - kFirstStatIndex].Member = AValue;
}

int64_t Saturated(TWideFigure AValue) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // The sum INT64_MAX + 1, worked in 128 bits, comes back as INT64_MAX instead of wrapping to the
  // smallest value.
  if (AValue > kMax) return kMax;
  if (AValue < kMin) return kMin;
  return static_cast<int64_t>(AValue);
}

int64_t SaturatingAdd(int64_t A, int64_t B) {
  // B is widened before the addition, so the sum itself cannot overflow.
  return Saturated(TWideFigure{A} + B);
}

int64_t SaturatingSub(int64_t A, int64_t B) {
  return Saturated(TWideFigure{A} - B);
}

void AddTo(int64_t& AFigure, int64_t ADelta) {
  AFigure = SaturatingAdd(AFigure, ADelta);
}

void TakeFrom(int64_t& AFigure, int64_t AAmount) {
  AFigure = SaturatingSub(AFigure, AAmount);
}

std::string StatLabel(int32_t AIndex) {
  // Unlike GetStatByIndex and SetStatByIndex, an index out of range gives a placeholder label here
  // instead of throwing.
  if (!IndexInRange(AIndex)) return "(unknown " + std::to_string(AIndex) + ")";
  return kColumns[AIndex - kFirstStatIndex].Label;
}

TMergeKind StatMergeKind(int32_t AIndex) {
  // An unknown index merges as a Setting.
  return IndexInRange(AIndex) ? kColumns[AIndex - kFirstStatIndex].Merge : TMergeKind::Setting;
}

std::string BuildStatsLine(const TVarkandStats& AStats) {
  std::string line;
  // Writes 37 numbers with one space between each and none after the last.
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    if (i > kFirstStatIndex) line.push_back(' ');
    line += std::to_string(GetStatByIndex(AStats, i));
  }
  return line;
}

// Skips spaces and tabs from AStart and returns the run of characters up to the next one. AStart
// is left on that separator, or at the text's length + 1. For "12 345", a call from 1 gives "12"
// with AStart 3, and the next call gives "345" with AStart 7. Once the text is used up, the result
// is "".
std::string NextToken(const std::string& AText, int32_t& AStart) {
  const int32_t length = static_cast<int32_t>(AText.size());
  // A start below 1 is read as 1.
  if (AStart < 1) AStart = 1;
  while (AStart <= length && IsSeparator(AText[AStart - 1])) ++AStart;
  if (AStart > length) return std::string();
  int32_t end = AStart;
  while (end <= length && !IsSeparator(AText[end - 1])) ++end;
  std::string token = AText.substr(AStart - 1, end - AStart);
  AStart = end;
  return token;
}

void SavePlayer(const std::string& APlayersDir, const TVarkandPlayer& APlayer) {
  // The file is named from the normalised name, so a record for "ann lee" replaces the file of
  // "ANN LEE".
  const std::string fullPath = PlayerFileName(APlayersDir, APlayer.Name);
  ReplaceFile(fullPath, PlayerFileText(APlayer));
}

std::string PlayerFileText(const TVarkandPlayer& APlayer) {
  // The file holds FirstPlay, LastPlay, LastTime and the stats line, each ending in "\n". The name
  // is not written, because the file's name carries it.
  return APlayer.FirstPlay + "\n" + APlayer.LastPlay + "\n" + APlayer.LastTime + "\n" +
         BuildStatsLine(APlayer.Stats) + "\n";
}

std::string RosterFileName(const std::string& ADataDir) {
  return JoinPath(ADataDir, kRosterFile);
}

std::vector<std::string> LoadRoster(const std::string& ADataDir) {
  const std::string path = RosterFileName(ADataDir);
  // A missing roster reads as empty instead of raising an error.
  if (!SomethingAt(path)) return {};
  return ReadLinesOf(path);
}

void SaveRoster(const std::string& ADataDir, const std::vector<std::string>& ARoster) {
  ReplaceFile(RosterFileName(ADataDir), RosterText(ARoster));
}

std::string RosterNameOfFile(const std::vector<std::string>& ARoster, const std::string& AName) {
  for (const auto& entry : ARoster) {
    const std::string name = TrimSpaces(entry);
    // Blank lines are skipped, and the trimmed roster line is returned, not AName.
    if (!name.empty() && SharePlayerFile(name, AName)) return name;
  }
  return std::string();
}

bool AddToRoster(std::vector<std::string>& ARoster, const std::string& AName) {
  if (!RosterNameOfFile(ARoster, AName).empty()) return false;
  // "Ann" is not added when "ANN " is already on the roster, because both lead to one player file.
  ARoster.push_back(TrimSpaces(AName));
  return true;
}

bool RemoveFromRoster(std::vector<std::string>& ARoster, const std::string& AName) {
  // Every matching line is removed, duplicates included; erase_if's count tells whether any were.
  return std::erase_if(ARoster, [&](const std::string& entry) {
           return !TrimSpaces(entry).empty() && SharePlayerFile(entry, AName);
         }) > 0;
}

void ChangeRoster(const std::string& ADataDir,
                  const std::function<bool(std::vector<std::string>&)>& AChange) {
  try {
    // std::nullopt is returned when AChange reports no change, which keeps the file unsaved as the
    // header requires.
    ChangeFile(RosterFileName(ADataDir), [&](const TFileContent& AContent) -> TFileContent {
      std::vector<std::string> roster;
      // When the file has no content, AChange gets an empty roster.
      if (AContent) roster = SplitLines(*AContent);
      if (!AChange(roster)) return std::nullopt;
      return RosterText(roster);
    });
  } catch (const EFileError& e) {
    throw EVrkPlayerError(e.what(), e.Reason());
  }
}

void AddNameToRoster(const std::string& ADataDir, const std::string& AName) {
  ChangeRoster(ADataDir, [&](std::vector<std::string>& ARoster) {
    // When the name's file is already on the roster, AddToRoster returns false and nothing is
    // written.
    return AddToRoster(ARoster, AName);
  });
}

void RemoveNameFromRoster(const std::string& ADataDir, const std::string& AName) {
  ChangeRoster(ADataDir, [&](std::vector<std::string>& ARoster) {
    return RemoveFromRoster(ARoster, AName);
  });
}
