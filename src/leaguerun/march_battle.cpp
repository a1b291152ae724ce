/*
 * Fights MARCH records from other boards against local defenders and settles RESULT records for
 * this board's own marches. ApplyMarch reads the defender as the pending changes or the players
 * file hold it, resolves the battle, always replies with a RESULT, and sends NEWS to every other
 * listed board when a battle happened. On the attacker's side, a file in the marches directory
 * stands for each army away. SettleMarch removes that file in the same changes that credit the
 * attacker, and AChanges.Removes checks stop a march being settled twice in one commit. Refused
 * packets and boards that leave or are suspended bring marches home with their full army.
 */
#include "leaguerun/march_battle.h"

#include <algorithm>

#include "combat/army_rules.h"
#include "league/march.h"
#include "leaguerun/league_commit.h"
#include "leaguerun/round_decision.h"
#include "maint/maint_log.h"
#include "platform/clock.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text.h"
#include "rules/record_store.h"

namespace {

// The ruler's record as these changes leave it, or as the file holds it.
// Throws EFileError when the file cannot be read now (the packet waits);
// nothing when there is no realm of that name (or no readable one).
std::optional<TVarkandPlayer> RecordNow(const TLeagueRun& ARun, const TLeagueChanges& AChanges,
                                        const std::string& AName) {
  // Earlier changes from this packet win over the file; a change with no record means the realm is
  // removed, giving nothing.
  if (const TPlayerChange* change = AChanges.PlayerChange(AName)) return change->Record;
  TVarkandPlayer player;
  const TRecordResult read = ReadRecordLocked(ARun.Dirs.Players, AName, player);
  // Only a Failed read throws, so the packet waits; any other status that is not Ok is treated as
  // no realm.
  if (read.Status == TRecordStatus::Failed) throw EFileError("reading", AName, read.Message);
  if (!read.Ok()) return std::nullopt;
  return player;
}

std::string ArmyText(int64_t ASoldiers) {
  return Num(ASoldiers) + " soldier" + Plurals(ASoldiers);
}

// Puts the battle's lines where they go: the news and obituaries of this
// board, the defender's feed.
void KeepLines(const TCombatOutcome& AOutcome, const std::string& ADefender,
               TLeagueChanges& AChanges) {
  for (const TCombatLine& line : AOutcome.Lines) {
    switch (line.File) {
      case TLineFile::News: AChanges.NewsLines.push_back(line.Text); break;
      case TLineFile::Deaths: AChanges.DeathLines.push_back(line.Text); break;
      case TLineFile::Feed: AChanges.FeedLines.emplace_back(ADefender, line.Text); break;
    }
  }
}

TMarchResult Fight(const TLeagueRun& ARun, const TMarch& AMarch, TVarkandPlayer& ADefender,
                   TLeagueChanges& AChanges) {
  TVarkandPlayer attacker;
  // The attacker carries only the march's name and army snapshot; its other fields stay default.
  attacker.Name = AMarch.Attacker;
  attacker.Stats = AMarch.Army;
  const std::string attackerName = AMarch.Attacker + " of " + ARun.Boards.NameOf(AMarch.AttackerBoard);
  const std::string stamp = Timestamp();
  const TCombatSides sides{attacker, ADefender, attackerName, ADefender.Name, stamp};
  const TCombatOutcome o = ResolveArmyBattle(sides, 0, GameDraw());
  const TVarkandStats before = ADefender.Stats;
  TMarchResult result{AMarch.Id, TMarchOutcome::Lost, 0, 0, 0, ""};
  // Survivors are kept between 0 and the army sent: with 100 sent, a reported 120 becomes 100 and
  // -5 becomes 0.
  result.Survivors = std::clamp<int64_t>(o.Attacker.Soldiers, 0, AMarch.Army.Soldiers);
  // The defender takes the battle's stats first; a lost march then restores only acres and gold.
  ADefender.Stats = o.Defender;
  // The battle counts a fight won for the winner.
  if (o.Attacker.FightsWon > AMarch.Army.FightsWon || o.Executed) {
    result.Outcome = TMarchOutcome::Won;
    // The spoils are what the defender lost, never more than its file held.
    result.Acres = std::clamp<int64_t>(before.Acres - ADefender.Stats.Acres, 0, before.Acres);
    result.Money = std::clamp<int64_t>(before.Money - ADefender.Stats.Money, 0, before.Money);
  } else {
    // A lost march gives the defender no acres or gold.
    ADefender.Stats.Acres = before.Acres;
    ADefender.Stats.Money = before.Money;
  }
  KeepLines(o, ADefender.Name, AChanges);
  // An executed defender is recorded with no record, which removes the realm in the commit.
  AChanges.Players.push_back({ADefender.Name, o.Executed ? std::nullopt
                                                          : std::optional<TVarkandPlayer>(ADefender)});
  return result;
}

// A battle across boards is news on every other board of the league (this
// board's news has the battle's own lines).
void TellTheLeague(const TLeagueRun& ARun, const TMarch& AMarch, const TMarchResult& AResult,
                   TLeagueChanges& AChanges) {
  const std::string attacker = AMarch.Attacker + " of " + ARun.Boards.NameOf(AMarch.AttackerBoard);
  const std::string defender = AMarch.Target + " of " + ARun.Boards.NameOf(ARun.Me());
  const std::string news = AResult.Outcome == TMarchOutcome::Won
                               ? attacker + " marched on " + defender + " and won!"
                               : defender + " beat back the army of " + attacker + "!";
  for (const TLeagueBoard& board : ARun.Boards.Boards) {
    // This board is skipped because KeepLines already put the battle's own lines in its news.
    if (board.Number != ARun.Me()) AChanges.Send(board.Number, {"NEWS", {news}});
  }
}

}  // namespace

std::string ApplyMarch(const TLeagueRun& ARun, const TPacket& APacket, const TRecord& ARecord,
                       TLeagueChanges& AChanges) {
  // The record is read with the packet's origin as the attacker's board and this board as the
  // target's.
  const auto march = ParseMarchRecord(ARecord, APacket.Id.Origin, ARun.Me());
  if (!march) return "bad MARCH record";
  std::optional<TVarkandPlayer> defender = RecordNow(ARun, AChanges, march->Target);
  // The default is a no-battle return of the whole army with no spoils, used by both checks below.
  TMarchResult result{march->Id, TMarchOutcome::Returned, march->Army.Soldiers, 0, 0, ""};
  // A decided round returns the army even when the defender exists.
  if (RoundDecided(ARun)) {
    result.Why = "the league's round is over";
  } else if (!defender) {
    result.Why = "the realm of " + march->Target + " is no more";
  } else {
    // The defender's change and the battle's lines use the march's spelling of the target.
    defender->Name = march->Target;
    result = Fight(ARun, *march, *defender, AChanges);
  }
  // A RESULT goes back in every case, including a return, so the attacker's board can settle the
  // march.
  AChanges.Send(APacket.Id.Origin, ResultRecord(result));
  if (result.Outcome != TMarchOutcome::Returned) TellTheLeague(ARun, *march, result, AChanges);
  // The log line takes its outcome text from the second field of the RESULT record.
  AChanges.LogLines.push_back("March " + march->Id + " of " + march->Attacker + " (" +
                              ArmyText(march->Army.Soldiers) + ") on " + march->Target + ": " +
                              ResultRecord(result).Fields[1] + ".");
  return "";
}

namespace {

std::string ResultFeedLine(const TMarch& AMarch, const TMarchResult& AResult,
                           const std::string& ABoardName) {
  const std::string where = AMarch.Target + " of " + ABoardName;
  const std::string sent = ArmyText(AMarch.Army.Soldiers);
  switch (AResult.Outcome) {
    case TMarchOutcome::Won:
      return "|02" + Timestamp() + " |06Your " + sent + " defeated " + where + ", taking " +
             Num(AResult.Acres) + " acres and " + Num(AResult.Money) + " dollars; " +
             Num(AResult.Survivors) + " came home.";
    case TMarchOutcome::Lost:
      return "|02" + Timestamp() + " |06Your " + sent + " were beaten by " + where + "; " +
             Num(AResult.Survivors) + " came home.";
    case TMarchOutcome::Returned:
      // A return falls through to the no-battle line, which gives AResult.Why.
      break;
  }
  return "|02" + Timestamp() + " |06Your " + sent + " marching on " + where +
         " came home without a battle: " + AResult.Why + ".";
}

}  // namespace

namespace {

// Gives the attacker what the march brings home, once: its file goes in the
// same commit.
void SettleMarch(const TLeagueRun& ARun, const TMarch& AMarch, const TMarchResult& AResult,
                 TLeagueChanges& AChanges) {
  // Removing the march file in these same changes is what lets later RESULTs or returns see
  // Removes(path) and settle nothing twice.
  AChanges.RemoveFile(MarchFilePath(ARun.League, AMarch.Id));
  std::optional<TVarkandPlayer> attacker = RecordNow(ARun, AChanges, AMarch.Attacker);
  // Survivors are capped again at the army sent, whatever the other board reported.
  const int64_t survivors = std::min(AResult.Survivors, AMarch.Army.Soldiers);
  // With the attacker's realm gone, the march file still goes; survivors and spoils are lost, and
  // only a news line records it.
  if (!attacker) {
    AChanges.NewsLines.push_back(LeagueNewsLine(
        "The army of " + AMarch.Attacker + " came home to a realm that is no more: " +
        ArmyText(survivors) + " and the spoils are lost."));
    return;
  }
  attacker->Name = AMarch.Attacker;
  TVarkandStats& s = attacker->Stats;
  AddTo(s.Soldiers, survivors);
  // A return adds only the survivors; won and lost marches also adjust the fight counts.
  if (AResult.Outcome == TMarchOutcome::Won) {
    AddTo(s.Acres, AResult.Acres);
    AddTo(s.Money, AResult.Money);
    AddTo(s.FightsWon, 1);
  } else if (AResult.Outcome == TMarchOutcome::Lost) {
    AddTo(s.FightsLost, 1);
  }
  AChanges.Players.push_back({AMarch.Attacker, attacker});
  AChanges.FeedLines.emplace_back(
      AMarch.Attacker, ResultFeedLine(AMarch, AResult, ARun.Boards.NameOf(AMarch.TargetBoard)));
}

// The marches away of this board, each with its file's path.
std::vector<TMarch> MarchesAway(const TLeagueRun& ARun) {
  std::vector<TMarch> marches;
  std::vector<std::string> names;
  if (!ListNames(ARun.League.Marches(), names)) return marches;
  for (const std::string& name : names) {
    // IsMarchId with this board limits the list to marches this board sent.
    if (!IsMarchId(name, ARun.Me())) continue;
    const auto march = ParseMarchFile(ReadFileBytes(MarchFilePath(ARun.League, name)));
    // A file whose march id differs from its name, or that does not parse, is skipped.
    if (march && march->Id == name) marches.push_back(*march);
  }
  return marches;
}

}  // namespace

std::string ApplyMarchResult(const TLeagueRun& ARun, const TPacket& APacket,
                             const TRecord& ARecord, TLeagueChanges& AChanges) {
  const auto result = ParseResultRecord(ARecord);
  if (!result) return "bad RESULT record";
  std::optional<TMarch> march;
  const std::string path = MarchFilePath(ARun.League, result->Id);
  // The march file is read only when the id is one of this board's and the file exists.
  if (IsMarchId(result->Id, ARun.Me()) && SomethingAt(path)) march = ParseMarchFile(ReadFileBytes(path));
  // A result from a board other than the march's target, or for a march these changes already
  // settle, is logged and ignored. Returning "" lets the packet apply rather than be refused.
  if (!march || march->TargetBoard != APacket.Id.Origin || AChanges.Removes(path)) {
    AChanges.LogLines.push_back("A result for march " + result->Id + " from board " +
                                std::to_string(APacket.Id.Origin) +
                                ", which this board never sent there or settled already: ignored.");
    return "";
  }
  SettleMarch(ARun, *march, *result, AChanges);
  return "";
}

void ReturnRefusedMarches(const TLeagueRun& ARun, std::span<const TRecord> ARecords,
                          int32_t ADestination, const std::string& AWhy,
                          TLeagueChanges& AChanges) {
  for (const TRecord& record : ARecords) {
    // These are this board's own outgoing records, so this board is the origin and ADestination
    // the target.
    const auto sent = ParseMarchRecord(record, ARun.Me(), ADestination);
    if (!sent) continue;
    const std::string path = MarchFilePath(ARun.League, sent->Id);
    // A march already home (file gone or being removed by these changes) is skipped.
    if (!SomethingAt(path) || AChanges.Removes(path)) continue;
    const auto march = ParseMarchFile(ReadFileBytes(path));
    if (!march) continue;
    SettleMarch(ARun, *march,
                {march->Id, TMarchOutcome::Returned, march->Army.Soldiers, 0, 0, AWhy}, AChanges);
  }
}

void ReturnMarchesFromBoardsGone(const TLeagueRun& ARun, const TBoardList& AList,
                                 TLeagueChanges& AChanges) {
  for (const TMarch& march : MarchesAway(ARun)) {
    if (AList.Active(march.TargetBoard) || AChanges.Removes(MarchFilePath(ARun.League, march.Id))) {
      continue;
    }
    // A board still in the list but no longer active is suspended; one missing from it has left.
    const std::string why = AList.Find(march.TargetBoard) ? "its board was suspended"
                                                          : "its board left the league";
    SettleMarch(ARun, march,
                {march.Id, TMarchOutcome::Returned, march.Army.Soldiers, 0, 0, why}, AChanges);
  }
}
