/*
 * Keeps the daily march counts as text. CountsOnDay parses the lines under a date line that
 * matches the day, MarchesOnDay returns one ruler's count from them, and MarchDaysWithOneMore
 * rebuilds the whole text with that ruler's count raised by one.
 */
#include "combat/march_days.h"

#include <utility>
#include <vector>

#include "league/league_paths.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/player.h"

namespace {

using TDayCounts = std::vector<std::pair<int64_t, std::string>>;

// The counts AText holds for ADay: none when it is a file of another day.
TDayCounts CountsOnDay(const std::string& AText, const std::string& ADay) {
  const std::vector<std::string> lines = SplitLines(AText);
  TDayCounts counts;
  // The first line must equal ADay exactly; otherwise nothing is counted, and the next march
  // writes a fresh "day" line followed by "1 ruler".
  if (lines.empty() || lines.front() != ADay) return counts;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t blank = lines[i].find(' ');
    int64_t count = 0;
    // A line with no blank, a bad number or a count below 1 is dropped; the ruler is everything
    // after the first blank, spaces included.
    if (blank == std::string::npos || !TryStrToInt64(lines[i].substr(0, blank), count) ||
        count < 1) {
      continue;
    }
    const std::string ruler = lines[i].substr(blank + 1);
    if (!ruler.empty()) counts.emplace_back(count, ruler);
  }
  return counts;
}

}  // namespace

std::string MarchDay() {
  // The date is the first ten characters of the local date-time text.
  return NowDateTimeText().substr(0, 10);
}

std::string MarchDaysPath(const std::string& ADataDir) {
  return JoinPath(TLeagueDirs(ADataDir).Root, "marchdays");
}

int64_t MarchesOnDay(const std::string& AText, const std::string& ADay, const std::string& ARuler) {
  for (const auto& [count, ruler] : CountsOnDay(AText, ADay)) {
    if (SharePlayerFile(ruler, ARuler)) return count;
  }
  return 0;
}

std::string MarchDaysWithOneMore(const std::string& AText, const std::string& ADay,
                                 const std::string& ARuler) {
  TDayCounts counts = CountsOnDay(AText, ADay);
  bool counted = false;
  for (auto& [count, ruler] : counts) {
    // Only the first matching line is raised, the same line MarchesOnDay reads; any later
    // duplicate is written back unchanged.
    if (!counted && SharePlayerFile(ruler, ARuler)) {
      AddTo(count, 1);
      counted = true;
    }
  }
  // A ruler with no line yet is added at the end with a count of 1.
  if (!counted) counts.emplace_back(1, ARuler);
  std::string text = ADay + "\n";
  for (const auto& [count, ruler] : counts) text += std::to_string(count) + " " + ruler + "\n";
  return text;
}
