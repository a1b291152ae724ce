/*
 * Reads and writes the league's list of boards in three forms: the sysop's hand-kept file, the
 * copy a board holds, and packet records. Every reader builds each board through ReadBoard and
 * ends with Finish, which sorts by number and refuses duplicates, so any list that comes out is
 * sorted with each number once. The held copy is read by turning its header lines into a BOARDS
 * record and handing everything to the packet reader, so both forms pass the same checks.
 */
#include "league/board_list.h"

#include <algorithm>
#include <map>

#include "league/packet_id.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

// The held copy's first line must equal this exactly, or ParseBoardListText refuses it.
const std::string kHeader = "Varkand league boards 1";
constexpr const char* kMember = "member";
constexpr const char* kSuspended = "suspended";

std::optional<bool> SuspendedOf(const std::string& AStatus) {
  if (AStatus == kMember) return false;
  if (AStatus == kSuspended) return true;
  return std::nullopt;
}

std::string StatusText(bool ASuspended) {
  return ASuspended ? kSuspended : kMember;
}

// A board from its number, status and name; "" or why it cannot be one.
std::string ReadBoard(const std::string& ANumber, const std::string& AStatus,
                      const std::string& AName, TLeagueBoard& ABoard) {
  const auto number = ParsePlainNumber(ANumber, kMinBoard, kMaxBoard);
  if (!number) return "a board number is 1 to 999";
  const auto suspended = SuspendedOf(AStatus);
  if (!suspended) return "the status is \"member\" or \"suspended\"";
  if (!IsUsablePlayerName(AName)) return "not a name a board can have";
  // ABoard is written only when all three fields pass, so a failing call leaves it as it was.
  ABoard = {static_cast<int32_t>(*number), *suspended, AName};
  return "";
}

// Sorts the boards; "" or why the list cannot stand.
std::string Finish(TBoardList& AList, int32_t AHub) {
  // Sorting first lets duplicates be found among neighbours: numbers 5, 2, 5 become 2, 5, 5 and
  // the second 5 is reported.
  std::sort(AList.Boards.begin(), AList.Boards.end(),
            [](const TLeagueBoard& A, const TLeagueBoard& B) { return A.Number < B.Number; });
  for (size_t i = 1; i < AList.Boards.size(); ++i) {
    if (AList.Boards[i].Number == AList.Boards[i - 1].Number) {
      return "board " + std::to_string(AList.Boards[i].Number) + " is listed twice";
    }
  }
  // AHub 0 skips the check. A hub that is listed but suspended fails too, since Active needs it
  // unsuspended.
  if (AHub != 0 && !AList.Active(AHub)) {
    return "the hub (board " + std::to_string(AHub) + ") is not listed as a member";
  }
  return "";
}

std::string TrimmedLine(const std::string& ALine) {
  const size_t first = ALine.find_first_not_of(" \t");
  // A line of only spaces and tabs becomes empty and is then skipped like a blank line.
  if (first == std::string::npos) return "";
  const size_t last = ALine.find_last_not_of(" \t");
  return ALine.substr(first, last - first + 1);
}

// The first word of AText and the rest after the spaces that follow it.
std::pair<std::string, std::string> FirstWord(const std::string& AText) {
  // "7 member Ice Castle" gives "7" and "member Ice Castle", which splits again into "member" and
  // "Ice Castle", so a name keeps its inner spaces.
  const size_t space = AText.find_first_of(" \t");
  if (space == std::string::npos) return {AText, ""};
  const size_t rest = AText.find_first_not_of(" \t", space);
  return {AText.substr(0, space), rest == std::string::npos ? "" : AText.substr(rest)};
}

std::optional<int64_t> Number(const std::string& AText) {
  return ParsePlainNumber(AText, 0, 99999999999);
}

}  // namespace

// A linear search; the pointer points into Boards and stays valid only while the vector is not
// changed.
const TLeagueBoard* TBoardList::Find(int32_t ANumber) const {
  for (const TLeagueBoard& board : Boards) {
    if (board.Number == ANumber) return &board;
  }
  return nullptr;
}

bool TBoardList::Active(int32_t ANumber) const {
  const TLeagueBoard* board = Find(ANumber);
  return board && !board->Suspended;
}

std::string TBoardList::NameOf(int32_t ANumber) const {
  const TLeagueBoard* board = Find(ANumber);
  return board ? board->Name : "board " + std::to_string(ANumber);
}

// Boards compare element by element in order, which is by number for any list that passed Finish.
bool TBoardList::SameBoards(const TBoardList& AOther) const {
  return Reset == AOther.Reset && Boards == AOther.Boards;
}

TBoardListRead ParseBoardListFile(const std::string& AText, int32_t AHub) {
  TBoardList list;
  const std::vector<std::string> lines = SplitLines(AText);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string line = TrimmedLine(lines[i]);
    // Only a line whose first non-blank character is '#' is a comment; a '#' later in a line is
    // part of the name.
    if (line.empty() || line[0] == '#') continue;
    const auto [number, rest] = FirstWord(line);
    const auto [status, name] = FirstWord(rest);
    TLeagueBoard board;
    const std::string problem = ReadBoard(number, status, name, board);
    // The line number counts from 1 and includes skipped comment and blank lines, so it matches
    // the file as the sysop sees it.
    if (!problem.empty()) return {std::nullopt, "line " + std::to_string(i + 1) + ": " + problem};
    list.Boards.push_back(board);
  }
  // Stamp and Reset keep their defaults (0 and 1): the sysop's file carries neither.
  const std::string problem = Finish(list, AHub);
  if (!problem.empty()) return {std::nullopt, problem};
  return {list, ""};
}

// Header, Stamp and Reset lines, one BOARD record line per board, then "end"; ParseBoardListText
// reads exactly this layout.
std::string BoardListText(const TBoardList& AList) {
  std::string text = kHeader + "\nStamp: " + std::to_string(AList.Stamp) +
                     "\nReset: " + std::to_string(AList.Reset) + "\n";
  for (const TLeagueBoard& board : AList.Boards) {
    text += RecordLine({"BOARD", {std::to_string(board.Number), StatusText(board.Suspended),
                                  board.Name}}) + "\n";
  }
  return text + "end\n";
}

std::optional<TBoardList> ParseBoardListText(const std::string& AText) {
  const std::vector<std::string> lines = SplitLines(AText);
  // Four lines is the least there can be: header, stamp, reset and end with no boards between.
  if (lines.size() < 4 || lines[0] != kHeader || lines.back() != "end") return std::nullopt;
  if (!lines[1].starts_with("Stamp: ") || !lines[2].starts_with("Reset: ")) return std::nullopt;
  // The text carries no count, so the count field is filled in below from the records actually
  // read, letting BoardListOfRecords check the stamp and reset.
  std::vector<TRecord> records = {{"BOARDS", {lines[1].substr(7), lines[2].substr(7), ""}}};
  // One unreadable line between Reset and end refuses the whole copy.
  for (size_t i = 3; i + 1 < lines.size(); ++i) {
    TRecordRead read = ParseRecordLine(lines[i]);
    if (!read.Record) return std::nullopt;
    records.push_back(std::move(*read.Record));
  }
  records[0].Fields[2] = std::to_string(records.size() - 1);
  // The error text is dropped; the caller learns only that the copy could not be read.
  return BoardListOfRecords(records).List;
}

std::vector<TRecord> BoardListRecords(const TBoardList& AList) {
  std::vector<TRecord> records = {{"BOARDS",
                                   {std::to_string(AList.Stamp), std::to_string(AList.Reset),
                                    std::to_string(AList.Boards.size())}}};
  for (const TLeagueBoard& board : AList.Boards) {
    records.push_back(
        {"BOARD", {std::to_string(board.Number), StatusText(board.Suspended), board.Name}});
  }
  return records;
}

TBoardListRead BoardListOfRecords(std::span<const TRecord> ARecords) {
  if (ARecords.empty() || ARecords[0].Kind != "BOARDS" || ARecords[0].Fields.size() != 3) {
    return {std::nullopt, "no BOARDS record first"};
  }
  TBoardList list;
  const auto stamp = Number(ARecords[0].Fields[0]);
  // Reset is accepted from 0 to 999; stamp and count from 0 to 99999999999.
  const auto reset = ParsePlainNumber(ARecords[0].Fields[1], 0, 999);
  const auto count = Number(ARecords[0].Fields[2]);
  // The count must match the records that follow exactly: "BOARDS 5 1 3" needs three BOARD
  // records, no more and no fewer.
  if (!stamp || !reset || !count || *count != static_cast<int64_t>(ARecords.size() - 1)) {
    return {std::nullopt, "bad BOARDS record"};
  }
  list.Stamp = *stamp;
  list.Reset = static_cast<int32_t>(*reset);
  for (size_t i = 1; i < ARecords.size(); ++i) {
    const TRecord& r = ARecords[i];
    TLeagueBoard board;
    if (r.Kind != "BOARD" || r.Fields.size() != 3) return {std::nullopt, "bad BOARD record"};
    const std::string problem = ReadBoard(r.Fields[0], r.Fields[1], r.Fields[2], board);
    if (!problem.empty()) return {std::nullopt, "BOARD record: " + problem};
    list.Boards.push_back(board);
  }
  // Passing 0 skips the hub check for lists from packets and from the held copy.
  const std::string problem = Finish(list, 0);
  if (!problem.empty()) return {std::nullopt, problem};
  return {list, ""};
}

// Boards are matched by number, so a rename alone makes no news, and a board both renamed and
// suspended is named by its new name. Joins and status changes come first in ANew's order, then
// departures in AOld's order, named as AOld had them.
std::vector<std::string> BoardChangeNews(const TBoardList& AOld, const TBoardList& ANew) {
  std::vector<std::string> news;
  for (const TLeagueBoard& board : ANew.Boards) {
    const TLeagueBoard* before = AOld.Find(board.Number);
    if (!before) {
      news.push_back(board.Name + " joined the league.");
    } else if (board.Suspended != before->Suspended) {
      news.push_back(board.Name + (board.Suspended ? " was suspended from the league."
                                                   : " is back in the league."));
    }
  }
  for (const TLeagueBoard& board : AOld.Boards) {
    if (!ANew.Find(board.Number)) news.push_back(board.Name + " left the league.");
  }
  return news;
}
