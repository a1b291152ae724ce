/*
 * Turns source text into the facts the checks need by first blanking comments and literal contents
 * with CodeOnly. Blanking keeps every character position and line break, so each later scan
 * searches the blanked copy and can map a position back to the original text or to its line.
 * QuotedIncludes, ExternVariables and NameUses each start from such a copy. IncludeGraph joins
 * QuotedIncludes results through unit names into the map that Circles walks with Tarjan's
 * algorithm. ReadSources supplies the files, sorted, and throws when one cannot be read.
 */
#include "source_scan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace checks {
namespace fs = std::filesystem;

namespace {

bool IsSourceFile(const fs::path& APath) {
  return APath.extension() == ".h" || APath.extension() == ".cpp";
}

// Binary mode keeps the bytes as they are, carriage returns included; a file that cannot be opened
// throws runtime_error naming its path.
std::string ReadWhole(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + APath.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Blanks [AFrom, ATo) of AText but its line breaks.
void Blank(std::string& AText, size_t AFrom, size_t ATo) {
  for (size_t i = AFrom; i < ATo && i < AText.size(); ++i) {
    if (AText[i] != '\n') AText[i] = ' ';
  }
}

// The end (one past) of the comment starting at APos.
size_t CommentEnd(const std::string& AText, size_t APos) {
  // The caller guarantees APos + 1 is inside the text. A line comment ends at its line break,
  // which is left unblanked so later lines keep their numbers; an unclosed block comment runs to
  // the end.
  if (AText[APos + 1] == '/') {
    const size_t eol = AText.find('\n', APos);
    return eol == std::string::npos ? AText.size() : eol;
  }
  const size_t close = AText.find("*/", APos + 2);
  return close == std::string::npos ? AText.size() : close + 2;
}

// The position of the closing quote of the literal opened at APos.
size_t LiteralClose(const std::string& AText, size_t APos) {
  const char quote = AText[APos];
  size_t i = APos + 1;
  // Stops at the matching quote or at a line break, so an unclosed literal cannot swallow later
  // lines; a backslash skips the next character, so the escaped quote in "a\"b" does not close it.
  while (i < AText.size() && AText[i] != quote && AText[i] != '\n') {
    i += AText[i] == '\\' ? 2 : 1;
  }
  return std::min(i, AText.size());
}

// The position of the closing quote of the raw string whose quote is at APos
// (R"delim( ... )delim").
size_t RawLiteralClose(const std::string& AText, size_t APos) {
  const size_t open = AText.find('(', APos);
  if (open == std::string::npos) return AText.size();
  // For R"x(...)x" the delimiter is x and the closing sequence )x" is three characters long, so
  // the result is close + 2, its final quote; with no '(' or no closing sequence the literal runs
  // to the end.
  const std::string closing = ")" + AText.substr(APos + 1, open - APos - 1) + "\"";
  const size_t close = AText.find(closing, open);
  return close == std::string::npos ? AText.size() : close + closing.size() - 1;
}

bool StartsRawLiteral(const std::string& AText, size_t AQuote) {
  // The R counts as a raw prefix only when it stands alone (at the start or after a non-identifier
  // character) or follows u8, so a name ending in R before a quote is not taken as raw.
  return AQuote > 0 && AText[AQuote - 1] == 'R' &&
         (AQuote < 2 || !IsIdentifierChar(AText[AQuote - 2]) ||
          AText.compare(AQuote - 3, 2, "u8") == 0);
}

// A quote after a digit separates the digits of a number (1'000).
bool IsDigitSeparator(const std::string& AText, size_t APos) {
  // Without this check the quote in 1'000 would open a character literal and blank code up to the
  // next quote on that line.
  return AText[APos] == '\'' && APos > 0 &&
         std::isdigit(static_cast<unsigned char>(AText[APos - 1])) != 0;
}

int LineAt(const std::string& AText, size_t APos) {
  // Counts the line breaks before APos, so the cost grows with the position; a position in a
  // CodeOnly copy gives the same line as in the original.
  return 1 + static_cast<int>(std::count(AText.begin(), AText.begin() + APos, '\n'));
}

// Whether the identifier at APos is a member or another scope's name.
bool IsQualified(const std::string& ACode, size_t APos) {
  size_t i = APos;
  while (i > 0 && (ACode[i - 1] == ' ' || ACode[i - 1] == '\t')) --i;
  // Spaces and tabs between the name and a preceding ., -> or :: were skipped, so "a . Session"
  // still counts as a member.
  if (i >= 1 && ACode[i - 1] == '.') return true;
  if (i >= 2 && ACode.compare(i - 2, 2, "->") == 0) return true;
  if (i >= 2 && ACode.compare(i - 2, 2, "::") == 0) {
    size_t j = i - 2;
    while (j > 0 && (ACode[j - 1] == ' ' || ACode[j - 1] == '\t')) --j;
    return j > 0 && IsIdentifierChar(ACode[j - 1]);  // ::Name is the global one
  }
  return false;
}

// Calls AVisit(position, identifier) for each identifier of the code.
void ForEachIdentifier(const std::string& ACode,
                       const std::function<void(size_t, const std::string&)>& AVisit) {
  size_t i = 0;
  while (i < ACode.size()) {
    if (!IsIdentifierChar(ACode[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < ACode.size() && IsIdentifierChar(ACode[i])) ++i;
    // A run starting with a digit is a number (1000, 0x10, 2u) and is skipped whole, so its
    // letters never show up as identifiers.
    if (std::isdigit(static_cast<unsigned char>(ACode[start])) == 0) {
      AVisit(start, ACode.substr(start, i - start));
    }
  }
}

}  // namespace

std::vector<TSourceFile> ReadSources(const std::vector<fs::path>& APaths) {
  std::vector<fs::path> found;
  for (const fs::path& path : APaths) {
    // Anything that is not a directory, including a path that does not exist, is kept as listed,
    // so a missing file fails in ReadWhole instead of being dropped.
    if (!fs::is_directory(path)) {
      found.push_back(path);
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
      if (entry.is_regular_file() && IsSourceFile(entry.path())) found.push_back(entry.path());
    }
  }
  // Sorting fixes the output order and which file an include resolves to, whatever order the
  // directories are iterated in; a file reached through two given paths is kept twice.
  std::sort(found.begin(), found.end());
  std::vector<TSourceFile> files;
  for (const fs::path& path : found) files.push_back({path.string(), ReadWhole(path)});
  return files;
}

std::string CodeOnly(const std::string& AText) {
  std::string code = AText;
  size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    // Characters are replaced by spaces, not removed, so the copy is exactly as long as the text
    // and every offset matches.
    if (c == '/' && i + 1 < code.size() && (code[i + 1] == '/' || code[i + 1] == '*')) {
      const size_t end = CommentEnd(code, i);
      Blank(code, i, end);
      i = end;
    } else if ((c == '"' || c == '\'') && !IsDigitSeparator(code, i)) {
      const size_t close = c == '"' && StartsRawLiteral(code, i) ? RawLiteralClose(code, i)
                                                                 : LiteralClose(code, i);
      Blank(code, i + 1, close);
      // Scanning resumes after the closing quote; an unclosed literal that reached the end leaves
      // i past the size and ends the loop.
      i = close + 1;
    } else {
      ++i;
    }
  }
  return code;
}

std::vector<TInclude> QuotedIncludes(const std::string& AText) {
  // Blanking keeps the quotes in place, so the name is read from the text
  // where the code shows an include directive (one in a comment is blank).
  const std::string code = CodeOnly(AText);
  std::vector<TInclude> includes;
  std::istringstream lines(code);
  std::string line;
  size_t offset = 0;
  // offset is where the current line starts in both texts, which holds because getline drops
  // exactly one line break per line and CodeOnly keeps lengths.
  for (int number = 1; std::getline(lines, line); ++number, offset += line.size() + 1) {
    const size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') continue;
    const size_t word = line.find_first_not_of(" \t", hash + 1);
    // Spaces or tabs may surround the #, as in "  #  include"; an angle-bracket include has no
    // quote and is skipped below.
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
    const size_t open = line.find('"', word);
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) continue;
    includes.push_back({AText.substr(offset + open + 1, close - open - 1), number});
  }
  return includes;
}

std::string UnitOf(const std::string& APath) {
  const fs::path path(APath);
  // Only the nearest directory counts: src/x/a.h and src/x/a.cpp both give "x/a", and so would
  // lib/x/a.h.
  return (path.parent_path().filename() / path.stem()).generic_string();
}

TUnitGraph IncludeGraph(const std::vector<TSourceFile>& AFiles) {
  TUnitGraph graph;
  // Every file's unit gets an entry even without edges, so Circles visits it and the graph's size
  // counts all units.
  for (const TSourceFile& file : AFiles) graph[UnitOf(file.Path)];
  auto resolve = [&](const std::string& AName) -> const TSourceFile* {
    for (const TSourceFile& candidate : AFiles) {
      const std::string path = fs::path(candidate.Path).generic_string();
      // The first file in list order whose path equals the name or ends with "/" and the name
      // wins; requiring the slash keeps "b.h" from matching "xb.h".
      if (path == AName || (path.size() > AName.size() && path.ends_with("/" + AName))) {
        return &candidate;
      }
    }
    return nullptr;
  };
  for (const TSourceFile& file : AFiles) {
    const std::string from = UnitOf(file.Path);
    for (const TInclude& include : QuotedIncludes(file.Text)) {
      const TSourceFile* target = resolve(include.Name);
      // Unresolved includes, and includes within one unit such as a.cpp including a.h, add no
      // edge.
      if (target == nullptr || UnitOf(target->Path) == from) continue;
      // try_emplace keeps the first include seen for each target, so the recorded place comes from
      // the earliest file in list order.
      graph[from].try_emplace(UnitOf(target->Path), TSourceLine{file.Path, include.Line});
    }
  }
  return graph;
}

std::vector<std::vector<std::string>> Circles(const TUnitGraph& AGraph) {
  // Tarjan's strongly connected components.
  struct TMark {
    int Index = -1, Low = 0;
    bool OnStack = false;
  };
  std::map<std::string, TMark> marks;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> circles;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& AUnit) {
    TMark& mark = marks[AUnit];
    // Index is the order of first visit; Low becomes the smallest Index reachable from this unit's
    // subtree through one edge back to a unit still on the stack.
    mark.Index = mark.Low = next++;
    mark.OnStack = true;
    stack.push_back(AUnit);
    const auto edges = AGraph.find(AUnit);
    if (edges != AGraph.end()) {
      for (const auto& [target, where] : edges->second) {
        // An unvisited target is visited and its Low flows up; a target still on the stack is in
        // the current component and contributes its Index.
        if (marks[target].Index < 0) {
          visit(target);
          marks[AUnit].Low = std::min(marks[AUnit].Low, marks[target].Low);
        } else if (marks[target].OnStack) {
          marks[AUnit].Low = std::min(marks[AUnit].Low, marks[target].Index);
        }
      }
    }
    // Only a unit whose Low equals its Index is the root of a component; the others stay on the
    // stack until their root pops them.
    if (marks[AUnit].Low != marks[AUnit].Index) return;
    std::vector<std::string> group;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      marks[member].OnStack = false;
      group.push_back(member);
    } while (member != AUnit);
    // A single unit is not a circle, and IncludeGraph never adds self-edges, so groups of one are
    // dropped.
    if (group.size() < 2) return;
    std::sort(group.begin(), group.end());
    circles.push_back(group);
  };
  for (const auto& [unit, edges] : AGraph) {
    if (marks[unit].Index < 0) visit(unit);
  }
  // Comparing the already sorted groups puts them in order of their first unit.
  std::sort(circles.begin(), circles.end());
  return circles;
}

std::set<std::string> ExternVariables(const std::string& AHeaderText) {
  const std::string code = CodeOnly(AHeaderText);
  std::set<std::string> names;
  size_t pos = 0;
  while ((pos = code.find("extern", pos)) != std::string::npos) {
    const size_t end = code.find(';', pos);
    const bool isWord = (pos == 0 || !IsIdentifierChar(code[pos - 1])) &&
                        pos + 6 < code.size() && !IsIdentifierChar(code[pos + 6]);
    if (end == std::string::npos) break;
    const std::string declaration = code.substr(pos + 6, end - pos - 6);
    // Moving only to that semicolon means the declarations inside an extern "C" block are scanned
    // next.
    pos = end;
    // A quote or brace marks a linkage specification such as extern "C" { ... }; blanking kept the
    // quotes, so this test still sees them.
    if (!isWord || declaration.find_first_of("\"{") != std::string::npos) continue;
    const size_t pointer = declaration.find("(*");
    if (pointer != std::string::npos) {
      // A pointer to a function: extern void (*Hook)();
      const size_t close = declaration.find(')', pointer);
      // In " void (*OnHangup)()" the text between "(*" and the next ")" is OnHangup.
      std::string name = declaration.substr(pointer + 2, close - pointer - 2);
      name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
      if (!name.empty()) names.insert(name);
      continue;
    }
    if (declaration.find('(') != std::string::npos) continue;  // a function
    std::vector<std::string> words;
    ForEachIdentifier(declaration, [&](size_t, const std::string& AWord) {
      words.push_back(AWord);
    });
    const bool isConst = std::find(words.begin(), words.end(), "const") != words.end() ||
                         std::find(words.begin(), words.end(), "constexpr") != words.end();
    // The last identifier is taken as the name: "std::string Version" yields std, string, Version,
    // and in "int Table[4]" the 4 is a number, leaving Table.
    if (!words.empty() && !isConst) names.insert(words.back());
  }
  return names;
}

std::vector<TNameUse> NameUses(const std::string& AText, const std::set<std::string>& ANames) {
  const std::string code = CodeOnly(AText);
  std::vector<TNameUse> uses;
  ForEachIdentifier(code, [&](size_t APos, const std::string& AWord) {
    if (ANames.count(AWord) != 0 && !IsQualified(code, APos)) {
      uses.push_back({LineAt(code, APos), AWord});
    }
  });
  return uses;
}

}  // namespace checks
