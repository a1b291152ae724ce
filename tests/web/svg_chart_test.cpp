// Line charts as inline SVG: one line a series, escaped names, axes that
// hold any 64-bit figure, and markup that parses as XML.
#include "web/svg_chart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace {

// A day number is an encoded date's milliseconds divided by this, the unit the charts' day bounds
// and points are given in.
constexpr int64_t kMillisPerDay = 86400000;

int64_t DayOf(int year, int month, int day) {
  return EncodeDateTime(year, month, day).Millis / kMillisPerDay;
}

// Each smatch points into AText, so the text must outlive the results; TextsOfClass copies group 1
// into strings, so its callers may pass a temporary.
std::vector<std::smatch> Matches(const std::string& AText, const std::string& APattern) {
  const std::regex pattern(APattern);
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(AText.begin(), AText.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.push_back(*it);
  }
  return found;
}

std::vector<std::string> TextsOfClass(const std::string& ASvg, const std::string& AClass) {
  std::vector<std::string> texts;
  // The [^<]* group matches plain text only, so a text element holding a child tag is not counted.
  for (const auto& m : Matches(ASvg, "<text class=\"" + AClass + "\"[^>]*>([^<]*)</text>")) {
    texts.push_back(m[1]);
  }
  return texts;
}

// Every coordinate pair of a points attribute lies inside the view box.
size_t CheckedPairs(const std::string& APoints, double AWidth, double AHeight) {
  // Pairs are split on whitespace and read as x,y; a pair that fails to parse keeps -1 and so also
  // fails the range check. The count lets callers match pairs to points.
  std::istringstream in(APoints);
  std::string pair;
  size_t count = 0;
  while (in >> pair) {
    double x = -1, y = -1;
    char comma = 0;
    std::istringstream coords(pair);
    EXPECT_TRUE(coords >> x >> comma >> y && comma == ',') << pair;
    EXPECT_TRUE(x >= 0 && x <= AWidth && y >= 0 && y <= AHeight) << pair;
    ++count;
  }
  return count;
}

// Pipes the markup through xmllint; skips the test when it is not installed.
void ExpectWellFormedXml(const std::string& AMarkup) {
  // command -v exits non-zero when the tool is missing. GTEST_SKIP marks the test skipped but
  // leaves only this helper, so each caller calls it last, or in a loop goes on to the next chart.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint is not installed: the XML check is skipped";
  }
  // xmllint reads the markup from standard input; pclose returns its exit status, non-zero on a
  // parse error.
  FILE* lint = ::popen("xmllint --noout -", "w");
  ASSERT_NE(nullptr, lint);
  std::fwrite(AMarkup.data(), 1, AMarkup.size(), lint);
  EXPECT_EQ(0, ::pclose(lint)) << AMarkup;
}

TChartSeries Series(const std::string& AName, int64_t AFirstDay,
                    const std::vector<int64_t>& AValues) {
  // Values land on consecutive days starting at AFirstDay.
  TChartSeries series{AName, {}};
  for (size_t i = 0; i < AValues.size(); ++i) {
    series.Points.push_back({AFirstDay + static_cast<int64_t>(i), AValues[i]});
  }
  return series;
}

TEST(SvgLineChart, EachSeriesIsOneLineWithAPairAPoint) {
  // Days 100 to 103 hold the longest series of four points. Eleven series check that the s class
  // cycles through ten names (the eleventh is s0) and that the three one-point series, i = 0, 4
  // and 8, alone get a dot.
  TChart chart{"Acres", 100, 103, {}};
  for (int i = 0; i < 11; ++i) {
    chart.Series.push_back(
        Series("Realm " + std::to_string(i), 100, std::vector<int64_t>(i % 4 + 1, i * 1000)));
  }
  const std::string svg = SvgLineChart(chart);
  const auto box = Matches(svg, R"(viewBox="0 0 (\d+) (\d+)\")");
  ASSERT_EQ(1u, box.size());
  const double width = std::stod(box[0][1]), height = std::stod(box[0][2]);
  EXPECT_EQ(640, width);

  const auto lines = Matches(svg, R"re(<polyline class="line s(\d)" points="([^"]*)")re");
  ASSERT_EQ(11u, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(std::to_string(i % 10), lines[i][1]);
    EXPECT_EQ(i % 4 + 1, CheckedPairs(lines[i][2], width, height)) << i;
  }
  EXPECT_EQ(11u, Matches(svg, "<g class=\"series\"").size());
  EXPECT_EQ(3u, Matches(svg, "<circle class=\"dot").size()) << "only single points get a dot";
  EXPECT_EQ(11u, TextsOfClass(svg, "legend").size());
  ExpectWellFormedXml(svg);
}

TEST(SvgLineChart, HostileNamesShowAsTyped) {
  // Every name goes through the code page conversion and escaping: \x82 becomes é, bytes 0x01 and
  // 0x7F become glyphs, the pipe code stays literal and &amp; is escaped again. The legend
  // shortens a 60-character name while data-name keeps it whole.
  TChart chart{"Gold & \"glory\" <b>", 5, 6, {}};
  chart.Series.push_back(Series("<script>alert(1)</script>", 5, {1, 2}));
  chart.Series.push_back(Series("\"onerror=alert(1) x='", 5, {3}));
  chart.Series.push_back(Series("Jos\x82 \xB0\x01\x7F |0C&amp;", 5, {4, 5}));
  chart.Series.push_back(Series(std::string(60, 'W'), 5, {6}));
  const std::string svg = SvgLineChart(chart);

  EXPECT_EQ(std::string::npos, svg.find("<script")) << svg;
  EXPECT_EQ(std::string::npos, svg.find("<b>"));
  EXPECT_NE(std::string::npos, svg.find("data-name=\"&lt;script&gt;alert(1)&lt;/script&gt;\""));
  EXPECT_NE(std::string::npos, svg.find("data-name=\"&quot;onerror=alert(1) x=&#39;\""));
  const std::string jose = "Jos\u00e9 \u2591\u263a\u2302 |0C&amp;amp;";
  EXPECT_NE(std::string::npos, svg.find("<title>" + jose + "</title>"));
  const auto legend = TextsOfClass(svg, "legend");
  ASSERT_EQ(4u, legend.size());
  EXPECT_EQ(jose, legend[2]);
  EXPECT_LT(legend[3].size(), 40u) << "a long name is cut in the legend";
  EXPECT_NE(std::string::npos, svg.find("data-name=\"" + std::string(60, 'W') + "\""));
  ExpectWellFormedXml(svg);
}

TEST(SvgLineChart, ValueAxisHasRoundShortFigures) {
  const int64_t kMax = std::numeric_limits<int64_t>::max();
  const int64_t kMin = std::numeric_limits<int64_t>::min();
  // Figures start at zero or below and step by round amounts with k, M and E suffixes; an all-zero
  // series still gets a span of 0 to 1. The top figure 10E exceeds int64_t's maximum of about
  // 9.22E, which the last two cases reach.
  const struct {
    std::vector<int64_t> Values;
    std::vector<std::string> Figures;
  } cases[] = {
      {{0, 0}, {"0", "1"}},
      {{3, 999}, {"0", "250", "500", "750", "1k"}},
      {{1200}, {"0", "500", "1k", "1.5k"}},
      {{10000, 2}, {"0", "2.5k", "5k", "7.5k", "10k"}},
      {{3200000}, {"0", "1M", "2M", "3M", "4M"}},
      {{-1500, -20}, {"-1.5k", "-1k", "-500", "0"}},
      {{kMax, kMax - 1}, {"0", "2.5E", "5E", "7.5E", "10E"}},
      {{kMin, kMax}, {"-10E", "-5E", "0", "5E", "10E"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Values.front());
    const TChart chart{"Gold", 0, 9, {Series("A", 0, c.Values)}};
    const std::string svg = SvgLineChart(chart);
    std::vector<std::string> figures = TextsOfClass(svg, "figure");
    EXPECT_EQ(c.Figures, figures);
    const auto line = Matches(svg, R"re(points="([^"]*)")re");
    ASSERT_EQ(1u, line.size());
    // The pairs must fit the 640 by 400 box however large the values are.
    EXPECT_EQ(c.Values.size(), CheckedPairs(line[0][1], 640, 400));
  }
}

TEST(SvgLineChart, DayAxisNamesDates) {
  const int64_t dec15 = DayOf(2026, 12, 15);
  // One day: every point in the middle, no division by a span of zero.
  const TChart oneDay{"Serfs", dec15, dec15, {Series("A", dec15, {7}), Series("B", dec15, {9})}};
  std::string svg = SvgLineChart(oneDay);
  EXPECT_EQ(std::vector<std::string>{"Dec 15"}, TextsOfClass(svg, "date"));
  for (const auto& m : Matches(svg, R"re(points="([^",]*),)re")) EXPECT_EQ("336", m[1]);
  EXPECT_EQ(std::string::npos, svg.find("nan"));
  EXPECT_EQ(std::string::npos, svg.find("inf"));

  const TChart year{
      "Serfs", DayOf(2026, 1, 1), DayOf(2026, 12, 31), {Series("A", DayOf(2026, 1, 1), {1, 2})}};
  svg = SvgLineChart(year);
  const std::vector<std::string> dates = TextsOfClass(svg, "date");
  // A year-long span gets five date labels, the first and last being the chart's own bounds.
  ASSERT_EQ(5u, dates.size());
  EXPECT_EQ("Jan 1", dates.front());
  EXPECT_EQ("Dec 31", dates.back());

  // With a span of two days each day gets its own label.
  const TChart twoDays{"Serfs", dec15, dec15 + 1, {Series("A", dec15, {1, 2})}};
  EXPECT_EQ((std::vector<std::string>{"Dec 15", "Dec 16"}),
            TextsOfClass(SvgLineChart(twoDays), "date"));
}

TEST(SvgLineChart, WithoutPointsSaysSo) {
  // A chart with no series and one whose only series has no points both count as empty.
  for (const TChart& chart :
       {TChart{"Acres", 3, 9, {}}, TChart{"Acres", 3, 9, {TChartSeries{"Nobody", {}}}}}) {
    const std::string svg = SvgLineChart(chart);
    EXPECT_EQ(std::vector<std::string>{"No figures yet"}, TextsOfClass(svg, "empty"));
    EXPECT_EQ(std::string::npos, svg.find("<polyline"));
    ExpectWellFormedXml(svg);
  }
}

TEST(SvgLineChart, IdsComeFromTheTitleAsASafeToken) {
  // The id is the title lowercased, with each run of other characters turned into one hyphen and
  // the ends trimmed, framed by chart- and -title; an empty title leaves chart-title.
  const TChart gold{"Gold of the \"Realms\" <2026>", 0, 1, {Series("A", 0, {1})}};
  const std::string svg = SvgLineChart(gold);
  EXPECT_NE(std::string::npos, svg.find("aria-labelledby=\"chart-gold-of-the-realms-2026-title\""));
  EXPECT_NE(std::string::npos, svg.find("<title id=\"chart-gold-of-the-realms-2026-title\">"));
  EXPECT_NE(std::string::npos, SvgLineChart(TChart{"", 0, 1, {}}).find("id=\"chart-title\""));
}

}  // namespace
