// The game's shared files and screens as the stress programs read them: the
// line formats of news, obituaries, feeds and the gambling log, mail
// entries, the Wall, and the figures of the status screen.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// AText with every regular-expression special character escaped.
std::string RegexQuote(const std::string& AText);

// A line of a news file, obituary file or feed as its reader sees it: pipe
// colour codes and the leading timestamp taken off.
std::string EventText(const std::string& ALine);

enum class TPendingKind { Feed, Mail };
// The feed lines (as EventText) and mail lines a login screen showed.
std::vector<std::pair<TPendingKind, std::string>> PendingLinesShown(const std::string& AShown);

// The figures of the last status screen in AShown, by field name (Acres,
// Money, Soldiers, Nobles, Markets, Mills, Shipyards, FightsWon, FightsLost,
// YearsPlayed).
std::vector<std::pair<std::string, int64_t>> StatusFigures(const std::string& AShown);

// The kinds of line files; each checker returns one text per fault.
enum class TLogKind { News, Deaths, Feed, Gamble };
std::vector<std::string> CheckLogFile(const std::string& APath, TLogKind AKind);

// One mail entry: header, the lines as typed and the closing line.
struct TMailEntry {
  std::string Sender, Recipient;
  std::vector<std::string> Lines;
};
// Parses a mailbox or the mail log into entries; AFaults gets every line
// that does not fit the entry layout. ATrimmed: the file may begin in the
// middle of an entry (the mail log after trimming).
std::vector<TMailEntry> ParseMailFile(const std::string& AText, bool ATrimmed,
                                      std::vector<std::string>& AFaults);

// One Wall slot.
struct TWallSlot {
  std::string Body, Author;
};
// The Wall's ten slots; AFaults gets what is wrong with the file's layout.
std::vector<TWallSlot> ParseWall(const std::string& AText, std::vector<std::string>& AFaults);

// Whole lines: the text is empty or ends with a line break.
bool EndsWithWholeLine(const std::string& AText);
