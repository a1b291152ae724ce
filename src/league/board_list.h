// The league's boards: each board's number, display name and whether it is
// suspended, and the hub's RESET setting that every board plays by.
//
// The hub's sysop keeps the list in Vrk.Boards in the hub's data directory:
//   # comments and blank lines are skipped
//   <number> member <display name>
//   <number> suspended <display name>
// The hub sends it to every member when it changes; each board holds the
// list it knows in league/boards.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "league/record_text.h"

inline constexpr const char* kBoardListFile = "Vrk.Boards";

struct TLeagueBoard {
  int32_t Number = 0;
  bool Suspended = false;
  std::string Name;
  friend bool operator==(const TLeagueBoard&, const TLeagueBoard&) = default;
};

struct TBoardList {
  int64_t Stamp = 0;  // UTC seconds when the hub made it
  int32_t Reset = 1;  // the hub's RESET setting
  std::vector<TLeagueBoard> Boards;  // by number

  const TLeagueBoard* Find(int32_t ANumber) const;
  // A board that may send and be sent to: listed and not suspended.
  bool Active(int32_t ANumber) const;
  // The board's display name, or "board <n>" when it is not listed.
  std::string NameOf(int32_t ANumber) const;
  // Whether the boards (not the stamp) are the same.
  bool SameBoards(const TBoardList& AOther) const;
};

// The sysop's file read: the list, or the first problem ("line 3: no such
// status"), naming its line. Numbers 1..999 once each, names a ruler could
// have, the hub listed.
struct TBoardListRead {
  std::optional<TBoardList> List;
  std::string Error;
};
TBoardListRead ParseBoardListFile(const std::string& AText, int32_t AHub);

// The held copy (league/boards) and its strict reading.
std::string BoardListText(const TBoardList& AList);
std::optional<TBoardList> ParseBoardListText(const std::string& AText);

// The list as packet records: BOARDS <stamp> <reset> <count>, then one
// BOARD <number> <member|suspended> <name> each; and their strict reading.
std::vector<TRecord> BoardListRecords(const TBoardList& AList);
TBoardListRead BoardListOfRecords(std::span<const TRecord> ARecords);

// The news lines that say what changed from AOld to ANew: boards joining,
// leaving, suspended and taken back.
std::vector<std::string> BoardChangeNews(const TBoardList& AOld, const TBoardList& ANew);
