// The configuration file: KEY=VALUE lines with built-in defaults for every key.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// AssignKey's index range for compound keys, 0 to 15, matches these sizes.
constexpr int kPathCount = 16;
constexpr int kRankCount = 16;
constexpr int kCurseCount = 16;
extern const char* const kPortVersion;
extern const char* const kPortReleaseDate;

// what() is for the sysop and may name paths; CallerText() says what is
// wrong in words a caller may read (keys, never paths).
class EVrkConfigError : public std::runtime_error {
 public:
  // An empty ACallerText makes CallerText give its general sentence.
  explicit EVrkConfigError(const std::string& AMessage, std::string ACallerText = "")
      : std::runtime_error(AMessage), FCallerText(std::move(ACallerText)) {}
  std::string CallerText() const {
    return FCallerText.empty() ? "its configuration cannot be used" : FCallerText;
  }

 private:
  std::string FCallerText;
};

// Every field starts at its built-in default; loading overwrites only the keys a file names and
// never resets the rest.
class TVarkandConfig {
 public:
  TVarkandConfig();

  // Throws EVrkConfigError when the file is missing or cannot be read; values already loaded stay.
  void LoadFromFile(const std::string& AFileName);
  void LoadFromStrings(const std::vector<std::string>& ALines);
  void AssignKey(const std::string& AKey, const std::string& AValue);
  // Boom defaults to 0, so this is true only after a BOOM key with a nonzero number has been
  // assigned.
  bool Loaded() const { return Boom != 0; }

  std::string GetExtra(const std::string& AKey) const;
  void SetExtra(const std::string& AKey, const std::string& AValue);
  int32_t ExtraCount() const { return static_cast<int32_t>(FExtraKeys.size()); }
  const std::vector<std::string>& ArexxSnippets() const { return FArexxSnippets; }

  std::string Ver;
  std::string Path[kPathCount];
  std::string Rank[kRankCount];
  std::string Curse[kCurseCount];
  int32_t RAM = 0;
  int32_t ActiveArmy = 15;
  int32_t ActiveYears = 20;
  int32_t Kill1 = 37;
  int32_t Kill2 = 77;
  int32_t Kill3 = 27;
  int32_t Events = 27;
  // Set by the key RESET.
  int32_t Reset_ = 1;
  int32_t Memory = 128000;
  // These four, like Closed, keep the value's text as given, with no number check.
  std::string Death = "220";
  std::string CurCost = "25000";
  std::string CursSev = "4350";
  std::string UnCurOpt = "9";
  std::string Harv;
  int32_t SFeed = 20;
  int32_t AFeed = 30;
  int32_t HarvPerAcre = 1;
  int32_t HarvMaxMills = 50;
  int32_t HarvMaxAcresForMill = 10000;
  int32_t HarvMillFactor = 20;
  int32_t HarvMaxSerfs = 2500;
  int32_t MaxBPriceL = 23;
  int32_t MinBPriceL = 11;
  int32_t MaxSPriceL = 49;
  int32_t MinSPriceL = 19;
  int32_t MaxBPriceG = 39;
  int32_t MinBPriceG = 16;
  int32_t MaxSPriceG = 63;
  int32_t MinSPriceG = 23;
  int32_t Boom = 0;
  int32_t NukeDays = 60;
  std::string Closed = std::string(24, '0');
  int32_t S1 = 0;
  int32_t S2 = 10;
  int32_t S3 = 10;
  int32_t S4 = 10;
  int32_t S5 = 10;
  int32_t S6 = 10;
  int32_t S7 = 5;
  int32_t UAccess = 2;
  int32_t MinPlayers = 2;

 private:
  // Holds each extra key once, normalized and cut to kMaxKeyLength, with the last value given for
  // it.
  std::vector<std::pair<std::string, std::string>> FExtraKeys;  // insertion order
  std::unordered_map<std::string, size_t> FExtraIndex;          // key to its place in FExtraKeys
  // Every snippet in the order met; a key set twice is noted twice.
  std::vector<std::string> FArexxSnippets;
};

std::string StripInlineComments(const std::string& ALine);
std::string Unquote(const std::string& S);
std::string NormKey(const std::string& AKey);
// True only for a dot that is not at the start and is followed by a whole number that fits 32
// bits.
bool SplitCompound(const std::string& AKey, std::string& ABase, int32_t& AIndex);
bool LooksLikeArexx(const std::string& S);
int32_t StrToIntSafe(const std::string& S, int32_t ADefault);
