// The charts the pages draw from a history: one line a realm (or a board),
// over the last kChartDays days.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "web/history.h"
#include "web/svg_chart.h"

inline constexpr int64_t kChartDays = 90;

// The first day a chart ending with ALastDay shows.
int64_t FirstChartDay(int64_t ALastDay);

// The chart of AFigure for the names ANames, a line each in that order,
// from APoints (in order of date; points of other names or before the
// chart's first day are left out).
TChart HistoryChart(const std::string& ATitle, const std::vector<std::string>& ANames,
                    const std::vector<THistoryPoint>& APoints, int64_t ALastDay,
                    int64_t THistoryPoint::*AFigure);

// Today in the history's days.
int64_t TodaysHistoryDay();
