// Letters between the rulers of a league's boards, and how a letter reaches
// a mailbox exactly once.
//
// As packet records (each field escaped by the record layer):
//   MAIL <sender> <recipient> <line>...         a letter for a ruler of the
//                                               destination board
//   UNDELIVERED <sender> <recipient> <line>...  the destination board's ruler
//                                               <sender> wrote to <recipient>,
//                                               who has no realm on the origin
// A letter holds 1 to kLetterMaxLines lines.
//
// A letter for this board is first a pending delivery, put by the commit
// that applies its packet (or drops its outbox entry):
//   league/deliveries/<identity>   the mailbox's ruler on the first line,
//                                  then the mailbox entry
// Delivering it, under the mail directory's lock: the entry goes into the
// mailbox after a mark line that holds its identity, unless the mailbox holds
// that mark already; then the pending file goes. A run killed between the
// two leaves the file, and the next delivery finds the mark. The mark line
// starts with a control byte no ruler's text can hold (every line of a letter
// has its control bytes turned into blanks), so it cannot be forged, and the
// mailbox's reader never shows it; before the reader takes shown entries out
// of the mailbox it removes their pending files, so a mark that leaves the
// mailbox never leaves its pending file behind.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "league/league_paths.h"
#include "league/record_text.h"

// Between a ruler's name and the board's: "Bob@Ice Castle". New local names
// may not hold it.
inline constexpr char kBoardMark = '@';
inline constexpr const char* kMailKind = "MAIL";
inline constexpr const char* kUndeliveredKind = "UNDELIVERED";
inline constexpr size_t kLetterMaxLines = 5;
inline constexpr size_t kLetterMaxLineBytes = 240;  // a caller types 72 at most
// Who a letter the game writes itself comes from.
inline constexpr const char* kGameSender = "Varkand";

struct TLetter {
  std::string Sender;
  std::string Recipient;
  std::vector<std::string> Lines;
  friend bool operator==(const TLetter&, const TLetter&) = default;
};

// "Bob@Ice Castle": a ruler of another board as a mailbox shows it.
std::string RemoteRulerName(const std::string& ARuler, const std::string& ABoardName);

TRecord LetterRecord(const std::string& AKind, const TLetter& ALetter);
// The letter of a MAIL or UNDELIVERED record; nothing when it is not one:
// names a ruler could not have, no line, more than kLetterMaxLines lines or
// a line longer than kLetterMaxLineBytes.
std::optional<TLetter> ParseLetterRecord(const TRecord& ARecord);

// A mailbox entry: a header line from AFrom to ATo, the lines (made one line
// each) and a closing line, all ending with CR LF.
std::string MailboxEntryText(const std::string& AFrom, const std::string& ATo,
                             const std::vector<std::string>& ALines);
// The entry that brings a letter back to its sender: AToWhere is whom it was
// for ("Bob of Ice Castle"), AWhy why it could not be delivered.
std::string UndeliverableEntryText(const TLetter& ALetter, const std::string& AToWhere,
                                   const std::string& AWhy);

// Where pending deliveries wait, and one's file. An identity is letters,
// digits and "-" only.
std::string DeliveriesDir(const TLeagueDirs& ADirs);
bool IsDeliveryIdentity(const std::string& AIdentity);
std::string PendingDeliveryPath(const TLeagueDirs& ADirs, const std::string& AIdentity);
std::string PendingDeliveryText(const std::string& ARuler, const std::string& AEntry);

struct TDeliveryDirs {
  std::string Data;  // the roster, the mail log and the league's directory
  std::string Mail;
};

// Delivers one pending delivery (see above). A ruler no longer on the roster
// gets nothing: the letter is dropped. Gives a line for the log when it
// delivered or dropped one, "" when there was nothing left to do. Throws
// EFileError when the mailbox or the pending file cannot be written (the
// delivery waits for the next try).
std::string DeliverPending(const TDeliveryDirs& ADirs, const std::string& AIdentity);

// The mailbox's text without its mark lines, as the reader shows it.
std::string WithoutDeliveryMarks(const std::string& AText);
// Removes the pending deliveries whose marks AShown holds, under the mail
// directory's lock (the reader calls this before it takes AShown out of the
// mailbox). A pending file that cannot be removed goes to the error log.
void ForgetShownDeliveries(const TDeliveryDirs& ADirs, const std::string& AShown);
