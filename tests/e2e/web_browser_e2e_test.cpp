// The web pages of a nightly run opened in headless Chromium at a phone's
// width: rulers, Wall posts and news with hostile names stay text and run
// nothing, the charts draw a line per ruler with its points, and no page
// needs sideways scrolling. A screenshot of the front page is kept in
// test-artifacts beside the built program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/harness.h"
#include "e2e/realm_visit.h"
#include "e2e/webdriver.h"
#include "support/file_text.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kPages = {"index.html", "news.html", "deaths.html", "wall.html"};

struct TRuler {
  std::string Name;   // as stored: code page 437
  std::string Shown;  // as the page shows it: UTF-8
};

// Ruler i has acres 10000 + 1000 i and soldiers 100000 - 5000 i, so the
// ten largest realms are rulers 3 to 12 and the ten largest armies rulers 0
// to 9; the hostile ones (4 to 8) are in both. Ruler i has i + 1 days of
// history before today.
const std::vector<TRuler> kRulers = {
    {"Ann Lee", "Ann Lee"},
    {"Bob Roe", "Bob Roe"},
    {"Cid", "Cid"},
    {"Dee", "Dee"},
    {"<script>window.pwned=1</script>", "<script>window.pwned=1</script>"},
    {"<img src=x onerror=\"window.pwned=2\">", "<img src=x onerror=\"window.pwned=2\">"},
    {"\"onerror=window.pwned=3 x=\"", "\"onerror=window.pwned=3 x=\""},
    {"Bj\x94rn", "Bj\xC3\xB6rn"},  // code page 437: 0x94 is o with diaeresis
    {"Eve & Co", "Eve & Co"},
    {"Fay", "Fay"},
    {"Gus", "Gus"},
    {"Hal", "Hal"},
    {"Ivy", "Ivy"},
};

int64_t AcresOf(size_t AIndex) {
  return 10000 + 1000 * static_cast<int64_t>(AIndex);
}
int64_t SoldiersOf(size_t AIndex) {
  return 100000 - 5000 * static_cast<int64_t>(AIndex);
}
size_t HistoryDaysOf(size_t AIndex) {
  return AIndex + 1;
}

// "yyyy-mm-dd" of the local date ADaysAgo days before today.
std::string LocalDateAgo(int ADaysAgo) {
  namespace chr = std::chrono;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const chr::year_month_day day{chr::sys_days{chr::year{local.tm_year + 1900} /
                                              chr::month{static_cast<unsigned>(local.tm_mon + 1)} /
                                              chr::day{static_cast<unsigned>(local.tm_mday)}} -
                                chr::days{ADaysAgo}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

// Each ruler's days before today, oldest first, in order of date.
std::string HistoryFile() {
  std::string lines;
  for (int ago = static_cast<int>(HistoryDaysOf(kRulers.size() - 1)); ago >= 1; --ago) {
    for (size_t i = 0; i < kRulers.size(); ++i) {
      if (static_cast<int>(HistoryDaysOf(i)) < ago) continue;
      lines += LocalDateAgo(ago) + "\t" + std::to_string(AcresOf(i) - 100 * ago) + "\t" +
               std::to_string(SoldiersOf(i) - 50 * ago) + "\t2000\t9000\t1\t" + kRulers[i].Name +
               "\n";
    }
  }
  return lines;
}

const std::string kHostilePost = "|0CHear |0Eye!|07 <script>window.pwned=5</script> & <b>bold</b>";

std::string WallFile() {
  std::string wall = kHostilePost + "\n" + kRulers[5].Name + "\n" +
                     "|0AA quiet day in the |0Fnorth|07.\n" + kRulers[7].Name + "\n";
  for (int slot = 3; slot <= 10; ++slot) wall += "\nNobody\n";
  return wall;
}

std::string NewsFile() {
  return "|0AJan 02 |0F" + kRulers[4].Name + " |03took 300 acres from |0F" + kRulers[6].Name +
         "|07\r\n|0AJan 02 |0F" + kRulers[7].Name + " |03hired 50 soldiers|07\r\n";
}

std::string DeathsFile() {
  return "|06Jan 01 |03Lord " + kRulers[5].Name + " was executed by Ann Lee.|07\r\n";
}

// What a script sees of the page, as one string.
const char* kPageSummary = R"(
  const d = document.documentElement;
  return [document.title, typeof window.pwned,
          document.querySelectorAll('script, img').length,
          d.scrollWidth, d.clientWidth, window.innerWidth].join('\n');)";

// One line a chart's series: chart number, name, lines, points of the first.
const char* kChartSeries = R"(
  const rows = [];
  document.querySelectorAll('svg.chart').forEach((chart, c) => {
    rows.push(c + '\tchart');
    chart.querySelectorAll('g.series').forEach(g => {
      const lines = g.querySelectorAll('polyline');
      rows.push([c, g.getAttribute('data-name'), lines.length,
                 lines.length ? lines[0].points.numberOfItems : 0].join('\t'));
    });
  });
  return rows.join('\n');)";

std::vector<std::string> Fields(const std::string& AText, char ASeparator) {
  std::vector<std::string> fields;
  std::stringstream in(AText);
  for (std::string field; std::getline(in, field, ASeparator);) fields.push_back(field);
  return fields;
}

class WebBrowser : public ::testing::Test {
 protected:
  // The game, its nightly run and the browser are shared by the tests.
  static void SetUpTestSuite() {
#ifndef VARKAND_SANITIZED
    Game = std::make_unique<TDoorHarness>(VARKAND_BINARY);
    PrepareGame(*Game);
    RunLog = RunNightly(*Game, RunExit);
    Browser = std::make_unique<TWebDriver>(Game->Path("chromedriver.log"));
#endif
  }

  static void TearDownTestSuite() {
    Browser.reset();
    Game.reset();
  }

  void SetUp() override {
#ifdef VARKAND_SANITIZED
    GTEST_SKIP() << "runs in the plain suite only";
#endif
    ASSERT_EQ(0, RunExit) << RunLog;
    for (const std::string& page : kPages)
      ASSERT_TRUE(fs::exists(WebPath(page))) << page << "\n" << RunLog;
    if (!Browser->Ready()) GTEST_SKIP() << Browser->Why();
  }

  static std::string WebPath(const std::string& APage) {
    return Game->Path("web/" + APage);
  }

  static void Open(const std::string& APage) {
    Browser->Navigate("file://" + WebPath(APage));
  }

  static void PrepareGame(TDoorHarness& AGame) {
    AGame.WriteConfig("RANK.0=Lord\nRANK.1=Baron\nRANK.2=Duke\nRANK.3=Emperor\nWEBDIR=" +
                      AGame.Path("web") + "\n");
    std::string roster;
    for (size_t i = 0; i < kRulers.size(); ++i) {
      WriteRealm(
          AGame,
          [i](TVarkandStats& s) {
            s.Rank = 1;
            s.Acres = AcresOf(i);
            s.Soldiers = SoldiersOf(i);
          },
          kRulers[i].Name);
      roster += kRulers[i].Name + "\n";
    }
    AGame.WriteFile("data/VRK.PLAYERS", roster);
    AGame.WriteFile("data/Vrk.History", HistoryFile());
    AGame.WriteFile("data/Vrk.Wall", WallFile());
    AGame.WriteFile("data/VRK.NEWS", NewsFile());
    AGame.WriteFile("data/VRK.DEATHS", DeathsFile());
  }

  static std::string RunNightly(TDoorHarness& AGame, int& AExit) {
    AGame.Start({"-maint"}, TDoorStdio::Pipes);
    AGame.Close();
    std::string log = AGame.ReadFor(60000);
    AExit = AGame.WaitExit(10000);
    return log;
  }

  static inline std::unique_ptr<TDoorHarness> Game;
  static inline std::unique_ptr<TWebDriver> Browser;
  static inline std::string RunLog;
  static inline int RunExit = -1;
};

}  // namespace

// Every page loads, keeps the hostile texts as text, runs nothing and fits
// the phone's width.
TEST_F(WebBrowser, HostileTextsStayTextAndEveryPageFitsAPhone) {
  for (const std::string& page : kPages) {
    SCOPED_TRACE(page);
    Open(page);
    const std::vector<std::string> seen = Fields(Browser->Execute(kPageSummary), '\n');
    ASSERT_EQ(6u, seen.size());
    EXPECT_NE("", seen[0]) << "no title";
    EXPECT_EQ("undefined", seen[1]) << "a script ran";
    EXPECT_EQ("0", seen[2]) << "a script or image element came from a text";
    EXPECT_LE(std::stoi(seen[3]), std::stoi(seen[4])) << "scroll width over client width";
    EXPECT_NEAR(375, std::stoi(seen[5]), 20) << "the window's width did not take";
  }

  Open("index.html");
  const std::string cells = Browser->Execute(
      "return Array.from(document.querySelectorAll('td')).map(c => c.textContent).join('\\n');");
  for (size_t i = 3; i < 10; ++i)  // in both tables
    EXPECT_NE(std::string::npos, cells.find(kRulers[i].Shown)) << kRulers[i].Shown << "\n" << cells;

  const std::string bodyText = "return document.body.textContent;";
  Open("wall.html");
  const std::string wall = Browser->Execute(bodyText);
  for (const std::string& text : {std::string("<script>window.pwned=5</script> & <b>bold</b>"),
                                  kRulers[5].Shown, kRulers[7].Shown})
    EXPECT_NE(std::string::npos, wall.find(text)) << text << "\n" << wall;
  Open("news.html");
  const std::string news = Browser->Execute(bodyText);
  for (const size_t i : {4, 6, 7})
    EXPECT_NE(std::string::npos, news.find(kRulers[i].Shown)) << kRulers[i].Shown << "\n" << news;
  Open("deaths.html");
  const std::string deaths = Browser->Execute(bodyText);
  EXPECT_NE(std::string::npos, deaths.find(kRulers[5].Shown)) << deaths;
  for (const std::string* text : {&wall, &news, &deaths})
    EXPECT_FALSE(std::regex_search(*text, std::regex("\\|[0-9A-Fa-f]{2}")))
        << "a colour code left as text:\n"
        << *text;
}

// The charts of the ten largest realms and armies draw one line per ruler
// with a point for each day of history and today's; the front page's
// screenshot is kept.
TEST_F(WebBrowser, ChartsDrawEachRulerWithItsPointsAndTheFrontPageIsKept) {
  Open("index.html");
  const std::string series = Browser->Execute(kChartSeries);
  std::map<std::string, std::map<std::string, size_t>> charts;  // chart: name to points
  for (const std::string& row : Fields(series, '\n')) {
    const std::vector<std::string> f = Fields(row, '\t');
    if (f.size() == 2) charts[f[0]];
    if (f.size() != 4) continue;
    EXPECT_EQ("1", f[2]) << "lines of " << f[1] << " in chart " << f[0];
    EXPECT_TRUE(charts[f[0]].emplace(f[1], std::stoul(f[3])).second) << "twice: " << f[1];
  }
  std::map<std::string, size_t> byAcres, byArmy;  // the expected points of each chart's rulers
  for (size_t i = 0; i < kRulers.size(); ++i) {
    if (i >= 3) byAcres[kRulers[i].Shown] = HistoryDaysOf(i) + 1;
    if (i < 10) byArmy[kRulers[i].Shown] = HistoryDaysOf(i) + 1;
  }
  ASSERT_EQ(2u, charts.size()) << series;
  std::vector<std::map<std::string, size_t>> seen;
  for (const auto& [chart, rulers] : charts) seen.push_back(rulers);
  // The charts in whichever order the page has them: the first ruler has
  // the smallest realm and the largest army.
  if (seen[0].count(kRulers[0].Shown) != 0) std::swap(seen[0], seen[1]);
  EXPECT_EQ(byAcres, seen[0]) << series;
  EXPECT_EQ(byArmy, seen[1]) << series;

  const fs::path artefacts = fs::absolute(VARKAND_BINARY).parent_path() / "test-artifacts";
  fs::create_directories(artefacts);
  const std::string png = (artefacts / "web-front-page.png").string();
  fs::remove(png);
  Browser->Screenshot(png);
  EXPECT_EQ(0u, ReadAll(png).rfind("\x89PNG\r\n\x1a\n", 0)) << png;
}
