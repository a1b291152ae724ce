#include "community/mail.h"

#include "community/posting.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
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

// The listing may be stopped at a page break; every number stays valid.
void ListCandidates(TCall& ACall, const std::vector<std::string>& ACandidates) {
  TPager pager(ACall.Term);
  pager.WriteLn();
  for (size_t i = 0; i < ACandidates.size() && !pager.Stopped(); ++i) {
    const TListedRuler enemy = LoadListedRuler(ACall.Dirs.Players, ACandidates[i]);
    pager.WriteLn("  |0F" + RightJust(static_cast<int64_t>(i + 1), 2) + "|07. |0E" +
                  LeftJust(OneLine(ACandidates[i]), 20) + "|07 " +
                  (enemy.Loaded ? "Rank: |0A" + RankTitleOr(ACall.Config, enemy.P.Stats.Rank, "")
                                : kRecordMissingText));
  }
}

// The candidate the caller picks and confirms; empty when none.
std::string PickRecipient(TCall& ACall, const std::vector<std::string>& ACandidates) {
  ACall.Term.WriteLn();
  ACall.Term.Write("|03Send mail to |07(|0Enumber|07, |0EReturn|07=|0Ecancel|07)|03: |0F");
  const std::string typed =
      ACall.Term.ReadLine(TLineRequest{"", kDoorInputCharsNumeric, 0, 3, 3, 15});
  ACall.Term.WriteLn();
  if (typed.empty()) return std::string();
  const int64_t pick = TokenToInt64(typed, 0);
  if (pick < 1 || pick > static_cast<int64_t>(ACandidates.size())) {
    ACall.Term.WriteLn("|0CNot a valid choice.|07");
    return std::string();
  }
  const std::string& name = ACandidates[pick - 1];
  ACall.Term.Write("|02Is |0F" + OneLine(name) + "|02 correct? |07(|0EY|07/|0En|07)|02: ");
  return ReadCommandKey(ACall.Term) == 'N' ? std::string() : name;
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

std::string MailEntry(const std::string& ASenderTitle, const TVarkandPlayer& ASender,
                      const std::string& ARecipient, const std::vector<std::string>& ALines) {
  std::string entry = OneLine("|07- |06Message From |0E" + ASenderTitle + " " + ASender.Name +
                              "|06 to |0E" + ARecipient + "|07 -|02") +
                      "\r\n";
  for (const std::string& line : ALines) entry += OneLine(line) + "\r\n";
  return entry + "|07\r\n";
}

// The mail is sent when it has landed whole in the mailbox; only then is the
// sender told so and the mail log given its copy.
void Deliver(TCall& ACall, const std::string& AEntry, const std::string& ARecipient) {
  if (!AppendOrReport(MailboxFileName(ACall.Dirs.Mail, ARecipient), AEntry)) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0CYour mail to |0F" + OneLine(ARecipient) +
                       "|0C was not sent: it could not be written. The sysop has been told.|07");
    return;
  }
  AppendOrReport(ACall.DataPath(kMailLogFile), AEntry);  // the mail has arrived all the same
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0AMail sent to |0F" + OneLine(ARecipient) + "|0A.|07");
  ACall.Term.WriteLn("|07They will see it next time they log in.|07");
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
  const std::vector<std::string> candidates =
      MailCandidates(LoadRoster(ACall.Dirs.Data), ACaller.Name);
  if (candidates.empty()) {
    ACall.Term.WriteLn("|0CThere are no other rulers to write to.|07");
    return;
  }
  ListCandidates(ACall, candidates);
  const std::string recipient = PickRecipient(ACall, candidates);
  if (recipient.empty()) return;
  const std::vector<std::string> lines = ComposeMail(ACall);
  if (lines.empty()) {
    ACall.Term.WriteLn("|0C(empty message -- not sent)|07");
    return;
  }
  Deliver(ACall,
          MailEntry(RankTitleOr(ACall.Config, ACaller.Stats.Rank, ""), ACaller, recipient, lines),
          recipient);
}

bool ShowNewMail(TCall& ACall, const std::string& AMailbox,
                 const std::function<void(const std::string&)>& AShowText) {
  return ShowPendingFile(ACall.Term, AMailbox, "|0E--- You have new mail ---|07", AShowText);
}
