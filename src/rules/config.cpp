#include "rules/config.h"

#include <unordered_map>

#include "platform/files.h"
#include "platform/text.h"

const char* const kPortVersion = "0.13.0";
const char* const kPortReleaseDate = "2026-04-27";

namespace {

// Extra keys are cut to this many characters in both SetExtra and GetExtra, so two keys that agree
// in their first 255 characters share one entry.
constexpr size_t kMaxKeyLength = 255;

bool ContainsText(const std::string& haystack, const char* needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

TVarkandConfig::TVarkandConfig() = default;

void TVarkandConfig::LoadFromFile(const std::string& AFileName) {
  const std::string unreadable = "its configuration file cannot be read";
  // A missing file and one that fails to read give callers the same text, while what() keeps the
  // path or the read error for the sysop.
  if (!FileExists(AFileName)) {
    throw EVrkConfigError("Config file not found: " + AFileName, unreadable);
  }
  std::string content;
  try {
    content = ReadFileBytes(AFileName);
  } catch (const EFileError& e) {
    throw EVrkConfigError(e.what(), unreadable);
  }
  LoadFromStrings(SplitLines(content));
}

void TVarkandConfig::LoadFromStrings(const std::vector<std::string>& ALines) {
  for (const auto& line : ALines) {
    std::string stripped = TrimSpaces(StripInlineComments(line));
    if (stripped.empty()) continue;
    auto eq = stripped.find('=');
    // The split is at the first '=', so the value may hold more: "Harv = a=b" gives the key Harv
    // and the value a=b.
    if (eq == std::string::npos || eq == 0) continue;
    std::string key = TrimSpaces(stripped.substr(0, eq));
    std::string value = TrimSpaces(stripped.substr(eq + 1));
    if (key.empty()) continue;
    AssignKey(key, value);
  }
}

void TVarkandConfig::AssignKey(const std::string& AKey, const std::string& AValue) {
  const std::string normK = NormKey(AKey);
  const std::string v = Unquote(AValue);

  std::string base;
  int32_t index = 0;
  // Compound keys are tried first, so "RANK.3 = 'Baron'" sets Rank[3] to Baron, while "RAM.1"
  // never reaches the RAM field.
  if (SplitCompound(normK, base, index)) {
    std::string* array = base == "PATH"    ? Path
                         : base == "RANK"  ? Rank
                         : base == "CURSE" ? Curse
                                           : nullptr;
    // An index outside 0 to 15, or an unknown base, keeps the whole line as an extra under its own
    // key, such as PATH.16.
    if (array && index >= 0 && index < 16) {
      array[index] = v;
    } else {
      SetExtra(AKey, v);
    }
    return;
  }

  static const std::unordered_map<std::string, std::string TVarkandConfig::*> texts = {
      {"VER", &TVarkandConfig::Ver},           {"DEATH", &TVarkandConfig::Death},
      {"CURCOST", &TVarkandConfig::CurCost},   {"CURSSEV", &TVarkandConfig::CursSev},
      {"UNCUROPT", &TVarkandConfig::UnCurOpt}, {"CLOSED", &TVarkandConfig::Closed}};
  if (auto it = texts.find(normK); it != texts.end()) {
    this->*it->second = v;
    return;
  }
  if (normK == "HARV") {
    Harv = v;
    if (LooksLikeArexx(v)) FArexxSnippets.push_back("Harv=" + v);
    return;
  }
  static const std::unordered_map<std::string, int32_t TVarkandConfig::*> numbers = {
      {"RAM", &TVarkandConfig::RAM},
      {"ACTIVEARMY", &TVarkandConfig::ActiveArmy},
      {"ACTIVEYEARS", &TVarkandConfig::ActiveYears},
      {"KILL1", &TVarkandConfig::Kill1},
      {"KILL2", &TVarkandConfig::Kill2},
      {"KILL3", &TVarkandConfig::Kill3},
      {"EVENTS", &TVarkandConfig::Events},
      {"RESET", &TVarkandConfig::Reset_},
      {"MEMORY", &TVarkandConfig::Memory},
      {"SFEED", &TVarkandConfig::SFeed},
      {"AFEED", &TVarkandConfig::AFeed},
      {"HARVPERACRE", &TVarkandConfig::HarvPerAcre},
      {"HARVMAXMILLS", &TVarkandConfig::HarvMaxMills},
      {"HARVMAXACRESFORMILL", &TVarkandConfig::HarvMaxAcresForMill},
      {"HARVMILLFACTOR", &TVarkandConfig::HarvMillFactor},
      {"HARVMAXSERFS", &TVarkandConfig::HarvMaxSerfs},
      {"MAXBPRICEL", &TVarkandConfig::MaxBPriceL},
      {"MINBPRICEL", &TVarkandConfig::MinBPriceL},
      {"MAXSPRICEL", &TVarkandConfig::MaxSPriceL},
      {"MINSPRICEL", &TVarkandConfig::MinSPriceL},
      {"MAXBPRICEG", &TVarkandConfig::MaxBPriceG},
      {"MINBPRICEG", &TVarkandConfig::MinBPriceG},
      {"MAXSPRICEG", &TVarkandConfig::MaxSPriceG},
      {"MINSPRICEG", &TVarkandConfig::MinSPriceG},
      {"BOOM", &TVarkandConfig::Boom},
      {"NUKEDAYS", &TVarkandConfig::NukeDays},
      {"S1", &TVarkandConfig::S1},
      {"S2", &TVarkandConfig::S2},
      {"S3", &TVarkandConfig::S3},
      {"S4", &TVarkandConfig::S4},
      {"S5", &TVarkandConfig::S5},
      {"S6", &TVarkandConfig::S6},
      {"S7", &TVarkandConfig::S7},
      {"UACCESS", &TVarkandConfig::UAccess},
      {"MINPLAYERS", &TVarkandConfig::MinPlayers}};
  if (auto it = numbers.find(normK); it != numbers.end()) {
    // The current value is the fallback, so text such as "12x" or a number beyond 32 bits leaves
    // the default, or an earlier line's value, in place.
    this->*it->second = StrToIntSafe(v, this->*it->second);
    return;
  }
  SetExtra(AKey, v);
  // Compound extras return earlier and are never checked as snippets; here the snippet keeps the
  // key trimmed but in its own case.
  if (LooksLikeArexx(v)) FArexxSnippets.push_back(TrimSpaces(AKey) + "=" + v);
}

std::string TVarkandConfig::GetExtra(const std::string& AKey) const {
  // A key never set and one set to an empty value both give ""; the lookup ignores case and
  // surrounding blanks, as SetExtra does.
  auto it = FExtraIndex.find(NormKey(AKey).substr(0, kMaxKeyLength));
  return it == FExtraIndex.end() ? std::string() : FExtraKeys[it->second].second;
}

// A file may hold any number of keys the game does not know, so they are
// found through an index instead of one by one.
void TVarkandConfig::SetExtra(const std::string& AKey, const std::string& AValue) {
  std::string key = NormKey(AKey).substr(0, kMaxKeyLength);
  // A repeated key keeps its first position and only its value is replaced, so FExtraKeys stays in
  // first-seen order with no duplicates.
  auto [it, added] = FExtraIndex.try_emplace(key, FExtraKeys.size());
  if (added) {
    FExtraKeys.emplace_back(std::move(key), AValue);
  } else {
    FExtraKeys[it->second].second = AValue;
  }
}

std::string StripInlineComments(const std::string& ALine) {
  // Copies the text around the comments in one pass, so that a long line full
  // of comments costs no more than its length.
  std::string out;
  size_t i = 0;
  while (i < ALine.size()) {
    if (ALine.compare(i, 2, "/*") == 0) {
      auto close = ALine.find("*/", i + 2);
      if (close == std::string::npos) break;
      i = close + 2;
      continue;
    }
    out.push_back(ALine[i++]);
  }
  return out;
}

std::string Unquote(const std::string& S) {
  std::string s = TrimSpaces(S);
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
  return s;
}

std::string NormKey(const std::string& AKey) {
  return UpperCase(TrimSpaces(AKey));
}

bool SplitCompound(const std::string& AKey, std::string& ABase, int32_t& AIndex) {
  ABase.clear();
  // The last dot splits, so "A.B.3" gives the base A.B and the index 3; any other failure leaves
  // ABase empty and AIndex untouched.
  auto dot = AKey.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string rest = AKey.substr(dot + 1);
  size_t start = 0;
  while (start < rest.size() && rest[start] == ' ') ++start;
  int32_t index = 0;
  if (!TryStrToInt32(rest.substr(start), index)) return false;
  AIndex = index;
  ABase = AKey.substr(0, dot);
  return true;
}

bool LooksLikeArexx(const std::string& S) {
  // Any '=' counts, as does int(, random(, min( or max( in any case.
  if (S.find('=') != std::string::npos) return true;
  std::string lower = LowerCase(S);
  return ContainsText(lower, "int(") || ContainsText(lower, "random(") ||
         ContainsText(lower, "min(") || ContainsText(lower, "max(");
}

int32_t StrToIntSafe(const std::string& S, int32_t ADefault) {
  int32_t value = 0;
  return TryStrToInt32(TrimSpaces(S), value) ? value : ADefault;
}
