// Line charts as inline SVG. The figures are game values of up to 64 bits;
// they are scaled in long double only, never added or multiplied as
// integers, so no value can overflow the drawing.
#include "web/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/text.h"
#include "web/html_text.h"

namespace {

// The drawing's user units: about the shape of a phone held sideways, so
// the labels stay readable when the page scales the chart to its width.
constexpr double kWidth = 640;
// The plot area: x runs from 72 to 600 and y from 16 to 270. SVG's y grows downward, so higher
// values get smaller y. The 72-unit left margin holds the value figures, which end 8 units left of
// the plot.
constexpr double kPlotLeft = 72, kPlotRight = 600, kPlotTop = 16, kPlotBottom = 270;
// Date labels sit at kPlotBottom + 24 = 294, so the legend's first baseline at 324 falls below
// them; each further legend row is 26 units lower.
constexpr double kLegendTop = 324, kLegendRowHeight = 26, kLegendLeft = 24;
constexpr int kLegendColumns = 2;
// The second legend column starts at 24 + 304 = 328.
constexpr double kLegendColumnWidth = 304;
// A longer name keeps 27 characters and gets an ellipsis, so the cut name is still 28 long.
constexpr size_t kLegendNameMax = 28;  // longer names are cut in the legend
// Series take the colour classes s0 to s9 by index modulo this, so the eleventh series reuses s0.
constexpr int kSeriesColours = 10;
// Turns a day number into the milliseconds of the TDateTime that DateLabel decodes.
constexpr int64_t kMillisPerDay = 86400000;
// Dates are named within some 270,000 years of 1970; days beyond are
// damaged figures, named as the last of that range.
constexpr long double kLabelDayLimit = 100000000;

// A value axis from Low to High with ticks Step apart, all round figures.
struct TValueAxis {
  // The defaults describe the axis 0 to 1 in one step; ValueAxisOf overwrites all three.
  long double Low = 0, High = 1, Step = 1;
};

// A coordinate of the drawing (never negative) as a whole number or with
// one decimal.
std::string Coord(double AValue) {
  // Rounds to tenths after clamping at zero, so the division and remainder below yield
  // non-negative digits: 12.34 gives 123 tenths and "12.3", while 5.0 gives 50 tenths and just
  // "5".
  const long long tenths = std::llround(std::max(AValue, 0.0) * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text;
}

// An "x,y" pair as the polyline's points attribute takes it.
std::string Point(double AX, double AY) {
  return Coord(AX) + "," + Coord(AY);
}

// A tick figure, large ones shortened: 950, 12.5k, 3.2M.
std::string Figure(long double AValue) {
  // Seven suffixes, so even the largest int64 (about 9.22e18) ends with "E" after six divisions.
  static const char* const kSuffixes[] = {"", "k", "M", "G", "T", "P", "E"};
  const bool negative = AValue < 0;
  long double size = std::fabs(AValue);
  int power = 0;
  // Divides by 1000 until below 1000, at most six times: 12500 becomes 12.5 with power 1 and
  // suffix "k".
  while (power < 6 && size >= 1000) {
    size /= 1000;
    ++power;
  }
  // Keeps at most two decimals and drops trailing zeros: 12.5 gives 1250 hundredths, a fraction of
  // 50, and so "12.5"; 3.25 keeps both digits.
  const long long hundredths = std::llround(size * 100);
  std::string text = std::to_string(hundredths / 100);
  const long long fraction = hundredths % 100;
  if (fraction != 0) {
    text += "." + std::to_string(fraction / 10);
    if (fraction % 10 != 0) text += std::to_string(fraction % 10);
  }
  // The sign is added only when the rounded magnitude is non-zero, so a tiny negative value never
  // reads "-0".
  if (negative && hundredths != 0) text = "-" + text;
  return text + kSuffixes[power];
}

// The smallest round step (1, 2, 2.5 or 5 times a power of ten, at least 1)
// that covers ARange in four steps.
long double RoundStep(long double ARange) {
  // A quarter of the range, since the axis has about four steps; ranges of 4 or less get step 1.
  const long double rough = ARange / 4;
  if (rough <= 1) return 1;
  // The largest power of ten not above rough. rough is above 1 here, so magnitude is at least 1
  // and residual lies in [1, 10).
  const long double magnitude = std::pow(10.0L, std::floor(std::log10(rough)));
  const long double residual = rough / magnitude;
  long double factor = 10;
  // Picks the smallest factor whose step reaches rough. Factor 2.5 is allowed only when magnitude
  // is 10 or more, so steps stay whole numbers. Range 90 gives rough 22.5, magnitude 10, residual
  // 2.25 and step 25. With magnitude 1 (rough 2.25), the same residual skips 2.5 and gives step 5.
  if (residual <= 1)
    factor = 1;
  else if (residual <= 2)
    factor = 2;
  else if (residual <= 2.5L && magnitude >= 10)
    factor = 2.5L;
  else if (residual <= 5)
    factor = 5;
  return factor * magnitude;
}

// From zero (or the lowest value, when one is below zero) to the highest.
TValueAxis ValueAxisOf(const TChart& AChart) {
  // Starting both ends at zero keeps zero on the axis even when every value is positive or every
  // value is negative.
  long double low = 0, high = 0;
  for (const TChartSeries& series : AChart.Series) {
    for (const TChartPoint& point : series.Points) {
      low = std::min(low, static_cast<long double>(point.Value));
      high = std::max(high, static_cast<long double>(point.Value));
    }
  }
  TValueAxis axis;
  axis.Step = RoundStep(high - low);
  // Widens both ends out to multiples of the step; High is at least one step above Low. Values 0
  // to 90 give step 25, Low 0 and High ceil(3.6) × 25 = 100. All-zero values give 0 to 1, so High
  // - Low is never zero.
  axis.Low = std::floor(low / axis.Step) * axis.Step;
  axis.High = std::max(std::ceil(high / axis.Step) * axis.Step, axis.Low + axis.Step);
  return axis;
}

// Pins positions outside the day span or the value axis to the plot's edge instead of outside it.
double Clamp01(long double AFraction) {
  return static_cast<double>(std::clamp(AFraction, 0.0L, 1.0L));
}

// A day's place across the plot; a span of one day puts it in the middle.
double XOfDay(const TChart& AChart, long double ADay) {
  // The span is taken in long double, so subtracting two extreme int64 days cannot overflow.
  const long double span =
      static_cast<long double>(AChart.LastDay) - static_cast<long double>(AChart.FirstDay);
  // When LastDay is not after FirstDay, every point goes to the middle, x = 336.
  if (span <= 0) return (kPlotLeft + kPlotRight) / 2;
  const long double fraction = (ADay - static_cast<long double>(AChart.FirstDay)) / span;
  // FirstDay 0, LastDay 10 and day 5 give fraction 0.5 and x = 72 + 0.5 × 528 = 336.
  return kPlotLeft + Clamp01(fraction) * (kPlotRight - kPlotLeft);
}

// The axis from ValueAxisOf always has High above Low, so the division is defined. On the axis 0
// to 100, value 25 gives fraction 0.25 and y = 270 - 0.25 × 254 = 206.5.
double YOfValue(const TValueAxis& AAxis, int64_t AValue) {
  const long double fraction =
      (static_cast<long double>(AValue) - AAxis.Low) / (AAxis.High - AAxis.Low);
  return kPlotBottom - Clamp01(fraction) * (kPlotBottom - kPlotTop);
}

// "Dec 15".
std::string DateLabel(long double ADay) {
  // The clamp bounds the int64 conversion and the product below: 1e8 days × 86,400,000 ms is
  // 8.64e15, well within int64.
  const auto day = static_cast<int64_t>(std::clamp(ADay, -kLabelDayLimit, kLabelDayLimit));
  // The month's abbreviation and the day of the month come from the decoded date.
  const TDateParts parts = DecodeDateTime(TDateTime{day * kMillisPerDay});
  return std::string(MonthAbbrev(parts.Month)) + " " + std::to_string(parts.Day);
}

// The days the date axis names: both ends and up to three between.
std::vector<long double> LabelledDays(const TChart& AChart) {
  const auto first = static_cast<long double>(AChart.FirstDay);
  const long double span = static_cast<long double>(AChart.LastDay) - first;
  // A one-day or inverted span gets a single label at FirstDay.
  if (span <= 0) return {first};
  // At most four intervals, so at most five labels; shorter spans label every day. A span of 2
  // gives first, first+1 and first+2. A span of 10 gives offsets 0, 3, 5, 8 and 10, because
  // std::round rounds 2.5 and 7.5 away from zero.
  const long double steps = std::min(span, 4.0L);
  std::vector<long double> days;
  for (long double i = 0; i <= steps; ++i) days.push_back(first + std::round(span * i / steps));
  return days;
}

// The prefix of the chart's ids: "chart-" and the title in lower-case
// letters and digits, every other run of characters a single dash.
std::string IdOfTitle(const std::string& ATitle) {
  std::string token;
  for (const char c : ATitle) {
    // Only the lower-cased character is tested, so upper-case title letters join the id in lower
    // case.
    const char lower = LowerCaseChar(c);
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      token.push_back(lower);
    } else if (!token.empty() && token.back() != '-') {
      // A dash is added only after a kept character and never twice in a row, so ids never start
      // with a dash and runs collapse.
      token.push_back('-');
    }
  }
  // "Money & Land!" becomes "money-land" once the trailing dash is dropped, and so
  // "chart-money-land". A title with no letters or digits gives plain "chart".
  if (!token.empty() && token.back() == '-') token.pop_back();
  return token.empty() ? "chart" : "chart-" + token;
}

std::string Line(const char* AClass, double AX1, double AY1, double AX2, double AY2) {
  return std::string("<line class=\"") + AClass + "\" x1=\"" + Coord(AX1) + "\" y1=\"" +
         Coord(AY1) + "\" x2=\"" + Coord(AX2) + "\" y2=\"" + Coord(AY2) + "\"/>\n";
}

// AHtml goes into the element unescaped; series and title names arrive already passed through
// HtmlOfText.
std::string Text(const char* AClass, const char* AAnchor, double AX, double AY,
                 const std::string& AHtml) {
  return std::string("<text class=\"") + AClass + "\" x=\"" + Coord(AX) + "\" y=\"" + Coord(AY) +
         "\" text-anchor=\"" + AAnchor + "\">" + AHtml + "</text>\n";
}

std::string ValueGrid(const TValueAxis& AAxis) {
  std::string out;
  // The number of steps, rounded to absorb floating error; it is at least 1 for axes from
  // ValueAxisOf, so i / ticks below is defined and ticks + 1 lines are drawn.
  const long double ticks = std::llround((AAxis.High - AAxis.Low) / AAxis.Step);
  for (long double i = 0; i <= ticks; ++i) {
    const long double value = AAxis.Low + i * AAxis.Step;
    const double y = kPlotBottom - static_cast<double>(i / ticks) * (kPlotBottom - kPlotTop);
    out += Line("grid", kPlotLeft, y, kPlotRight, y);
    // Figures are right-aligned 8 units left of the plot; the +6 lowers each baseline toward its
    // grid line.
    out += Text("figure", "end", kPlotLeft - 8, y + 6, Figure(value));
  }
  return out;
}

// One vertical grid line per labelled day, with its date centred 24 units below the plot.
std::string DayGrid(const TChart& AChart) {
  std::string out;
  for (const long double day : LabelledDays(AChart)) {
    const double x = XOfDay(AChart, day);
    out += Line("grid", x, kPlotTop, x, kPlotBottom);
    out += Text("date", "middle", x, kPlotBottom + 24, DateLabel(day));
  }
  return out;
}

// The grids come first and the two axis lines last, so the axes paint over the grid lines.
std::string Axes(const TChart& AChart, const TValueAxis& AAxis) {
  return "<g class=\"axes\">\n" + ValueGrid(AAxis) + DayGrid(AChart) +
         Line("axis", kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom) +
         Line("axis", kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom) + "</g>\n";
}

// The length is counted in chars of the unconverted name, and the cut happens before HtmlOfText,
// so no escape sequence is split.
std::string LegendName(const std::string& AName) {
  if (AName.size() <= kLegendNameMax) return HtmlOfText(AName);
  return HtmlOfText(std::string_view(AName).substr(0, kLegendNameMax - 1)) + "\u2026";
}

// Entries fill the legend row by row, two to a row. Index 3 is column 1 and row 1: x = 24 + 304 =
// 328 and y = 324 + 26 = 350. The 18×13 swatch has its bottom on the text baseline, and the name
// starts 26 units to its right.
std::string LegendEntry(const std::string& AName, size_t AIndex, const std::string& AColour) {
  const double x = kLegendLeft + static_cast<double>(AIndex % kLegendColumns) * kLegendColumnWidth;
  const double y = kLegendTop + static_cast<double>(AIndex / kLegendColumns) * kLegendRowHeight;
  return "<rect class=\"swatch " + AColour + "\" x=\"" + Coord(x) + "\" y=\"" + Coord(y - 13) +
         "\" width=\"18\" height=\"13\"/>\n" +
         Text("legend", "start", x + 26, y, LegendName(AName));
}

std::string SeriesGroup(const TChart& AChart, const TValueAxis& AAxis, size_t AIndex) {
  const TChartSeries& series = AChart.Series[AIndex];
  // The same class colours the line, the dot and the legend swatch; see ChartCss.
  const std::string colour = "s" + std::to_string(AIndex % kSeriesColours);
  // Escaped once and used both in the data-name attribute and in the group's <title>.
  const std::string name = HtmlOfText(series.Name);
  std::string points;
  // Points are joined in their stored order, so the line follows the order of Points.
  for (const TChartPoint& point : series.Points) {
    if (!points.empty()) points += ' ';
    points +=
        Point(XOfDay(AChart, static_cast<long double>(point.Day)), YOfValue(AAxis, point.Value));
  }
  std::string out = "<g class=\"series\" data-name=\"" + name + "\">\n<title>" + name +
                    "</title>\n<polyline class=\"line " + colour + "\" points=\"" + points +
                    "\"/>\n";
  // A series of one point also gets a radius-4 dot at that point.
  if (series.Points.size() == 1) {
    const TChartPoint& only = series.Points.front();
    out += "<circle class=\"dot " + colour + "\" cx=\"" +
           Coord(XOfDay(AChart, static_cast<long double>(only.Day))) + "\" cy=\"" +
           Coord(YOfValue(AAxis, only.Value)) + "\" r=\"4\"/>\n";
  }
  // The legend entry sits inside the series group, so it shares the group's <title> and data-name.
  return out + LegendEntry(series.Name, AIndex, colour) + "</g>\n";
}

// Series without points do not count: a chart whose every series is empty is drawn by EmptyChart.
bool HasPoints(const TChart& AChart) {
  return std::any_of(AChart.Series.begin(), AChart.Series.end(),
                     [](const TChartSeries& series) { return !series.Points.empty(); });
}

// aria-labelledby points at the <title> by this id, so two charts on one page with the same title
// share an id.
std::string SvgStart(const TChart& AChart, double AHeight) {
  const std::string titleId = IdOfTitle(AChart.Title) + "-title";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " +
         Coord(kWidth) + " " + Coord(AHeight) + "\" role=\"img\" aria-labelledby=\"" + titleId +
         "\">\n<title id=\"" + titleId + "\">" + HtmlOfText(AChart.Title) + "</title>\n";
}

// A fixed 286-unit-high frame with a centred message and no legend or axes.
std::string EmptyChart(const TChart& AChart) {
  return SvgStart(AChart, kPlotBottom + kPlotTop) + "<rect class=\"frame\" x=\"" +
         Coord(kPlotLeft) + "\" y=\"" + Coord(kPlotTop) + "\" width=\"" +
         Coord(kPlotRight - kPlotLeft) + "\" height=\"" + Coord(kPlotBottom - kPlotTop) + "\"/>\n" +
         Text("empty", "middle", (kPlotLeft + kPlotRight) / 2, (kPlotTop + kPlotBottom) / 2,
              "No figures yet") +
         "</svg>\n";
}

}  // namespace

std::string SvgLineChart(const TChart& AChart) {
  if (!HasPoints(AChart)) return EmptyChart(AChart);
  // Rounds up: three series need two rows.
  const size_t legendRows = (AChart.Series.size() + kLegendColumns - 1) / kLegendColumns;
  // The last legend baseline is at 324 + (rows - 1) × 26; the height leaves 14 units below it. Two
  // rows give 324 + 52 - 12 = 364.
  const double height = kLegendTop + static_cast<double>(legendRows) * kLegendRowHeight - 12;
  // Computed once, so the grid, every polyline and every dot share one scale.
  const TValueAxis axis = ValueAxisOf(AChart);
  std::string out = SvgStart(AChart, height) + Axes(AChart, axis);
  // Series are drawn in order, so later lines paint over earlier ones.
  for (size_t i = 0; i < AChart.Series.size(); ++i) out += SeriesGroup(AChart, axis, i);
  return out + "</svg>\n";
}

// The sN rules set both stroke, for the polylines, and color, which the dot and swatch rules fill
// with through currentColor.
std::string ChartCss() {
  static const char* const kColours[kSeriesColours] = {"#4e79a7", "#f28e2b", "#e15759", "#76b7b2",
                                                       "#59a14f", "#edc948", "#b07aa1", "#ff9da7",
                                                       "#9c755f", "#bab0ac"};
  std::string css =
      ".chart{display:block;width:100%;height:auto;font-family:sans-serif}\n"
      ".chart text{font-size:18px;fill:currentColor}\n"
      ".chart .grid{stroke:currentColor;stroke-opacity:.15;stroke-width:1}\n"
      ".chart .axis{stroke:currentColor;stroke-opacity:.6;stroke-width:1.5}\n"
      ".chart .frame{fill:none;stroke:currentColor;stroke-opacity:.3}\n"
      ".chart .empty{font-size:22px;fill-opacity:.7}\n"
      ".chart .line{fill:none;stroke-width:2.5;stroke-linejoin:round;stroke-linecap:round}\n"
      ".chart .dot,.chart .swatch{fill:currentColor;stroke:none}\n";
  // Makes s0 to s9, matching the index modulo kSeriesColours that SeriesGroup uses.
  for (int i = 0; i < kSeriesColours; ++i) {
    const std::string colour = kColours[i];
    css += ".chart .s" + std::to_string(i) + "{stroke:" + colour + ";color:" + colour + "}\n";
  }
  return css;
}
