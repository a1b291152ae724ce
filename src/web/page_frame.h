// What every page of the site shares: the frame around its content (the
// heading, the links between the pages, the stamp of the run that wrote it),
// the one stylesheet, and the small pieces the pages are built of. Pages are
// polyglot: HTML5 that also parses as XML, with nothing loaded from another
// site and no script.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "web/svg_chart.h"

inline constexpr const char* kStylesheetFile = "varkand.css";

// A file of the site: its name in the web directory and its text.
struct TWebPage {
  std::string Name;
  std::string Content;
};

// The site's pages, in the order of the links between them.
struct TPageLink {
  const char* File;
  const char* Label;
};
inline constexpr TPageLink kFrontPage{"index.html", "Standings"};
inline constexpr TPageLink kNewsPage{"news.html", "News"};
inline constexpr TPageLink kDeathsPage{"deaths.html", "Obituaries"};
inline constexpr TPageLink kWallPage{"wall.html", "The Wall"};
inline constexpr TPageLink kLeaguePage{"league.html", "League"};

// What the frame says around every page.
struct TSiteFrame {
  std::string Title = "Varkand";  // plain ASCII
  bool InLeague = false;          // the league's page is linked
  std::string WrittenAt;          // when the run wrote the pages
};

// A whole page: APage's heading and AContent (HTML) in the frame.
std::string FramedPage(const TSiteFrame& AFrame, const TPageLink& APage, const std::string& AContent);

// The stylesheet every page links.
TWebPage Stylesheet();

// A figure with thousands separated: 1,234,567.
std::string GroupedNumber(int64_t AValue);

// A <section> with a heading (plain ASCII) around AContent.
std::string Section(const std::string& AId, const std::string& AHeading, const std::string& AContent);

// A column of a table: its heading (plain ASCII) and what it holds: short
// words (never broken), names (broken anywhere rather than widen the page)
// or figures (right-aligned, never broken).
enum class TColumnKind { Words, Names, Figures };
struct TColumn {
  const char* Heading;
  TColumnKind Kind = TColumnKind::Words;
};

// A table: the columns and rows of cells already HTML; ANone is said instead
// when there are no rows. Wide tables scroll inside their box, never the
// page.
std::string Table(const std::vector<TColumn>& AColumns,
                  const std::vector<std::vector<std::string>>& ARows, const std::string& ANone);

// Lines of the board with their colour codes, as on a caller's screen; ANone
// when there are none.
std::string ScreenLines(const std::vector<std::string>& ALines, const std::string& ANone);

// A short note in place of what is not there ("No news yet.").
std::string NoneNote(const std::string& AText);

// Charts, each with its caption.
std::string ChartFigures(std::initializer_list<const TChart*> ACharts);
