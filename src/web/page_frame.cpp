/*
 * Shared page pieces: the HTML frame with its navigation, the stylesheet, and the table, screen,
 * section and chart builders. Page code composes them (Section around Table, ScreenLines or
 * ChartFigures, then FramedPage). The cell, screen and note helpers rely on the class names
 * defined in kLayoutCss. Headings and other plain text are escaped here; cell contents and
 * AContent must already be HTML.
 */
#include "web/page_frame.h"

#include "web/html_text.h"
#include "web/svg_chart.h"

namespace {

// These are the links every page shows, in this order; NavLinks appends the league link only when
// the frame is in a league.
const TPageLink kBoardLinks[] = {kFrontPage, kNewsPage, kDeathsPage, kWallPage};

// This stylesheet defines the classes the helpers emit (wide, name, num, none, screen, charts), so
// renaming one means changing both sides.
const char* const kLayoutCss = R"css(*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body { margin: 0; background: #101418; color: #d8dce0;
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif; }
header, main, footer { max-width: 60rem; margin: 0 auto; padding: 0.75rem 1rem; }
header { border-bottom: 1px solid #2c343c; }
h1 { margin: 0 0 0.4rem; font-size: 1.6rem; color: #f0c060; }
h2 { margin: 1.4rem 0 0.5rem; font-size: 1.2rem; color: #f0c060; }
nav { display: flex; flex-wrap: wrap; gap: 0.3rem 1rem; }
nav a { color: #8cc8ff; text-decoration: none; }
nav a[aria-current] { color: #ffffff; font-weight: bold; }
footer { color: #808890; font-size: 0.85rem; border-top: 1px solid #2c343c; }
p { margin: 0.4rem 0; }
.wide { max-width: 100%; overflow-x: auto; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.25rem 0.5rem; text-align: left; border-bottom: 1px solid #2c343c; }
.name { overflow-wrap: anywhere; }
th { color: #a8b0b8; font-weight: normal; }
.num { text-align: right; white-space: nowrap; }
.none { color: #808890; font-style: italic; }
.screen { margin: 0; padding: 0.5rem; background: #000000; color: #aaaaaa;
  font: 14px/1.35 "DejaVu Sans Mono", Consolas, monospace;
  white-space: pre-wrap; overflow-wrap: anywhere; }
.screen div { min-height: 1.35em; }
.post { margin: 0 0 0.8rem; }
.post .by { color: #55ffff; }
.charts figure { margin: 1rem 0; }
.charts figcaption { color: #a8b0b8; font-size: 0.9rem; }
svg.chart { display: block; width: 100%; max-width: 46rem; height: auto; }
)css";

std::string NavLinks(const TSiteFrame& AFrame, const TPageLink& ACurrent) {
  std::vector<TPageLink> links(std::begin(kBoardLinks), std::end(kBoardLinks));
  if (AFrame.InLeague) links.push_back(kLeaguePage);
  std::string nav = "<nav>";
  for (const TPageLink& link : links) {
    // The file names are compared as strings rather than as pointers, so a page is marked current
    // even when its name comes from another copy.
    const bool current = std::string(link.File) == ACurrent.File;
    nav += std::string("<a href=\"") + link.File + "\"" +
           (current ? " aria-current=\"page\"" : "") + ">" + link.Label + "</a>";
  }
  return nav + "</nav>";
}

// The cell's opening tag of a column's kind.
std::string CellTag(const char* ATag, TColumnKind AKind) {
  switch (AKind) {
    case TColumnKind::Figures: return std::string("<") + ATag + " class=\"num\">";
    case TColumnKind::Names: return std::string("<") + ATag + " class=\"name\">";
    // Words falls through to a plain tag with no class.
    case TColumnKind::Words: break;
  }
  return std::string("<") + ATag + ">";
}

std::string RowCells(const std::vector<TColumn>& AColumns, const std::vector<std::string>& ARow) {
  std::string row = "<tr>";
  for (size_t i = 0; i < ARow.size(); ++i) {
    // Cells beyond the declared columns are treated as Words.
    const TColumnKind kind = i < AColumns.size() ? AColumns[i].Kind : TColumnKind::Words;
    row += CellTag("td", kind) + ARow[i] + "</td>";
  }
  return row + "</tr>";
}

}  // namespace

std::string NoneNote(const std::string& AText) {
  return "<p class=\"none\">" + EscapeHtml(AText) + "</p>";
}

std::string FramedPage(const TSiteFrame& AFrame, const TPageLink& APage, const std::string& AContent) {
  // Only the frame title is escaped; the labels are the constant ASCII TPageLink texts. The same
  // title fills both <title> and <h1>.
  const std::string title = EscapeHtml(AFrame.Title) + ": " + APage.Label;
  return "<!DOCTYPE html>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
         "<meta charset=\"utf-8\" />\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'self'; img-src 'self'\" />\n"
         "<title>" + title + "</title>\n"
         "<link rel=\"stylesheet\" href=\"" + kStylesheetFile + "\" />\n"
         "</head>\n<body>\n<header>\n<h1>" + title + "</h1>\n" + NavLinks(AFrame, APage) +
         "\n</header>\n<main>\n" + AContent + "</main>\n<footer>\n<p>Written " +
         EscapeHtml(AFrame.WrittenAt) + ".</p>\n</footer>\n</body>\n</html>\n";
}

TWebPage Stylesheet() {
  // The layout comes first, then the colour classes and the chart rules.
  return {kStylesheetFile, std::string(kLayoutCss) + ColourClassesCss() + ChartCss()};
}

// Example: -1234567 gives the digits "-1234567" with sign 1; a comma goes before each digit that
// has a multiple of three digits remaining (the 6 after '2', the 3 after '5'), which yields
// "-1,234,567".
std::string GroupedNumber(int64_t AValue) {
  const std::string digits = std::to_string(AValue);
  const size_t sign = AValue < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  for (size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Section(const std::string& AId, const std::string& AHeading, const std::string& AContent) {
  // AId is inserted as it is; AContent must already be HTML.
  return "<section id=\"" + AId + "\">\n<h2>" + EscapeHtml(AHeading) + "</h2>\n" + AContent +
         "</section>\n";
}

std::string Table(const std::vector<TColumn>& AColumns,
                  const std::vector<std::vector<std::string>>& ARows, const std::string& ANone) {
  // An empty table prints only the note and no headings.
  if (ARows.empty()) return NoneNote(ANone) + "\n";
  std::string table = "<div class=\"wide\"><table>\n<thead><tr>";
  for (const TColumn& column : AColumns) table += CellTag("th", column.Kind) + EscapeHtml(column.Heading) + "</th>";
  table += "</tr></thead>\n<tbody>\n";
  for (const std::vector<std::string>& row : ARows) table += RowCells(AColumns, row) + "\n";
  return table + "</tbody></table></div>\n";
}

std::string ScreenLines(const std::vector<std::string>& ALines, const std::string& ANone) {
  if (ALines.empty()) return NoneNote(ANone) + "\n";
  std::string screen = "<div class=\"screen\">\n";
  // Each line gets its own div, and the .screen div min-height keeps blank lines visible.
  for (const std::string& line : ALines) screen += "<div>" + HtmlOfColouredText(line) + "</div>\n";
  return screen + "</div>\n";
}

std::string ChartFigures(std::initializer_list<const TChart*> ACharts) {
  std::string figures = "<div class=\"charts\">\n";
  for (const TChart* chart : ACharts) {
    // Every pointer is dereferenced, so each chart must exist; its title is escaped into the
    // caption.
    figures += "<figure>\n" + SvgLineChart(*chart) + "\n<figcaption>" + EscapeHtml(chart->Title) +
               "</figcaption>\n</figure>\n";
  }
  return figures + "</div>\n";
}
