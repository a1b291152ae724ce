/*
 * Lets a ruler of a league board send soldiers against a realm of another board. DoMarch first
 * asks Refused for any reason the army cannot go, then has the caller pick a board (PickBoard,
 * from the held board list), a ruler (PickRuler, from the held standing) and a number of soldiers,
 * and asks for confirmation. Leave reads the record again, repeats the checks, builds the march
 * with NewMarch and hands it to SendMarch. SendMarch saves the reduced record together with the
 * march file, the outbox entry and the day's march count. MarchesAway reads the march files back
 * to list the ruler's armies still away.
 */
#include "combat/league_march.h"

#include <algorithm>
#include <optional>

#include "combat/march_days.h"
#include "league/board_list.h"
#include "league/league_paths.h"
#include "league/league_settings.h"
#include "league/outbox.h"
#include "league/standing_files.h"
#include "platform/clock.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "ui/dialog.h"
#include "ui/pager.h"

namespace {

// A file of the game that may not be there yet: "" when it is not.
std::string TextOrNothing(const std::string& APath) {
  // A missing file gives ""; a file that is there but cannot be read still lets ReadFileBytes
  // throw, which the callers catch.
  return FileExists(APath) ? ReadFileBytes(APath) : std::string();
}

// The league's boards as this board last heard of them; none when no list
// has arrived or it cannot be read.
TBoardList HeldBoards(const std::string& ADataDir) {
  try {
    // Empty or unparsable text yields no list, and the function then returns an empty one.
    if (auto list = ParseBoardListText(TextOrNothing(TLeagueDirs(ADataDir).Boards()))) {
      return *list;
    }
  } catch (const EFileError&) {
  }
  // With no boards, OtherBoards finds none and PickBoard reports that no board is open.
  return {};
}

// The boards an army may march to: listed, not suspended, not this one.
std::vector<TLeagueBoard> OtherBoards(const std::string& ADataDir, int32_t AMe) {
  std::vector<TLeagueBoard> boards;
  const TBoardList list = HeldBoards(ADataDir);
  for (const TLeagueBoard& board : list.Boards) {
    // Both this board and any board the list does not mark active are left out.
    if (board.Number != AMe && list.Active(board.Number)) boards.push_back(board);
  }
  return boards;
}

// The realms of ABoard in the league standing this board holds.
std::vector<TStandingEntry> RealmsOf(const std::string& ADataDir, int32_t ABoard) {
  std::vector<TStandingEntry> realms;
  const TStandingFile held = ReadStandingFile(TLeagueDirs(ADataDir).Standing());
  // Without a standing file there are no realms, and PickRuler tells the caller that the standing
  // holds none.
  if (!held.Present) return realms;
  for (const TStandingEntry& realm : held.Standing.Realms) {
    if (realm.Board == ABoard) realms.push_back(realm);
  }
  return realms;
}

std::string SoldierCount(int64_t ASoldiers) {
  return Num(ASoldiers) + " soldier" + Plurals(ASoldiers);
}

// Why ARuler's army cannot march now; "" when it can. Throws EFileError when
// the day's count of marches cannot be read.
std::string Refusal(const TCall& ACall, const TLeagueSettings& ALeague,
                    const TVarkandPlayer& ARuler) {
  const TVarkandStats& s = ARuler.Stats;
  // The checks run in this order and the first one that fails is the reason given; for example, a
  // ruler with no soldiers hears that, even when the day's marches are also used up.
  if (s.Soldiers < 1) return "|0CYou have no soldiers to march with!|07";
  if (ALeague.MarchesPerDay < 1) return "|0CNo army marches from this board to another.|07";
  const int64_t sent =
      MarchesOnDay(TextOrNothing(MarchDaysPath(ACall.Dirs.Data)), MarchDay(), ARuler.Name);
  // With MarchesPerDay 2 and two marches already sent today, sent is 2 and the march is refused.
  if (sent >= ALeague.MarchesPerDay) {
    return "|0CYou have sent your |0F" + Num(ALeague.MarchesPerDay) + "|0C march" +
           (ALeague.MarchesPerDay == 1 ? "" : "es") + " for today.|07";
  }
  // A march uses one of the same daily fights as a battle, so the fight limit applies here too.
  if (s.FightsToday >= s.FightsPerDay) {
    return "|0CYou have used your |0F" + Num(s.FightsPerDay) + "|0C fights for today.|07";
  }
  if (!IsUsablePlayerName(ARuler.Name)) {
    return "|0CThe name of your realm cannot travel to other boards.|07";
  }
  return "";
}

// Tells the caller ARefusal; true when there is one (or the count could not
// be read).
bool Refused(TCall& ACall, const TLeagueSettings& ALeague, const TVarkandPlayer& ARuler) {
  std::string refusal;
  try {
    refusal = Refusal(ACall, ALeague, ARuler);
  } catch (const EFileError& e) {
    // A count that cannot be read is treated as a refusal, and the error's own text is shown.
    refusal = std::string("|0CToday's marches could not be counted: ") + e.what() + "|07";
  }
  if (!refusal.empty()) ACall.Term.WriteLn(refusal);
  return !refusal.empty();
}

// A number from 1 to ACount typed by the caller; nothing when the caller
// cancels or types another.
std::optional<size_t> PickNumber(TCall& ACall, const std::string& APrompt, size_t ACount) {
  ACall.Term.WriteLn();
  ACall.Term.Write("|03" + APrompt + " |07(|0EReturn|07=|0Ecancel|07)|03: |0F");
  // Only digits can be typed; an empty line means cancel.
  const std::string typed = ACall.Term.ReadLine(TLineRequest{"", "1234567890", 0, 5, 5, 0x0F});
  ACall.Term.WriteLn();
  if (typed.empty()) return std::nullopt;
  // Text that does not convert gives 0, which fails the range test; a valid pick of 3 returns
  // index 2.
  const int64_t pick = TokenToInt64(typed, 0);
  if (pick < 1 || pick > static_cast<int64_t>(ACount)) {
    ACall.Term.WriteLn("|0CNot a valid choice.|07");
    return std::nullopt;
  }
  return static_cast<size_t>(pick - 1);
}

std::optional<TLeagueBoard> PickBoard(TCall& ACall, int32_t AMe) {
  const std::vector<TLeagueBoard> boards = OtherBoards(ACall.Dirs.Data, AMe);
  if (boards.empty()) {
    ACall.Term.WriteLn("|0CNo other board of the league is open to a march.|07");
    return std::nullopt;
  }
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Boards of the League ---|07");
  for (size_t i = 0; i < boards.size(); ++i) {
    // Boards are numbered from 1 on screen, and PickNumber turns the typed number back into a
    // 0-based index.
    ACall.Term.WriteLn("  |0F" + RightJust(Num(i + 1), 2) + "|07. |0E" + boards[i].Name + "|07");
  }
  const auto pick = PickNumber(ACall, "March on which board?", boards.size());
  if (!pick) return std::nullopt;
  return boards[*pick];
}

std::optional<std::string> PickRuler(TCall& ACall, const TLeagueBoard& ABoard) {
  const std::vector<TStandingEntry> realms = RealmsOf(ACall.Dirs.Data, ABoard.Number);
  if (realms.empty()) {
    ACall.Term.WriteLn("|0CThe league standing holds no realm of |0F" + ABoard.Name + "|0C.|07");
    return std::nullopt;
  }
  TPager pager(ACall.Term);
  pager.WriteLn();
  pager.WriteLn("|0E--- Rulers of " + ABoard.Name + " ---|07");
  // The pager may stop the list early, but the pick below still accepts any number up to the full
  // count, including realms that were not shown.
  for (size_t i = 0; i < realms.size() && !pager.Stopped(); ++i) {
    pager.WriteLn("  |0F" + RightJust(Num(i + 1), 3) + "|07. |0E" + LeftJust(realms[i].Name, 20) +
                  "|07 Acres: |0C" + Num(realms[i].Acres) + "|07 Soldiers: |0C" +
                  Num(realms[i].Soldiers) + "|07");
  }
  const auto pick = PickNumber(ACall, "March on which ruler?", realms.size());
  if (!pick) return std::nullopt;
  return realms[*pick].Name;
}

// How many soldiers march: 1 to all; 0 when the caller cancels.
int64_t PickSoldiers(TCall& ACall, int64_t AAll) {
  ACall.Term.WriteLn();
  ACall.Term.Write("|03How many soldiers march? |07(|0E1|07-|0E" + Num(AAll) +
                   "|07, |0EReturn|07=|0Ecancel|07)|03: |0F");
  // Return gives 0, which counts as a cancel; a negative number or more than the ruler has is
  // refused and also returns 0.
  const int64_t soldiers = ReadAmount(ACall.Term, 0);
  ACall.Term.WriteLn();
  if (soldiers == 0) return 0;
  if (soldiers < 0 || soldiers > AAll) {
    ACall.Term.WriteLn("|0CNot a valid number of soldiers.|07");
    return 0;
  }
  return soldiers;
}

// The march sent after a last look at the record; false, the caller told,
// when it could not leave.
bool Leave(TCall& ACall, const TLeagueSettings& ALeague, TPlayerRecord& AAttacker,
           const TLeagueBoard& ABoard, const std::string& ATarget, int64_t ASoldiers) {
  // The record is read again because the picks may have taken a while, and the checks are repeated
  // on the fresh figures.
  TRecordResult result = ACall.Records.Refresh(AAttacker);
  // Each check runs only when the refresh succeeded; a failed refresh goes straight to the error
  // message below.
  if (result.Ok() && Refused(ACall, ALeague, AAttacker.P)) return false;
  if (result.Ok() && AAttacker.P.Stats.Soldiers < ASoldiers) {
    ACall.Term.WriteLn("|0CYou no longer have " + SoldierCount(ASoldiers) + ".|07");
    return false;
  }
  if (result.Ok()) {
    const TMarch march = NewMarch(ALeague.Board, AAttacker.P, ABoard.Number, ATarget, ASoldiers);
    result = SendMarch(ACall.Records, ACall.Dirs.Data, AAttacker, march);
  }
  // A failed refresh and a failed send are reported the same way.
  if (!result.Ok()) {
    ACall.Term.WriteLn("|0CThe army could not leave: " + result.Message + "|07");
    ACall.Term.WriteLn("|0CNothing of the march was saved.|07");
    return false;
  }
  ACall.Term.WriteLn("|0AYour " + SoldierCount(ASoldiers) + " march on |0F" + ATarget +
                     "|0A of |0F" + ABoard.Name + "|0A.|07");
  ACall.Term.WriteLn("|07The battle is fought on that board; you will hear how it went.|07");
  return true;
}

}  // namespace

TMarch NewMarch(int32_t ABoard, const TVarkandPlayer& AAttacker, int32_t ATargetBoard,
                const std::string& ATarget, int64_t ASoldiers) {
  // LeftUtc is taken from the clock now, and MarchesAway sorts by it.
  return TMarch{NewMarchId(ABoard), ABoard,  AAttacker.Name,
                ATargetBoard,       ATarget, MarchingArmy(AAttacker.Stats, ASoldiers),
                EpochSeconds()};
}

TRecordResult SendMarch(const TRecordStore& AStore, const std::string& ADataDir,
                        TPlayerRecord& AAttacker, const TMarch& AMarch) {
  // What the target's board would refuse is never sent.
  if (!ParseMarchRecord(MarchRecord(AMarch), AMarch.AttackerBoard, AMarch.TargetBoard)) {
    return {TRecordStatus::Failed, "the march's record is not one another board could read",
            AAttacker.P.Name};
  }
  const TLeagueDirs dirs(ADataDir);
  const std::string day = MarchDay();
  // All changes go to a copy; AAttacker takes the copy only after a successful save, so a failure
  // leaves it untouched.
  TPlayerRecord leaving = AAttacker;
  AddTo(leaving.P.Stats.Soldiers, -AMarch.Army.Soldiers);
  AddTo(leaving.P.Stats.FightsToday, 1);
  // The march-count file is read and rewritten inside the callback, so the added march goes onto
  // the count text as it stands when the callback runs.
  const TRecordResult result = AStore.SaveWithFiles(leaving, [&] {
    const std::string counts = MarchDaysPath(ADataDir);
    return TFileWrites{
        {MarchFilePath(dirs, AMarch.Id), MarchFileText(AMarch)},
        {NewOutboxEntryPath(dirs, AMarch.TargetBoard), OutboxEntryText({MarchRecord(AMarch)})},
        {counts, MarchDaysWithOneMore(TextOrNothing(counts), day, AMarch.Attacker)}};
  });
  if (result.Ok()) AAttacker = leaving;
  return result;
}

std::vector<std::string> MarchesAway(const std::string& ADataDir, const std::string& ARuler) {
  const TLeagueDirs dirs(ADataDir);
  std::vector<std::string> names;
  std::vector<TMarch> marches;
  // A march directory that cannot be listed gives no lines.
  if (!ListNames(dirs.Marches(), names)) return {};
  for (const std::string& name : names) {
    // Names starting with a dot are skipped.
    if (name.starts_with(".")) continue;
    try {
      const auto march = ParseMarchFile(ReadFileBytes(MarchFilePath(dirs, name)));
      // The attacker is matched with SharePlayerFile, the same test the march count uses, rather
      // than by exact spelling.
      if (march && SharePlayerFile(march->Attacker, ARuler)) marches.push_back(*march);
    } catch (const EFileError&) {
      // Settled meanwhile, or not a march's file: no army of this ruler.
    }
  }
  std::sort(marches.begin(), marches.end(), [](const TMarch& A, const TMarch& B) {
    // Marches that left in the same second are ordered by Id, so the order does not change from
    // one call to the next.
    return A.LeftUtc != B.LeftUtc ? A.LeftUtc < B.LeftUtc : A.Id < B.Id;
  });
  const TBoardList boards = HeldBoards(ADataDir);
  std::vector<std::string> lines;
  for (const TMarch& march : marches) {
    const int64_t n = march.Army.Soldiers;
    // The board's name comes from the held board list; one soldier reads "1 soldier is".
    lines.push_back(Num(n) + (n == 1 ? " soldier is" : " soldiers are") + " marching on " +
                    march.Target + " of " + boards.NameOf(march.TargetBoard));
  }
  return lines;
}

void ShowMarchesAway(TCall& ACall, const std::string& ARuler) {
  for (const std::string& line : MarchesAway(ACall.Dirs.Data, ARuler)) {
    ACall.Term.WriteLn("  |0B" + line + "|07");
  }
}

bool DoMarch(TCall& ACall, TPlayerRecord& AAttacker) {
  const std::optional<TLeagueSettings> league = PlayingLeague(ACall.Config);
  if (!league) {
    ACall.Term.WriteLn("|0CThis board plays in no league: no army can march to another.|07");
    return false;
  }
  if (Refused(ACall, *league, AAttacker.P)) return false;
  const auto board = PickBoard(ACall, league->Board);
  // Each pick is made only when the one before it gave an answer, so a cancel at any step leaves
  // soldiers at 0 and the caller hears "No army marches."
  const auto target = board ? PickRuler(ACall, *board) : std::nullopt;
  const int64_t soldiers = target ? PickSoldiers(ACall, AAttacker.P.Stats.Soldiers) : 0;
  if (soldiers == 0) {
    ACall.Term.WriteLn("|07No army marches.|07");
    return false;
  }
  ACall.Term.WriteLn();
  // Confirm's default answer is no.
  if (!Confirm(ACall.Term,
               "|02March |0F" + SoldierCount(soldiers) + "|02 on |0F" + *target + "|02 of |0F" +
                   board->Name + "|02?",
               false)) {
    ACall.Term.WriteLn("|07No army marches.|07");
    return false;
  }
  return Leave(ACall, *league, AAttacker, *board, *target, soldiers);
}
