/*
 * Turns the game's log files and captured screens into pieces the stress programs can check. Each
 * log line must fully match one regular expression for its kind; the expressions are built from a
 * shared timestamp and pipe colour codes, and EventText strips both again to leave what a reader
 * sees. Screens are scanned for the feed and mail lines shown at login and for the figures of the
 * last status screen. Mailboxes and the Wall are split into entries and slots, and layout faults
 * are added to a list instead of ending the parse.
 */
#include "stress/formats.h"

#include <map>
#include <regex>

#include "platform/files.h"
#include "stress/caller.h"

namespace {

// Month, two-digit day, two spaces, an hour of one or two digits, minutes and AM or PM, as in "Jan
// 05  3:09 PM".
const std::string kStamp = R"([A-Z][a-z]{2} \d{2}  \d{1,2}:\d{2} [AP]M)";

// The layout is a pipe and the colour code, the stamp, a space and pipe, then ARest, which begins
// with the next code. Line("0C", the executed pattern) matches "|0CJan 05  3:09 PM |03Bob executed
// Ann.".
std::regex Line(const std::string& AColour, const std::string& ARest) {
  return std::regex(R"(\|)" + AColour + kStamp + R"( \|)" + ARest);
}

// Built once on first use. The gambling patterns carry no colour codes, and four feed patterns
// carry a code but no stamp. at() throws for a kind without an entry.
const std::vector<std::regex>& Patterns(TLogKind AKind) {
  static const std::map<TLogKind, std::vector<std::regex>> patterns = {
      {TLogKind::News,
       {Line("0C", R"(03.+ executed .+\.)"), Line("0C", R"(03.+ defeated .+!)"),
        Line("0C", R"(03.+ resisted .+!)"),
        Line("02", R"(06.+ raided .+'s palace for \$\d+ dollars\.)"),
        Line("02", R"(06.+ raided .+'s varkand for \d+ (mill|market|shipyard)s?\.)"),
        Line("02", R"(06.+ destroyed 10% of .+'s palace during a raid\.)"),
        Line("02", R"(06.+ failed on an attempted raid on .+\.)"),
        Line("02", R"(06.+ was caught spying on .+!)"), Line("02", R"(06.+ jousted .+\.)"),
        Line("02", R"(06.+ put the .+ on .+\.)")}},
      {TLogKind::Deaths,
       {Line("0C", R"(03.+ was executed by .+\.)"),
        Line("06", R"(03.* .+ was overthrown for becoming an inactive ruler!\|07)")}},
      {TLogKind::Feed,
       {Line("07", R"(06.+ raided your Palace for \$\d+ dollars!)"),
        Line(
            "07",
            R"(06.+ attempted a raid of your Palace for money! You overcame this raid killing -?\d+ of their soldiers\.)"),
        Line("07", R"(06.+ raided your Varkand and took over \d+ (mill|market|shipyard)s?!)"),
        Line(
            "07",
            R"(06.+ attempted a raid of your (Mills|Markets|Shipyards)! You overcame this raid killing -?\d+ soldiers\.)"),
        Line("07", R"(06.+ raided your Palace!)"), Line("02", R"(03You killed a spy sent by .+\.)"),
        Line("02", R"(03Your Noble Lost, he swears loyalty to .+!)"),
        Line("02", R"(03Your Noble Won, the opponents noble swears loyalty to you!)"),
        Line("02", R"(06.+ attacked you, killing \d+ soldiers? and defeating you!)"),
        Line(
            "02",
            R"(06.+ attacked you, killing \d+ soldiers?, but you defeated him killing \d+ soldiers?!)"),
        std::regex(R"(\|05You lost \d+ nobles? in the battle\.)"),
        std::regex(R"(\|06You are forced to pay \d+ dollars for war reparation\.)"),
        std::regex(R"(\|02\d+ acres of land were lost\.)"),
        std::regex(R"(\|02You seized \d+ acres? of land!)"),
        Line("02", R"(06.+ put the .+ on you!)")}},
      {TLogKind::Gamble,
       {std::regex(kStamp + R"(  .+ (won|lost) \d+ dollars \(Odds [2-5]:1 Num=[1-5]\))"),
        std::regex(kStamp + R"(  .+ leaves with \d+ (more|less) dollars\.)")}},
  };
  return patterns.at(AKind);
}

// Drops each pipe followed by two hex digits, wherever it stands in the text.
std::string WithoutPipeCodes(const std::string& AText) {
  static const std::regex code(R"(\|[0-9A-Fa-f]{2})");
  return std::regex_replace(AText, code, "");
}

}  // namespace

// Puts a backslash before each special character. "Bob.lock" becomes "Bob\.lock", so a pattern
// built from it matches only that exact name.
std::string RegexQuote(const std::string& AText) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string out;
  for (char c : AText) {
    if (special.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string EventText(const std::string& ALine) {
  static const std::regex stamp("^" + kStamp + " ");
  // The codes go first because the stamp pattern is anchored at the start. "|0CJan 05  3:09 PM
  // |03Bob executed Ann." becomes "Jan 05  3:09 PM Bob executed Ann.", then loses the stamp and
  // one space to give "Bob executed Ann."; trailing spaces are trimmed last.
  std::string text = std::regex_replace(WithoutPipeCodes(ALine), stamp, "");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A heading line switches the section and is not itself recorded; "Press any key" closes the
// section. A feed line counts when text remains after EventText. In the mail section, only lines
// shaped like the callers' typed mail lines count.
std::vector<std::pair<TPendingKind, std::string>> PendingLinesShown(const std::string& AShown) {
  static const std::regex mailLine(R"(^mail \d+ from .+ line \d+$)");
  std::vector<std::pair<TPendingKind, std::string>> found;
  enum { None, Feed, Mail } section = None;
  for (const std::string& line : PlainLines(AShown)) {
    if (line.find("--- Combat news while you were away ---") != std::string::npos) {
      section = Feed;
    } else if (line.find("--- You have new mail ---") != std::string::npos) {
      section = Mail;
    } else if (line.find("Press any key") != std::string::npos) {
      section = None;
    } else if (section == Feed && !EventText(line).empty()) {
      found.emplace_back(TPendingKind::Feed, EventText(line));
    } else if (section == Mail && std::regex_match(line, mailLine)) {
      found.emplace_back(TPendingKind::Mail, line);
    }
  }
  return found;
}

std::vector<std::pair<std::string, int64_t>> StatusFigures(const std::string& AShown) {
  // rfind takes the last status screen, so figures from earlier screens in the same capture are
  // ignored.
  const size_t at = AShown.rfind("--------- Your Current Status ---------");
  if (at == std::string::npos) return {};
  static const std::vector<std::pair<std::string, std::regex>> figures = {
      {"Acres", std::regex(R"(Acres:\s+(-?\d+))")},
      {"Money", std::regex(R"(Money:\s+(-?\d+) gold)")},
      {"Soldiers", std::regex(R"(Soldiers:\s+(-?\d+))")},
      {"Nobles", std::regex(R"(Nobles:\s+(-?\d+))")},
      {"Markets", std::regex(R"(Markets:\s+(-?\d+))")},
      {"Mills", std::regex(R"(Mills:\s+(-?\d+))")},
      {"Shipyards", std::regex(R"(Shipyards:\s+(-?\d+))")},
      {"FightsWon", std::regex(R"(Fights:\s+(-?\d+) won)")},
      {"FightsLost", std::regex(R"(won / (-?\d+) lost)")},
      {"YearsPlayed", std::regex(R"(Years Played:\s+(-?\d+))")},
  };
  // Each field is searched from the heading onward. A field whose label is absent is left out, not
  // set to zero. "Fights: 3 won / 2 lost" gives FightsWon 3 and FightsLost 2.
  const std::string screen = AShown.substr(at);
  std::vector<std::pair<std::string, int64_t>> values;
  for (const auto& [field, pattern] : figures) {
    std::smatch m;
    if (std::regex_search(screen, m, pattern)) values.emplace_back(field, std::stoll(m[1]));
  }
  return values;
}

// An empty text counts as whole, so an empty file raises no fault.
bool EndsWithWholeLine(const std::string& AText) {
  return AText.empty() || AText.back() == '\n';
}

std::vector<std::string> CheckLogFile(const std::string& APath, TLogKind AKind) {
  std::vector<std::string> faults;
  if (!FileExists(APath)) return faults;
  const std::string text = ReadFileBytes(APath);
  if (!EndsWithWholeLine(text)) faults.push_back(APath + ": the last line is not whole");
  size_t from = 0;
  // Splitting by hand still checks a last line that has no break. Stopping when from reaches the
  // size means a trailing break adds no empty line, while an empty line in the middle fits no
  // pattern.
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool fits = false;
    for (const std::regex& p : Patterns(AKind)) fits = fits || std::regex_match(line, p);
    if (!fits) faults.push_back(APath + ": line not in its format: \"" + line + "\"");
  }
  return faults;
}

// An entry is a header line naming a sender, which may be empty, and a recipient, then one to five
// body lines, then a closing "|07". With ATrimmed, lines before the first header are skipped;
// otherwise such lines are faults. A header inside an open entry is a fault and starts a new
// entry. Body lines past the fifth are faulted and dropped.
std::vector<TMailEntry> ParseMailFile(const std::string& AText, bool ATrimmed,
                                      std::vector<std::string>& AFaults) {
  static const std::regex header(R"(\|07- \|06Message From \|0E(.*)\|06 to \|0E(.+)\|07 -\|02)");
  std::vector<TMailEntry> entries;
  if (!EndsWithWholeLine(AText)) AFaults.push_back("the last line is not whole");
  bool inEntry = false, started = !ATrimmed;
  for (const std::string& line : SplitLines(AText)) {
    std::smatch m;
    if (std::regex_match(line, m, header)) {
      if (inEntry) AFaults.push_back("an entry without its closing line");
      entries.push_back({m[1], m[2], {}});
      inEntry = started = true;
    } else if (!started) {
      continue;  // the tail of an entry the trim cut
    } else if (!inEntry) {
      AFaults.push_back("a line outside any entry: \"" + line + "\"");
    } else if (line == "|07") {
      if (entries.back().Lines.empty()) AFaults.push_back("an entry without lines");
      inEntry = false;
    } else if (entries.back().Lines.size() == 5) {
      AFaults.push_back("an entry of more than five lines");
    } else {
      entries.back().Lines.push_back(line);
    }
  }
  if (inEntry) AFaults.push_back("the last entry has no closing line");
  return entries;
}

std::vector<TWallSlot> ParseWall(const std::string& AText, std::vector<std::string>& AFaults) {
  const std::vector<std::string> lines = SplitLines(AText);
  if (!EndsWithWholeLine(AText)) AFaults.push_back("the Wall's last line is not whole");
  if (lines.size() != 20) {
    AFaults.push_back("the Wall has " + std::to_string(lines.size()) + " lines, not 20");
  }
  std::vector<TWallSlot> slots;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    slots.push_back({lines[i], lines[i + 1]});
    if ((lines[i].empty()) != (lines[i + 1] == "Nobody")) {
      AFaults.push_back("Wall slot " + std::to_string(i / 2 + 1) + " pairs \"" + lines[i] +
                        "\" with \"" + lines[i + 1] + "\"");
    }
  }
  return slots;
}
