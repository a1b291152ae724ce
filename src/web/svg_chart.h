// Line charts written into a page as SVG: readable without any script,
// with axes, dates and the names of the lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Days count from 1970-01-01 of the local calendar (TDateTime's millis
// divided by a day's).
struct TChartPoint {
  int64_t Day = 0;
  int64_t Value = 0;
};

struct TChartSeries {
  std::string Name;  // board text (code page 437), converted and escaped here
  std::vector<TChartPoint> Points;  // in order of day
};

struct TChart {
  std::string Title;  // plain ASCII
  int64_t FirstDay = 0, LastDay = 0;  // the span of the day axis
  std::vector<TChartSeries> Series;
};

// The chart as an <svg> element for an HTML page. Each series is a
// <g class="series" data-name="..."> holding its <title> (the name) and one
// <polyline class="line sN"> with one coordinate pair a point, and its name
// in the legend; the day axis is labelled with dates ("Dec 15"), the value
// axis with figures. A chart without points says so in its place. Its ids
// are made from the title, so the charts of one page need different titles.
std::string SvgLineChart(const TChart& AChart);

// The stylesheet rules of the charts (the series' colours, axes, legend).
std::string ChartCss();
