/*
 * Builds the board's four HTML pages from a TBoardSite. Each page's content is made of Section
 * blocks and wrapped by FramedPage with the shared frame. Tables go through Table, which takes
 * column kinds and a note for when there are no rows. Board texts pass through HtmlOfText, or
 * HtmlOfColouredText for Wall bodies, before they enter the markup, and figures go through
 * GroupedNumber.
 */
#include "web/board_pages.h"

#include "web/html_text.h"

namespace {

std::vector<std::vector<std::string>> RealmRows(const std::vector<TRealmRow>& ARealms) {
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < ARealms.size(); ++i) {
    const TRealmRow& realm = ARealms[i];
    // The number shown is the row's position counted from 1, so the rows must arrive already
    // ordered.
    rows.push_back({std::to_string(i + 1), HtmlOfText(realm.Title), HtmlOfText(realm.Name),
                    GroupedNumber(realm.Figure)});
  }
  return rows;
}

std::string RealmTable(const std::vector<TRealmRow>& ARealms, const char* AFigure) {
  // AFigure names the last column, so one table serves both acres and soldiers.
  return Table({{"#"}, {"Title"}, {"Ruler", TColumnKind::Names}, {AFigure, TColumnKind::Figures}}, RealmRows(ARealms), "No realms yet.");
}

std::string EmperorsTable(const std::vector<TCrowningRow>& AEmperors) {
  std::vector<std::vector<std::string>> rows;
  for (const TCrowningRow& crowning : AEmperors) {
    // The crowning date is board text too and is escaped like the name.
    rows.push_back({HtmlOfText(crowning.Name), HtmlOfText(crowning.Date)});
  }
  return Table({{"Emperor", TColumnKind::Names}, {"Crowned"}}, rows, "No emperor has been crowned yet.");
}

std::string HallTable(const std::vector<THallRow>& AHall) {
  std::vector<std::vector<std::string>> rows;
  for (const THallRow& entry : AHall) {
    rows.push_back({HtmlOfText(entry.Name), GroupedNumber(entry.Crowned)});
  }
  return Table({{"Ruler", TColumnKind::Names}, {"Times crowned", TColumnKind::Figures}}, rows, "The hall of fame is empty.");
}

std::string FrontContent(const TBoardSite& ASite) {
  return Section("round", "The round", "<p>" + HtmlOfText(ASite.RoundState) + "</p>\n") +
         Section("realms", "Largest realms", RealmTable(ASite.LargestRealms, "Acres")) +
         Section("armies", "Largest armies", RealmTable(ASite.LargestArmies, "Soldiers")) +
         Section("charts", "Over time",
                 ChartFigures({&ASite.AcresChart, &ASite.ArmiesChart})) +
         Section("emperors", "Last emperors", EmperorsTable(ASite.LastEmperors)) +
         Section("hall", "Hall of fame", HallTable(ASite.HallOfFame));
}

// Anonymous posts are shown as the game shows them to callers.
std::string WallAuthor(const TWallSlot& ASlot) {
  // An author beginning with '*' is shown only as Anonymous, and the rest of that name never
  // reaches the page.
  if (!ASlot.Author.empty() && ASlot.Author[0] == '*') return "Anonymous";
  return HtmlOfText(ASlot.Author);
}

// Oldest first, as the Wall's screen shows them.
std::string WallContent(const TWallSlots& AWall) {
  std::string posts;
  // Walking from the highest slot down to 0 puts slot 0 last on the page.
  for (int i = WALL_SLOTS - 1; i >= 0; --i) {
    const TWallSlot& slot = AWall[static_cast<size_t>(i)];
    // Empty slots are skipped, so a partly filled Wall shows no blank posts.
    if (slot.Body.empty()) continue;
    // The body keeps its pipe colours through HtmlOfColouredText, while the author is escaped as
    // plain text.
    posts += "<div class=\"post\"><div class=\"screen\"><div>" + HtmlOfColouredText(slot.Body) +
             "</div></div><p class=\"by\">&#8212; " + WallAuthor(slot) + "</p></div>\n";
  }
  // The note appears only when every slot was empty.
  if (posts.empty()) posts = NoneNote("Nobody has written on the Wall yet.") + "\n";
  return Section("wall", "The Wall", posts);
}

}  // namespace

std::vector<TWebPage> BoardPages(const TBoardSite& ASite) {
  const TSiteFrame& frame = ASite.Frame;
  return {
      {kFrontPage.File, FramedPage(frame, kFrontPage, FrontContent(ASite))},
      {kNewsPage.File, FramedPage(frame, kNewsPage,
                                  Section("news", "News", ScreenLines(ASite.News, "No news yet.")))},
      {kDeathsPage.File,
       FramedPage(frame, kDeathsPage,
                  Section("deaths", "Obituaries", ScreenLines(ASite.Deaths, "Nobody has died yet.")))},
      {kWallPage.File, FramedPage(frame, kWallPage, WallContent(ASite.Wall))},
  };
}
