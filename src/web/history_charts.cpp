/*
 * Builds chart data from history points, one series per distinct name in the caller's order, and
 * gives today's day number. HistoryChart keeps the points in the order they arrive, so APoints
 * must already be in date order.
 */
#include "web/history_charts.h"

#include <unordered_map>

#include "platform/clock.h"

namespace {

constexpr int64_t kMillisPerDay = 86400000;

}  // namespace

int64_t FirstChartDay(int64_t ALastDay) {
  // The window is kChartDays days and includes ALastDay at its end: with a last day of 100, the
  // first day is 11.
  return ALastDay - kChartDays + 1;
}

TChart HistoryChart(const std::string& ATitle, const std::vector<std::string>& ANames,
                    const std::vector<THistoryPoint>& APoints, int64_t ALastDay,
                    int64_t THistoryPoint::*AFigure) {
  TChart chart;
  chart.Title = ATitle;
  chart.FirstDay = FirstChartDay(ALastDay);
  chart.LastDay = ALastDay;
  std::unordered_map<std::string, size_t> lineOf;
  for (const std::string& name : ANames) {
    // A repeated name fails the emplace and keeps its first line, so no name ever gets two series.
    if (lineOf.emplace(name, chart.Series.size()).second) chart.Series.push_back({name, {}});
  }
  for (const THistoryPoint& point : APoints) {
    const auto line = lineOf.find(point.Name);
    // Points of names not asked for, or outside the window on either side, are skipped.
    if (line == lineOf.end() || point.Day < chart.FirstDay || point.Day > ALastDay) continue;
    // AFigure selects the figure that is plotted, e.g. &THistoryPoint::Acres.
    chart.Series[line->second].Points.push_back({point.Day, point.*AFigure});
  }
  return chart;
}

int64_t TodaysHistoryDay() {
  // Whole days of the clock's milliseconds; the division truncates.
  return Now().Millis / kMillisPerDay;
}
