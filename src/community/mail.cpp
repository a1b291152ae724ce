#include "community/mail.h"

#include "community/posting.h"
#include "doorkit/door.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/realm.h"
#include "rules/record_store.h"
#include "rules/session.h"
#include "ui/dialog.h"
#include "ui/pager.h"
#include "ui/pending.h"

namespace {

// A rank's title in the mail's texts: empty outside the configured ranks.
std::string RankName(int64_t ARank) {
  return RankTitleOr(ARank, "");
}

// Any name other than these becomes a file inside the mail directory, since
// the mailbox's name has its path separators replaced.
bool NamesAMailbox(const std::string& AName) {
  const std::string file = SafeFileName(AName);
  return !file.empty() && file != "." && file != "..";
}

// The listing may be stopped at a page break; every number stays valid.
void ListCandidates(const std::vector<std::string>& ACandidates, const std::string& APlayersDir) {
  TPager pager;
  pager.WriteLn();
  for (size_t i = 0; i < ACandidates.size() && !pager.Stopped(); ++i) {
    const TListedRuler enemy = LoadListedRuler(APlayersDir, ACandidates[i]);
    pager.WriteLn("  |0F" + RightJust(static_cast<int64_t>(i + 1), 2) + "|07. |0E" +
                  LeftJust(OneLine(ACandidates[i]), 20) + "|07 " +
                  (enemy.Loaded ? "Rank: |0A" + RankName(enemy.P.Stats.Rank) : kRecordMissingText));
  }
}

// The candidate the caller picks and confirms; empty when none.
std::string PickRecipient(const std::vector<std::string>& ACandidates) {
  DoorWriteLn();
  DoorWrite("|03Send mail to |07(|0Enumber|07, |0EReturn|07=|0Ecancel|07)|03: |0F");
  const std::string typed = DoorInput("", kDoorInputCharsNumeric, 0, 3, 3, 15);
  DoorWriteLn();
  if (typed.empty()) return std::string();
  const int64_t pick = TokenToInt64(typed, 0);
  if (pick < 1 || pick > static_cast<int64_t>(ACandidates.size())) {
    DoorWriteLn("|0CNot a valid choice.|07");
    return std::string();
  }
  const std::string& name = ACandidates[pick - 1];
  DoorWrite("|02Is |0F" + OneLine(name) + "|02 correct? |07(|0EY|07/|0En|07)|02: ");
  return ReadCommandKey() == 'N' ? std::string() : name;
}

// Up to five lines; a line empty after trimming ends the message.
std::vector<std::string> ComposeMail() {
  DoorWriteLn();
  DoorWriteLn("|06Enter up to 5 lines, |0FReturn|06 on an empty line ends.|07");
  std::vector<std::string> lines;
  while (lines.size() < kMailMaxLines) {
    DoorWrite("|05: |0F");
    std::string line = DoorInput("", kDoorInputCharsAll, 0, 72, 72, 15);
    DoorWriteLn();
    if (TrimSpaces(line).empty()) break;
    lines.push_back(line);
  }
  return lines;
}

std::string MailEntry(const TVarkandPlayer& ASender, const std::string& ARecipient,
                      const std::vector<std::string>& ALines) {
  std::string entry = OneLine("|07- |06Message From |0E" + RankName(ASender.Stats.Rank) + " " +
                              ASender.Name + "|06 to |0E" + ARecipient + "|07 -|02") +
                      "\r\n";
  for (const std::string& line : ALines) entry += OneLine(line) + "\r\n";
  return entry + "|07\r\n";
}

// The mail is sent when it has landed whole in the mailbox; only then is the
// sender told so and the mail log given its copy.
void Deliver(const std::string& AEntry, const std::string& ARecipient) {
  if (!AppendOrReport(Session.MailPath(ARecipient), AEntry)) {
    DoorWriteLn();
    DoorWriteLn("|0CYour mail to |0F" + OneLine(ARecipient) +
                "|0C was not sent: it could not be written. The sysop has been told.|07");
    return;
  }
  AppendOrReport(Session.LogsPath(kMailLogFile), AEntry);  // the mail has arrived all the same
  DoorWriteLn();
  DoorWriteLn("|0AMail sent to |0F" + OneLine(ARecipient) + "|0A.|07");
  DoorWriteLn("|07They will see it next time they log in.|07");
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

void DoMail(const TVarkandPlayer& ACaller, const std::string& APlayersDir) {
  DoorWriteLn();
  DoorWriteLn("|0E--- Send Player Mail ---|07");
  const std::vector<std::string> candidates =
      MailCandidates(LoadRoster(Session.DataDir()), ACaller.Name);
  if (candidates.empty()) {
    DoorWriteLn("|0CThere are no other rulers to write to.|07");
    return;
  }
  ListCandidates(candidates, APlayersDir);
  const std::string recipient = PickRecipient(candidates);
  if (recipient.empty()) return;
  const std::vector<std::string> lines = ComposeMail();
  if (lines.empty()) {
    DoorWriteLn("|0C(empty message -- not sent)|07");
    return;
  }
  Deliver(MailEntry(ACaller, recipient, lines), recipient);
}

bool ShowNewMail(const std::string& AMailbox,
                 const std::function<void(const std::string&)>& AShowText) {
  return ShowPendingFile(AMailbox, "|0E--- You have new mail ---|07", AShowText);
}
