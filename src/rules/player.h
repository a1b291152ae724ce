// The player record, its one-line text form, player files and the roster.
#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A failure of the player files or the roster. The text names the file;
// Reason() gives the system's message alone when the system refused a file
// operation, and the whole text otherwise.
class EVrkPlayerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  EVrkPlayerError(const std::string& AText, const std::string& AReason)
      : std::runtime_error(AText), FReason(AReason) {}
  std::string Reason() const { return FReason.empty() ? what() : FReason; }

 private:
  std::string FReason;
};

// The 37 counters of a realm, stat indices 4 to 40 in this order.
struct TVarkandStats {
  int64_t Rank = 0;
  int64_t Acres = 0;
  int64_t Serfs = 0;
  int64_t Bushels = 0;
  int64_t Money = 0;
  int64_t Soldiers = 0;
  int64_t Markets = 0;
  int64_t Mills = 0;
  int64_t Palace = 0;
  int64_t Foundries = 0;
  int64_t Shipyards = 0;
  int64_t Nobles = 0;
  int64_t Diplomats = 0;
  int64_t Spies = 0;
  int64_t TaxRate = 0;
  int64_t FightsWon = 0;
  int64_t FightsLost = 0;
  int64_t YearsPlayed = 0;
  int64_t FightsPerPlay = 0;
  int64_t FightsPerDay = 0;
  int64_t FightsToday = 0;
  int64_t MaxTurnsPerDay = 0;
  int64_t MaxTurnsPerPlay = 0;
  int64_t TurnsToday = 0;
  int64_t MaxMinsPerPlay = 0;
  int64_t MaxMinsPerDay = 0;
  int64_t MinsToday = 0;
  int64_t Curses = 0;
  int64_t Luck = 0;
  int64_t MaintLevel = 0;
  int64_t GambleLimit = 0;
  int64_t WallAccess = 0;
  int64_t ConsecutivePlays = 0;
  int64_t AttacksAway = 0;
  int64_t PlaysToday = 0;
  int64_t MaxPlaysPerDay = 0;
  int64_t Reserved40 = 0;
  friend bool operator==(const TVarkandStats&, const TVarkandStats&) = default;
};

constexpr int32_t kFirstStatIndex = 4;
constexpr int32_t kLastStatIndex = 40;

struct TVarkandPlayer {
  std::string Name;
  std::string FirstPlay;
  std::string LastPlay;
  std::string LastTime;
  TVarkandStats Stats;
};

// How a save merges a counter this process changed into the file's record
// (rules/record_store.h).
enum class TMergeKind {
  Quantity,         // moves by this process's change, even below 0
  FlooredQuantity,  // moves by this process's change; a merge never takes it below 0
  Setting,          // this process's value when it changed it, else the file's
};

void InitNewPlayer(TVarkandPlayer& APlayer);
int64_t GetStatByIndex(const TVarkandStats& AStats, int32_t AIndex);
void SetStatByIndex(TVarkandStats& AStats, int32_t AIndex, int64_t AValue);
std::string StatLabel(int32_t AIndex);
TMergeKind StatMergeKind(int32_t AIndex);

// Figures are worked out in this wider type where a sum of them may pass the
// 64-bit range, and brought back with Saturated.
using TWideFigure = __int128;

// AValue held at the limits of a 64-bit figure: the largest or the smallest
// value instead of one wrapped past them. Every change to a record's figure
// goes through it (the helpers below), so a realm grown past the range keeps
// the largest value rather than turning negative.
int64_t Saturated(TWideFigure AValue);
int64_t SaturatingAdd(int64_t A, int64_t B);
int64_t SaturatingSub(int64_t A, int64_t B);
// AFigure += ADelta and AFigure -= AAmount, held at the limits.
void AddTo(int64_t& AFigure, int64_t ADelta);
void TakeFrom(int64_t& AFigure, int64_t AAmount);
std::string BuildStatsLine(const TVarkandStats& AStats);
// AStart counts from 1, as positions in a line do.
std::string NextToken(const std::string& AText, int32_t& AStart);

// Writes the record whole, without a merge or the players' lock: for the
// record layer (rules/record_store.h), which reads and writes every player
// file, and for setting up a game from outside it.
void SavePlayer(const std::string& APlayersDir, const TVarkandPlayer& APlayer);
// The text of a player file: the three date and time lines and the stats line.
std::string PlayerFileText(const TVarkandPlayer& APlayer);

// The roster file "VRK.PLAYERS" in a data directory (with its trailing "/").
std::string RosterFileName(const std::string& ADataDir);
std::vector<std::string> LoadRoster(const std::string& ADataDir);
void SaveRoster(const std::string& ADataDir, const std::vector<std::string>& ARoster);
// The roster keeps one line per player file: the first roster name (trimmed)
// whose player file is AName's, or "" when there is none.
std::string RosterNameOfFile(const std::vector<std::string>& ARoster, const std::string& AName);
// Adds the trimmed name unless its player file is on the roster already;
// true when it added it.
bool AddToRoster(std::vector<std::string>& ARoster, const std::string& AName);
// Takes off every line whose player file is AName's; true when it took any.
bool RemoveFromRoster(std::vector<std::string>& ARoster, const std::string& AName);
// The roster's read-modify-write under its lock (the data directory's):
// AChange gets the roster's lines and returns true when it changed them; the
// file is saved only then. AChange may run twice, so it must depend on the
// lines it gets alone. A failure names the file.
void ChangeRoster(const std::string& ADataDir,
                  const std::function<bool(std::vector<std::string>&)>& AChange);
// Puts a name on the roster or takes one off through ChangeRoster.
void AddNameToRoster(const std::string& ADataDir, const std::string& AName);
void RemoveNameFromRoster(const std::string& ADataDir, const std::string& AName);
