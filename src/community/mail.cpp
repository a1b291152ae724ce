#include "community/mail.h"

#include <algorithm>
#include <optional>

#include "league/board_list.h"
#include "league/league_settings.h"
#include "league/letters.h"
#include "league/outbox.h"
#include "league/standing_files.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/realm.h"
#include "rules/record_store.h"
#include "ui/dialog.h"
#include "ui/pager.h"
#include "ui/pending.h"

namespace {

// Any name other than these becomes a file inside the mail directory, since
// the mailbox's name has its path separators replaced.
bool NamesAMailbox(const std::string& AName) {
  const std::string file = SafeFileName(AName);
  return !file.empty() && file != "." && file != "..";
}

// The league as the mail command offers it: the rulers of the other boards
// that may be written to, from the league's standing.
struct TMailLeague {
  TLeagueDirs Dirs;
  TBoardList Boards;
  std::vector<int32_t> Numbers;        // the boards with rulers, by number
  std::vector<TStandingEntry> Realms;  // their rulers, in the standing's order
};

// Nothing when the board is in no league or no other board has a ruler.
std::optional<TMailLeague> MailLeagueOf(const TCall& ACall) {
  TLeagueSettings settings;
  try {
    settings = LeagueSettingsOf(ACall.Config, "");
  } catch (const EVrkConfigError&) {
    return std::nullopt;
  }
  if (!settings.Enabled) return std::nullopt;
  TMailLeague league{TLeagueDirs(ACall.Dirs.Data), {}, {}, {}};
  try {
    if (!FileExists(league.Dirs.Boards())) return std::nullopt;
    const auto boards = ParseBoardListText(ReadFileBytes(league.Dirs.Boards()));
    if (!boards) return std::nullopt;
    league.Boards = *boards;
  } catch (const EFileError&) {
    return std::nullopt;
  }
  for (const TStandingEntry& realm : ReadStandingFile(league.Dirs.Standing()).Standing.Realms) {
    if (realm.Board == settings.Board || !league.Boards.Active(realm.Board)) continue;
    league.Realms.push_back(realm);
    league.Numbers.push_back(realm.Board);
  }
  std::sort(league.Numbers.begin(), league.Numbers.end());
  league.Numbers.erase(std::unique(league.Numbers.begin(), league.Numbers.end()),
                       league.Numbers.end());
  if (league.Numbers.empty()) return std::nullopt;
  return league;
}

// A numbered list, ALine giving each entry's text after its number. The
// listing may be stopped at a page break; every number stays valid.
void ListNumbered(TCall& ACall, size_t ACount, const std::function<std::string(size_t)>& ALine) {
  TPager pager(ACall.Term);
  pager.WriteLn();
  for (size_t i = 0; i < ACount && !pager.Stopped(); ++i) {
    pager.WriteLn("  |0F" + RightJust(static_cast<int64_t>(i + 1), 2) + "|07. " + ALine(i));
  }
}

std::string RulerLine(const std::string& AName, const std::string& ARank) {
  return "|0E" + LeftJust(OneLine(AName), 20) + "|07 " + ARank;
}

std::string RankText(const TCall& ACall, int64_t ARank) {
  return "Rank: |0A" + RankTitleOr(ACall.Config, ARank, "");
}

void ListCandidates(TCall& ACall, const std::vector<std::string>& ACandidates) {
  ListNumbered(ACall, ACandidates.size(), [&](size_t i) {
    const TListedRuler enemy = LoadListedRuler(ACall.Dirs.Players, ACandidates[i]);
    return RulerLine(ACandidates[i],
                     enemy.Loaded ? RankText(ACall, enemy.P.Stats.Rank) : kRecordMissingText);
  });
}

// The number the caller picks among ACount (1 to ACount), 0 for none.
size_t PickNumber(TCall& ACall, const std::string& AWhat, size_t ACount) {
  ACall.Term.WriteLn();
  ACall.Term.Write("|03" + AWhat + " |07(|0Enumber|07, |0EReturn|07=|0Ecancel|07)|03: |0F");
  const std::string typed =
      ACall.Term.ReadLine(TLineRequest{"", kDoorInputCharsNumeric, 0, 3, 3, 15});
  ACall.Term.WriteLn();
  if (typed.empty()) return 0;
  const int64_t pick = TokenToInt64(typed, 0);
  if (pick < 1 || pick > static_cast<int64_t>(ACount)) {
    ACall.Term.WriteLn("|0CNot a valid choice.|07");
    return 0;
  }
  return static_cast<size_t>(pick);
}

bool Confirmed(TCall& ACall, const std::string& AName) {
  ACall.Term.Write("|02Is |0F" + OneLine(AName) + "|02 correct? |07(|0EY|07/|0En|07)|02: ");
  return ReadCommandKey(ACall.Term) != 'N';
}

// The candidate the caller picks and confirms; empty when none.
std::string PickRecipient(TCall& ACall, const std::vector<std::string>& ACandidates) {
  const size_t pick = PickNumber(ACall, "Send mail to", ACandidates.size());
  if (pick == 0 || !Confirmed(ACall, ACandidates[pick - 1])) return std::string();
  return ACandidates[pick - 1];
}

// Up to five lines; a line empty after trimming ends the message.
std::vector<std::string> ComposeMail(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|06Enter up to 5 lines, |0FReturn|06 on an empty line ends.|07");
  std::vector<std::string> lines;
  while (lines.size() < kMailMaxLines) {
    ACall.Term.Write("|05: |0F");
    std::string line = ACall.Term.ReadLine(TLineRequest{"", kDoorInputCharsAll, 0, 72, 72, 15});
    ACall.Term.WriteLn();
    if (TrimSpaces(line).empty()) break;
    lines.push_back(line);
  }
  return lines;
}

// The lines composed; empty, and the caller told, when there are none.
std::vector<std::string> ComposeOrCancel(TCall& ACall) {
  std::vector<std::string> lines = ComposeMail(ACall);
  if (lines.empty()) ACall.Term.WriteLn("|0C(empty message -- not sent)|07");
  return lines;
}

std::string SenderTitle(const TCall& ACall, const TVarkandPlayer& ASender) {
  return RankTitleOr(ACall.Config, ASender.Stats.Rank, "") + " " + ASender.Name;
}

void TellSent(TCall& ACall, const std::string& ARecipient) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0AMail sent to |0F" + OneLine(ARecipient) + "|0A.|07");
  ACall.Term.WriteLn("|07They will see it next time they log in.|07");
}

void TellNotSent(TCall& ACall, const std::string& ARecipient) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYour mail to |0F" + OneLine(ARecipient) +
                     "|0C was not sent: it could not be written. The sysop has been told.|07");
}

// The mail is sent when it has landed whole in the mailbox; only then is the
// sender told so and the mail log given its copy.
void Deliver(TCall& ACall, const std::string& AEntry, const std::string& ARecipient) {
  if (!AppendOrReport(MailboxFileName(ACall.Dirs.Mail, ARecipient), AEntry)) {
    TellNotSent(ACall, ARecipient);
    return;
  }
  AppendOrReport(ACall.DataPath(kMailLogFile), AEntry);  // the mail has arrived all the same
  TellSent(ACall, ARecipient);
}

void MailThisBoard(TCall& ACall, const TVarkandPlayer& ACaller) {
  const std::vector<std::string> candidates =
      MailCandidates(LoadRoster(ACall.Dirs.Data), ACaller.Name);
  if (candidates.empty()) {
    ACall.Term.WriteLn("|0CThere are no other rulers to write to.|07");
    return;
  }
  ListCandidates(ACall, candidates);
  const std::string recipient = PickRecipient(ACall, candidates);
  if (recipient.empty()) return;
  const std::vector<std::string> lines = ComposeOrCancel(ACall);
  if (lines.empty()) return;
  Deliver(ACall, MailboxEntryText(SenderTitle(ACall, ACaller), recipient, lines), recipient);
}

// The letter is sent when its outbox entry is written whole; the league run
// takes it from there.
void Queue(TCall& ACall, const TMailLeague& ALeague, int32_t ABoard, const TLetter& ALetter,
           const TVarkandPlayer& ACaller) {
  const std::string boardName = ALeague.Boards.NameOf(ABoard);
  const std::string shown = ALetter.Recipient + " of " + boardName;
  const std::string path = NewOutboxEntryPath(ALeague.Dirs, ABoard);
  try {
    if (!CreateFileExclusive(path, OutboxEntryText({LetterRecord(kMailKind, ALetter)}))) {
      throw EFileError("creating", path, "the name is taken");
    }
  } catch (const EFileError& e) {
    LogFault(e.what());
    TellNotSent(ACall, shown);
    return;
  }
  AppendOrReport(ACall.DataPath(kMailLogFile),
                 MailboxEntryText(SenderTitle(ACall, ACaller),
                                  RemoteRulerName(ALetter.Recipient, boardName), ALetter.Lines));
  TellSent(ACall, shown);
}

void MailAnotherBoard(TCall& ACall, const TVarkandPlayer& ACaller, const TMailLeague& ALeague) {
  ListNumbered(ACall, ALeague.Numbers.size(), [&](size_t i) {
    return "|0E" + OneLine(ALeague.Boards.NameOf(ALeague.Numbers[i])) + "|07";
  });
  const size_t board = PickNumber(ACall, "Which board", ALeague.Numbers.size());
  if (board == 0) return;
  const int32_t number = ALeague.Numbers[board - 1];
  std::vector<const TStandingEntry*> rulers;
  for (const TStandingEntry& realm : ALeague.Realms) {
    if (realm.Board == number) rulers.push_back(&realm);
  }
  ListNumbered(ACall, rulers.size(), [&](size_t i) {
    return RulerLine(rulers[i]->Name, RankText(ACall, rulers[i]->Rank));
  });
  const size_t pick = PickNumber(ACall, "Send mail to", rulers.size());
  if (pick == 0) return;
  const std::string name = rulers[pick - 1]->Name;
  if (!Confirmed(ACall, name + " of " + ALeague.Boards.NameOf(number))) return;
  const std::vector<std::string> lines = ComposeOrCancel(ACall);
  if (lines.empty()) return;
  Queue(ACall, ALeague, number, TLetter{ACaller.Name, name, lines}, ACaller);
}

bool ChoosesAnotherBoard(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.Write(
      "|03Write to a ruler of |0FT|03his board or of |0FA|03nother board of the league? "
      "|07(|0ET|07/|0Ea|07)|03: ");
  return ReadCommandKey(ACall.Term) == 'A';
}

}  // namespace

std::vector<std::string> MailCandidates(const std::vector<std::string>& ARoster,
                                        const std::string& ACallerName) {
  const std::string caller = UpperCase(TrimSpaces(ACallerName));
  std::vector<std::string> candidates;
  for (const std::string& entry : ARoster) {
    const std::string name = TrimSpaces(entry);
    if (UpperCase(name) == caller || !NamesAMailbox(name)) continue;
    candidates.push_back(name);
  }
  return candidates;
}

void DoMail(TCall& ACall, const TVarkandPlayer& ACaller) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Send Player Mail ---|07");
  const std::optional<TMailLeague> league = MailLeagueOf(ACall);
  if (league && ChoosesAnotherBoard(ACall)) {
    MailAnotherBoard(ACall, ACaller, *league);
  } else {
    MailThisBoard(ACall, ACaller);
  }
}

bool ShowNewMail(TCall& ACall, const std::string& AMailbox,
                 const std::function<void(const std::string&)>& AShowText) {
  // Letters from other boards carry marks the caller never sees; their
  // pending deliveries go before the shown entries leave the mailbox.
  const TDeliveryDirs dirs{ACall.Dirs.Data, ACall.Dirs.Mail};
  return ShowPendingFile(ACall.Term, AMailbox, "|0E--- You have new mail ---|07",
                         [&](const std::string& AText) {
                           ForgetShownDeliveries(dirs, AText);
                           AShowText(WithoutDeliveryMarks(AText));
                         });
}
