/*
 * Writes and reads a board's league bookkeeping as line-based text. LeagueStateText writes a
 * header, one "Key: value" line per field or map entry, and a closing "end". ParseLeagueState
 * reads that back through ReadLine and refuses the whole text at the first line it cannot take.
 * Maps and sets are written in sorted order, so equal states give equal text. TakeSequence is the
 * only counter step; it hands out the per-destination numbers that Sent lines record.
 */
#include "league/league_state.h"

#include <map>
#include <sstream>
#include <vector>

#include "platform/files.h"
#include "rules/names.h"

namespace {

// The first line must equal this exactly, or ParseLeagueState gives nothing.
const std::string kHeader = "Varkand league state 1";

std::vector<std::string> Words(const std::string& AText) {
  std::vector<std::string> words;
  std::istringstream in(AText);
  // Splits on any run of blanks, so extra spacing inside a value is not kept.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Rest(const std::vector<std::string>& AWords, size_t AFrom) {
  std::string text;
  // Rejoins words with single blanks, e.g. words a, b, c read from 1 give "b c".
  for (size_t i = AFrom; i < AWords.size(); ++i) text += (i > AFrom ? " " : "") + AWords[i];
  return text;
}

std::optional<int32_t> Board(const std::string& AText) {
  const auto n = ParsePlainNumber(AText, kMinBoard, kMaxBoard);
  // Board numbers outside kMinBoard..kMaxBoard read as nothing.
  return n ? std::optional<int32_t>(static_cast<int32_t>(*n)) : std::nullopt;
}

// One "Key: value" line read into AState; false when it is not one.
bool ReadLine(const std::string& AKey, const std::string& AValue, TLeagueState& AState) {
  const std::vector<std::string> w = Words(AValue);
  if (AKey == "League") {
    // Stored before the check, but a false return refuses the whole text, so an unusable name
    // never leaves ParseLeagueState.
    AState.League = AValue;
    return IsUsablePlayerName(AValue);
  }
  static const std::map<std::string, int64_t TLeagueState::*> numbers = {
      {"Round", &TLeagueState::Round},
      {"StandingDay", &TLeagueState::StandingSentDay},
      {"StandingStamp", &TLeagueState::StandingStamp},
      {"ClaimRound", &TLeagueState::ClaimRound}};
  if (const auto number = numbers.find(AKey); number != numbers.end()) {
    // Round must be at least 1, matching its default; the others may be 0. The upper bound is
    // eleven digits.
    const auto n = ParsePlainNumber(AValue, AKey == "Round" ? 1 : 0, 99999999999);
    if (n) AState.*number->second = *n;
    return n.has_value();
  }
  if (AKey == "Install") {
    const auto id = ParseInstallId(AValue);
    if (id) AState.Install = *id;
    return id.has_value();
  }
  if (AKey == "StandingSent") {
    AState.StandingSent = AValue;
    return true;
  }
  // Takes exactly two words. emplace returns false for a board already read, so a duplicate Sent
  // line refuses the text.
  if (AKey == "Sent" && w.size() == 2) {
    const auto board = Board(w[0]);
    const auto seq = ParsePlainNumber(w[1], 1, kMaxSequence);
    if (!board || !seq) return false;
    return AState.LastSent.emplace(*board, *seq).second;
  }
  if (AKey == "Applied" && w.size() >= 3) {
    const auto board = Board(w[0]);
    const auto install = ParseInstallId(w[1]);
    // Everything after the install id is handed to ParseAppliedSet as one blank-joined text.
    const auto applied = ParseAppliedSet(Rest(w, 2));
    if (!board || !install || !applied) return false;
    // The key is the pair (board, install), so one origin may have entries under different install
    // ids, but not two under the same one.
    return AState.Applied.emplace(std::make_pair(*board, *install), *applied).second;
  }
  if (AKey == "Acked" && w.size() >= 2) {
    const auto board = Board(w[0]);
    const auto applied = ParseAppliedSet(Rest(w, 1));
    if (!board || !applied) return false;
    return AState.Acked.emplace(*board, *applied).second;
  }
  // Both lists may be empty, since LeagueStateText writes an empty set as an empty value; repeated
  // boards, or repeated lines, merge into the set.
  if (AKey == "AckDue" || AKey == "BoardsSeen") {
    std::set<int32_t>& boards = AKey == "AckDue" ? AState.AckDue : AState.BoardsSeen;
    for (const std::string& word : w) {
      const auto board = Board(word);
      if (!board) return false;
      boards.insert(*board);
    }
    return true;
  }
  // Unknown keys, and known ones with the wrong word count, refuse the text.
  return false;
}

std::string BoardList(const std::set<int32_t>& ABoards) {
  std::string text;
  for (int32_t board : ABoards) text += (text.empty() ? "" : " ") + std::to_string(board);
  return text;
}

}  // namespace

TLeagueState NewLeagueState(const std::string& ALeague, TInstallId AInstall) {
  TLeagueState state;
  state.League = ALeague;
  state.Install = AInstall;
  return state;
}

std::string LeagueStateText(const TLeagueState& AState) {
  std::string text = kHeader + "\n";
  text += "League: " + AState.League + "\n";
  text += "Round: " + std::to_string(AState.Round) + "\n";
  text += "Install: " + InstallIdText(AState.Install) + "\n";
  // std::map iterates in key order, so Sent, Applied and Acked lines come out sorted by board.
  for (const auto& [board, seq] : AState.LastSent) {
    text += "Sent: " + std::to_string(board) + " " + std::to_string(seq) + "\n";
  }
  for (const auto& [stream, applied] : AState.Applied) {
    text += "Applied: " + std::to_string(stream.first) + " " + InstallIdText(stream.second) + " " +
            applied.Text() + "\n";
  }
  for (const auto& [board, applied] : AState.Acked) {
    text += "Acked: " + std::to_string(board) + " " + applied.Text() + "\n";
  }
  text += "AckDue: " + BoardList(AState.AckDue) + "\n";
  text += "BoardsSeen: " + BoardList(AState.BoardsSeen) + "\n";
  text += "StandingDay: " + std::to_string(AState.StandingSentDay) + "\n";
  text += "StandingSent: " + AState.StandingSent + "\n";
  text += "StandingStamp: " + std::to_string(AState.StandingStamp) + "\n";
  text += "ClaimRound: " + std::to_string(AState.ClaimRound) + "\n";
  return text + "end\n";
}

std::optional<TLeagueState> ParseLeagueState(const std::string& AText) {
  const std::vector<std::string> lines = SplitLines(AText);
  // Needs the header first and "end" last; a text of just those two lines still fails below for
  // want of League and Install.
  if (lines.size() < 2 || lines.front() != kHeader || lines.back() != "end") return std::nullopt;
  TLeagueState state;
  std::set<std::string> seen;
  // Only the lines between the header and end are read, and the order of keys does not matter.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const size_t colon = lines[i].find(": ");
    if (colon == std::string::npos) return std::nullopt;
    const std::string key = lines[i].substr(0, colon);
    // A scalar key given twice is accepted, with the later line winning; only map entries refuse
    // duplicates.
    if (!ReadLine(key, lines[i].substr(colon + 2), state)) return std::nullopt;
    seen.insert(key);
  }
  // Every other field may be absent and keeps its default, e.g. Round stays 1.
  if (!seen.contains("League") || !seen.contains("Install")) return std::nullopt;
  return state;
}

int64_t TakeSequence(TLeagueState& AState, int32_t ADestination) {
  // operator[] inserts 0 for a destination not seen before, so its first number is 1, the lowest a
  // Sent line accepts.
  return ++AState.LastSent[ADestination];
}
