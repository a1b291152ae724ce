/*
 * Turns letters between boards into packet records and back, formats them as mailbox entries, and
 * delivers pending letters into mailboxes exactly once. DeliverPending and ForgetShownDeliveries
 * share the mail directory's lock and the mark line that DeliverPending writes before each entry.
 * The reader strips those lines with WithoutDeliveryMarks. Before it removes shown text, it calls
 * ForgetShownDeliveries, which reads the marks back out with MarkedIdentities. The roster is
 * loaded before the lock is taken, and log writes happen after it is released.
 */
#include "league/letters.h"

#include <cctype>
#include <functional>

#include "platform/dir_lock.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/news.h"
#include "rules/player.h"

namespace {

const std::string kMarkStart =
    "\x1e"
    "delivery ";

// Ends with CR LF like every mailbox line, and HoldsMark matches that ending too, so identity "ab"
// does not match a mark for "ab-1".
std::string MarkLine(const std::string& AIdentity) {
  return kMarkStart + AIdentity + "\r\n";
}

bool HoldsMark(const std::string& AMailbox, const std::string& AIdentity) {
  const std::string mark = MarkLine(AIdentity);
  for (size_t at = AMailbox.find(mark); at != std::string::npos; at = AMailbox.find(mark, at + 1)) {
    // Counts only a match at the start of the mailbox or right after a line end; the same bytes
    // inside a line do not count.
    if (at == 0 || AMailbox[at - 1] == '\n') return true;
  }
  return false;
}

std::string ReadIfThere(const std::string& APath) {
  // A missing mailbox reads as empty, which holds no mark.
  return FileExists(APath) ? ReadFileBytes(APath) : std::string();
}

}  // namespace

std::string RemoteRulerName(const std::string& ARuler, const std::string& ABoardName) {
  return ARuler + kBoardMark + ABoardName;
}

TRecord LetterRecord(const std::string& AKind, const TLetter& ALetter) {
  TRecord record{AKind, {ALetter.Sender, ALetter.Recipient}};
  record.Fields.insert(record.Fields.end(), ALetter.Lines.begin(), ALetter.Lines.end());
  return record;
}

std::optional<TLetter> ParseLetterRecord(const TRecord& ARecord) {
  const std::vector<std::string>& f = ARecord.Fields;
  // At least three fields, so a letter has one line or more; at most 2 + kLetterMaxLines = 7
  // fields.
  if (f.size() < 3 || f.size() > 2 + kLetterMaxLines) return std::nullopt;
  if (!IsUsablePlayerName(f[0]) || !IsUsablePlayerName(f[1])) return std::nullopt;
  TLetter letter{f[0], f[1], {f.begin() + 2, f.end()}};
  for (const std::string& line : letter.Lines) {
    if (line.size() > kLetterMaxLineBytes) return std::nullopt;
  }
  return letter;
}

std::string MailboxEntryText(const std::string& AFrom, const std::string& ATo,
                             const std::vector<std::string>& ALines) {
  std::string entry =
      OneLine("|07- |06Message From |0E" + AFrom + "|06 to |0E" + ATo + "|07 -|02") + "\r\n";
  for (const std::string& line : ALines) entry += OneLine(line) + "\r\n";
  return entry + "|07\r\n";
}

std::string UndeliverableEntryText(const TLetter& ALetter, const std::string& AToWhere,
                                   const std::string& AWhy) {
  std::vector<std::string> lines = {
      "|0CYour letter to |0F" + AToWhere + "|0C could not be delivered:", "|0C" + AWhy + "|02"};
  // The letter's lines are quoted with "> " after the two explaining lines, and the whole entry
  // comes from kGameSender to the letter's sender.
  for (const std::string& line : ALetter.Lines) lines.push_back("> " + line);
  return MailboxEntryText(kGameSender, ALetter.Sender, lines);
}

std::string DeliveriesDir(const TLeagueDirs& ADirs) {
  return JoinPath(ADirs.Root, "deliveries");
}

bool IsDeliveryIdentity(const std::string& AIdentity) {
  // Only ASCII letters, digits and '-', so the identity that PendingDeliveryPath joins holds no
  // directory separator and no dot.
  if (AIdentity.empty() || AIdentity.size() > kMaxNameLength) return false;
  for (char c : AIdentity) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  }
  return true;
}

std::string PendingDeliveryPath(const TLeagueDirs& ADirs, const std::string& AIdentity) {
  return JoinPath(DeliveriesDir(ADirs), AIdentity);
}

std::string PendingDeliveryText(const std::string& ARuler, const std::string& AEntry) {
  // DeliverPending takes everything before the first '\n' as the ruler and everything after it as
  // the entry.
  return ARuler + "\n" + AEntry;
}

std::string DeliverPending(const TDeliveryDirs& ADirs, const std::string& AIdentity) {
  const std::string path = PendingDeliveryPath(TLeagueDirs(ADirs.Data), AIdentity);
  // The identity is checked before the file system is touched.
  if (!IsDeliveryIdentity(AIdentity) || !FileExists(path)) return "";
  // The roster before the mail directory's lock (the lock order).
  const std::vector<std::string> roster = LoadRoster(ADirs.Data);
  std::string entry;
  std::string line;
  {
    TDirLock lock(ADirs.Mail);
    // Checked again under the lock, since another process may have delivered or forgotten this
    // file after the first check.
    if (!FileExists(path)) return "";  // the reader found its mark meanwhile
    const std::string text = ReadFileBytes(path);
    const size_t end = text.find('\n');
    const std::string named = end == std::string::npos ? std::string() : text.substr(0, end);
    // A file with no line end gives an empty name, and an empty result means the named ruler is
    // not on the roster; either way the letter is dropped.
    const std::string ruler = IsUsablePlayerName(named) ? RosterNameOfFile(roster, named) : "";
    if (ruler.empty()) {
      line = "Letter " + AIdentity + " for " + OneLine(named) +
             " dropped: no such ruler on this board.";
    } else {
      const std::string mailbox = MailboxFileName(ADirs.Mail, ruler);
      // A mark already there means an earlier run appended the entry but stopped before deleting
      // the file, so the entry is not appended again and stays empty.
      if (!HoldsMark(ReadIfThere(mailbox), AIdentity)) {
        // end is a real position here: a found ruler needs a non-empty first line, which needs a
        // '\n'.
        entry = text.substr(end + 1);
        // Mark and entry go in one call, the mark first, so any entry written here has its mark in
        // front of it.
        AppendToFile(mailbox, MarkLine(AIdentity) + entry);
      }
      line = "Letter " + AIdentity + " delivered to " + ruler + ".";
    }
    // The file is removed in every case while the lock is held: delivered, already delivered, or
    // dropped.
    DeleteFile(path);
  }
  // The mail log's copy follows the mailbox's: a crash may lose it, never double it.
  if (!entry.empty()) AppendOrReport(JoinPath(ADirs.Data, kMailLogFile), entry);
  return line;
}

namespace {

// Calls AOn with where each line of AText starts and ends (past its line end).
void ForEachLine(const std::string& AText, const std::function<void(size_t, size_t)>& AOn) {
  for (size_t at = 0; at < AText.size();) {
    const size_t end = AText.find('\n', at);
    // A last line without '\n' ends at the text's size; an empty text never calls AOn.
    const size_t next = end == std::string::npos ? AText.size() : end + 1;
    AOn(at, next);
    at = next;
  }
}

bool IsMarkAt(const std::string& AText, size_t AAt) {
  // compare limits the length it reads, so a line shorter than the mark start simply fails to
  // match.
  return AText.compare(AAt, kMarkStart.size(), kMarkStart) == 0;
}

// The identities of the mark lines in AText.
std::vector<std::string> MarkedIdentities(const std::string& AText) {
  std::vector<std::string> identities;
  ForEachLine(AText, [&](size_t AAt, size_t AEnd) {
    if (!IsMarkAt(AText, AAt)) return;
    std::string identity = AText.substr(AAt + kMarkStart.size(), AEnd - AAt - kMarkStart.size());
    // Drops the line end, whether CR LF or a bare LF, before the identity is checked.
    while (!identity.empty() && (identity.back() == '\n' || identity.back() == '\r')) {
      identity.pop_back();
    }
    // Invalid identities are skipped, so no path is built from them.
    if (IsDeliveryIdentity(identity)) identities.push_back(identity);
  });
  return identities;
}

}  // namespace

std::string WithoutDeliveryMarks(const std::string& AText) {
  std::string shown;
  ForEachLine(AText, [&](size_t AAt, size_t AEnd) {
    // All other lines are copied whole, line end included.
    if (!IsMarkAt(AText, AAt)) shown.append(AText, AAt, AEnd - AAt);
  });
  return shown;
}

void ForgetShownDeliveries(const TDeliveryDirs& ADirs, const std::string& AShown) {
  const TLeagueDirs league(ADirs.Data);
  std::vector<std::string> failures;
  {
    TDirLock lock(ADirs.Mail);
    for (const std::string& identity : MarkedIdentities(AShown)) {
      try {
        DeleteFile(PendingDeliveryPath(league, identity));
      } catch (const EFileError& e) {
        // Failures are collected rather than thrown, so one file that cannot be removed does not
        // stop the others.
        failures.push_back(e.what());
      }
    }
  }
  for (const std::string& failure : failures) LogFault(failure);  // after the lock (the lock order)
}
