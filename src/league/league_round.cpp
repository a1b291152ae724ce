/*
 * Builds and reads the round's CLAIM and DECISION records, and keeps the hub's claims and a
 * board's decision as record-line files in the league directory. Claims are stored as BOARDCLAIM
 * lines that add the claiming board and the arrival time, and are read back through the same check
 * as an incoming CLAIM. LeagueRoundDecided and StartNextLeagueRound both read the league state:
 * the first compares its round with the held decision, the second moves the state on to the next
 * round and clears the round's files.
 */
#include "league/league_round.h"

#include "league/board_list.h"
#include "league/league_state.h"
#include "league/packet_id.h"
#include "league/standing_boards.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

std::string ClaimsPath(const TLeagueDirs& ADirs) {
  return JoinPath(ADirs.Root, "claims");
}

std::string DecisionPath(const TLeagueDirs& ADirs) {
  return JoinPath(ADirs.Root, "decision");
}

std::optional<int64_t> RoundOf(const std::string& AText) {
  // Round 0 is refused; a round runs from 1 to 999999999.
  return ParsePlainNumber(AText, 1, 999999999);
}

// The records of a file of record lines; the unreadable ones are skipped.
std::vector<TRecord> RecordsOf(const std::string& APath) {
  std::vector<TRecord> records;
  // A missing file gives no records rather than an error.
  if (!SomethingAt(APath)) return records;
  for (const std::string& line : SplitLines(ReadFileBytes(APath))) {
    TRecordRead read = ParseRecordLine(line);
    if (read.Record) records.push_back(std::move(*read.Record));
  }
  return records;
}

void DeleteAllIn(const std::string& ADir) {
  std::vector<std::string> names;
  // When ListNames fails nothing is deleted; only the entries in ADir are deleted, never ADir
  // itself.
  if (!ListNames(ADir, names)) return;
  for (const std::string& name : names) DeleteFile(JoinPath(ADir, name));
}

}  // namespace

TRecord ClaimRecord(const TRoundClaim& AClaim) {
  return {"CLAIM", {std::to_string(AClaim.Round), AClaim.Ruler}};
}

std::optional<TRoundClaim> ParseClaimRecord(const TRecord& ARecord, int32_t AOrigin) {
  if (ARecord.Kind != "CLAIM" || ARecord.Fields.size() != 2) return std::nullopt;
  const auto round = RoundOf(ARecord.Fields[0]);
  // The board is not part of the record: it is AOrigin, the board the packet came from.
  if (!round || !IsUsablePlayerName(ARecord.Fields[1])) return std::nullopt;
  return TRoundClaim{*round, AOrigin, ARecord.Fields[1]};
}

TRecord DecisionRecord(const TRoundDecision& ADecision) {
  return {"DECISION",
          {std::to_string(ADecision.Round), ADecision.Ruler, std::to_string(ADecision.Board),
           ADecision.BoardName}};
}

std::optional<TRoundDecision> ParseDecisionRecord(const TRecord& ARecord) {
  const std::vector<std::string>& f = ARecord.Fields;
  if (ARecord.Kind != "DECISION" || f.size() != 4) return std::nullopt;
  const auto round = RoundOf(f[0]);
  const auto board = ParsePlainNumber(f[2], kMinBoard, kMaxBoard);
  // The board name must pass the same name check as the ruler.
  if (!round || !board || !IsUsablePlayerName(f[1]) || !IsUsablePlayerName(f[3])) {
    return std::nullopt;
  }
  return TRoundDecision{*round, f[1], static_cast<int32_t>(*board), f[3]};
}

std::vector<TRoundClaim> ReadClaims(const TLeagueDirs& ADirs) {
  std::vector<TRoundClaim> claims;
  for (const TRecord& record : RecordsOf(ClaimsPath(ADirs))) {
    // Lines of any other kind or shape are skipped, like unreadable ones.
    if (record.Kind != "BOARDCLAIM" || record.Fields.size() != 4) continue;
    const auto board = ParsePlainNumber(record.Fields[0], kMinBoard, kMaxBoard);
    // Round and ruler are checked by rebuilding a CLAIM from fields 1 and 2; a bad board number
    // gives origin 0 here, but the claim is then dropped below.
    auto claim = ParseClaimRecord({"CLAIM", {record.Fields[1], record.Fields[2]}},
                                  board ? static_cast<int32_t>(*board) : 0);
    const auto arrived = ParsePlainNumber(record.Fields[3], 0, 999999999999);
    if (!board || !claim || !arrived) continue;
    claim->Arrived = *arrived;
    claims.push_back(*claim);
  }
  return claims;
}

std::string ClaimsText(const std::vector<TRoundClaim>& AClaims) {
  std::string text;
  for (const TRoundClaim& claim : AClaims) {
    text += RecordLine({"BOARDCLAIM",
                        {std::to_string(claim.Board), std::to_string(claim.Round), claim.Ruler,
                         std::to_string(claim.Arrived)}}) +
            "\n";
  }
  return text;
}

std::optional<TRoundDecision> ReadDecision(const TLeagueDirs& ADirs) {
  for (const TRecord& record : RecordsOf(DecisionPath(ADirs))) {
    // The first line that reads as a decision is taken; later ones are ignored.
    if (auto decision = ParseDecisionRecord(record)) return decision;
  }
  return std::nullopt;
}

std::string DecisionText(const TRoundDecision& ADecision) {
  return RecordLine(DecisionRecord(ADecision)) + "\n";
}

std::string LeagueWinnerName(const TRoundDecision& ADecision) {
  return ADecision.Ruler + " of " + ADecision.BoardName;
}

bool LeagueRoundDecided(const TLeagueDirs& ADirs) {
  // No state file means no league, so a reset may go ahead; an unreadable state allows it as well.
  if (!SomethingAt(ADirs.State())) return true;
  const auto state = ParseLeagueState(ReadFileBytes(ADirs.State()));
  const auto decision = ReadDecision(ADirs);
  // A decision from an earlier round does not count: with the state in round 4 and a decision held
  // for round 3, the answer is false.
  return !state || (decision && decision->Round == state->Round);
}

void StartNextLeagueRound(const TLeagueDirs& ADirs, const std::string& ADataDir) {
  if (!SomethingAt(ADirs.State())) return;
  auto state = ParseLeagueState(ReadFileBytes(ADirs.State()));
  // Unlike LeagueRoundDecided, an unreadable state stops the run here.
  if (!state) throw EFileError("reading", ADirs.State(), "not a whole league state");
  const auto decision = ReadDecision(ADirs);
  // With the state in round 4 and a decision for round 4 the round becomes 5; with no decision, or
  // one for an earlier round, it stays.
  if (decision && decision->Round >= state->Round) state->Round = decision->Round + 1;
  // A number may be given again in the new round, except to the boards
  // listed now.
  state->BoardsSeen.clear();
  if (SomethingAt(ADirs.Boards())) {
    if (const auto list = ParseBoardListText(ReadFileBytes(ADirs.Boards()))) {
      for (const TLeagueBoard& board : list->Boards) state->BoardsSeen.insert(board.Number);
    }
  }
  state->StandingSent.clear();
  state->StandingSentDay = 0;
  // The state is written before the round's files go, so a run that stops here and is run again
  // finds the decision's round below the state's and does not move the round on twice.
  WriteFileAtomic(ADirs.State(), LeagueStateText(*state));
  for (const std::string& file : {DecisionPath(ADirs), ClaimsPath(ADirs), ADirs.Standing(), ADirs.News(),
                                  JoinPath(ADirs.Root, "marchdays"),
                                  LeagueBoardPath(ADataDir, 1), LeagueBoardPath(ADataDir, 2)}) {
    DeleteFile(file);
  }
  // Only the contents go; the directories themselves stay for the next round.
  for (const std::string& dir : {ADirs.Standings(), ADirs.Parts(), ADirs.Marches(), ADirs.Outbox()}) {
    DeleteAllIn(dir);
  }
}
