/*
 * Saves the result of a combat action, then publishes its lines. RecordOutcome saves both records,
 * or saves the attacker and removes the defender after an execution. If the save fails, it
 * restores the attacker's figures in memory and drops the lines. If the save succeeds, it writes
 * the lines through WriteCombatLines and, after an execution, deletes the defender's feed and
 * mailbox.
 */
#include "combat/outcome.h"

#include <vector>

#include "platform/dir_lock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/news.h"

namespace {

void DeleteUnder(const std::string& ADir, const std::string& APath) {
  // The directory stays locked for as long as the delete runs.
  TDirLock lock(ADir);
  try {
    DeleteFile(APath);
  } catch (const EFileError&) {
    // A file left behind is shown to a new realm of that name; harmless.
  }
}

void DeleteFeedAndMailbox(const TGameDirs& ADirs, const TRaidContext& C) {
  if (!IsUsablePlayerName(C.DefenderName)) return;  // "." or ".." would name a directory
  DeleteUnder(ADirs.Messages, FeedFileName(ADirs.Messages, C.DefenderName));
  DeleteUnder(ADirs.Mail, MailboxFileName(ADirs.Mail, C.DefenderName));
}

}  // namespace

void WarnDeedUntold(TCall& ACall, bool ANewsWritten, bool AFeedWritten,
                    const std::string& AVictim) {
  if (!ANewsWritten) ACall.Term.WriteLn("|0CThe news of this could not be written.|07");
  if (!AFeedWritten) {
    ACall.Term.WriteLn("|0CNo message could be left for |0F" + AVictim +
                       "|0C: they will not read of it.|07");
  }
}

void WriteCombatLines(TCall& ACall, TRaidContext& C) {
  bool newsWritten = true;
  bool feedWritten = true;
  for (const TCombatLine& line : C.Lines) {
    switch (line.File) {
      case TLineFile::News:
        // The append runs before the flag is tested, so every line is still tried after an earlier
        // failure; obituaries share the news flag.
        newsWritten = AppendToNews(ACall.Dirs.Data, line.Text) && newsWritten;
        break;
      case TLineFile::Deaths:
        newsWritten = AppendToDeaths(ACall.Dirs.Data, line.Text) && newsWritten;
        break;
      case TLineFile::Feed:
        feedWritten =
            AppendToPlayerFeed(ACall.Dirs.Messages, C.DefenderName, line.Text) && feedWritten;
        break;
    }
  }
  // The lines are cleared so that a second call cannot write them again.
  C.Lines.clear();
  WarnDeedUntold(ACall, newsWritten, feedWritten, C.DefenderName);
}

void RemovePlayerFromRoster(const std::string& ADataDir, const std::string& AName) {
  try {
    // Every std::exception is swallowed here, not just file errors.
    RemoveNameFromRoster(ADataDir, AName);
  } catch (const std::exception&) {
    // The weeding drops a roster name without a record.
  }
}

void WarnNotSaved(TCall& ACall, const TRecordResult& AResult, const std::string& AAttackerName) {
  // The warning says "attacker" when the failure concerns the attacker's name, and "defender" in
  // every other case.
  const char* whose = AResult.Concerns(AAttackerName) ? "attacker" : "defender";
  ACall.Term.WriteLn(std::string("|0CWarning: could not save ") + whose +
                     " record: " + AResult.Message + "|07");
}

bool RecordOutcome(TCall& ACall, TRaidContext& C, TPlayerRecord& AAttacker,
                   TPlayerRecord& ADefender, const TVarkandPlayer& ABefore) {
  const TRecordStore& store = ACall.Records;
  const TRecordResult result = C.Executed
                                   ? store.SaveAndRemove(AAttacker, C.DefenderName, ACall.Dirs.Data)
                                   : store.SavePair(AAttacker, ADefender);
  if (!result.Ok()) {
    // Only the attacker's figures are put back; ADefender is left as the action changed it.
    AAttacker.P = ABefore;
    C.Lines.clear();
    WarnNotSaved(ACall, result, C.AttackerName);
    ACall.Term.WriteLn("|0CNothing of this action stands.|07");
    return false;
  }
  WriteCombatLines(ACall, C);
  // The defender's files are deleted only when the realm was executed and both records were saved.
  if (C.Executed) DeleteFeedAndMailbox(ACall.Dirs, C);
  return true;
}
