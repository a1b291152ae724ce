/*
 * Turns incoming MAIL and UNDELIVERED records, and letters that cannot go out, into pending
 * delivery files placed in a TLeagueChanges, so they land with the commit that applies their
 * packet. A packet's letters take identities from the packet id plus a running count of deliveries
 * already in the changes; returned letters take a stem plus their record position.
 * FinishPendingDeliveries later delivers the committed files in sorted name order, leaving any
 * that fail for the next run.
 */
#include "leaguerun/mail_delivery.h"

#include <algorithm>

#include "league/letters.h"
#include "league/packet_files.h"
#include "maint/maint_log.h"
#include "platform/file_info.h"
#include "platform/files.h"
#include "rules/player.h"

namespace {

// The roster's spelling of the ruler, "" when this board has no such ruler
// (or these changes remove the realm).
std::string RulerHere(const TLeagueRun& ARun, const TLeagueChanges& AChanges,
                      const std::string& AName) {
  // A change with no record means these changes remove the realm, so the letter goes back even if
  // the roster still lists the ruler.
  const TPlayerChange* change = AChanges.PlayerChange(AName);
  if (change && !change->Record) return "";
  return RosterNameOfFile(LoadRoster(ARun.Dirs.Data), AName);
}

size_t DeliveriesIn(const TLeagueRun& ARun, const TLeagueChanges& AChanges) {
  // The trailing slash keeps paths in a sibling directory whose name merely starts the same from
  // being counted.
  const std::string dir = DeliveriesDir(ARun.League) + "/";
  return static_cast<size_t>(
      std::count_if(AChanges.Files.begin(), AChanges.Files.end(),
                    [&](const TFileChange& AChange) { return AChange.Path.starts_with(dir); }));
}

// A letter of the packet: its identity is the packet's and its place among
// the packet's letters.
std::string PacketLetterIdentity(const TLeagueRun& ARun, const TPacket& APacket,
                                 const TLeagueChanges& AChanges) {
  // Counting the deliveries already put in AChanges numbers each letter of a packet: with sequence
  // 12 and two deliveries queued, the identity ends "-12-3". The count only advances because
  // PutPending places each file in the deliveries directory before the next identity is built.
  return LinkBoxName(APacket.Id.Origin) + "-" + InstallIdText(APacket.Id.Install) + "-" +
         std::to_string(APacket.Id.Seq) + "-" + std::to_string(DeliveriesIn(ARun, AChanges) + 1);
}

void PutPending(const TLeagueRun& ARun, const std::string& AIdentity, const std::string& ARuler,
                const std::string& AEntry, TLeagueChanges& AChanges) {
  AChanges.PutFile(PendingDeliveryPath(ARun.League, AIdentity),
                   PendingDeliveryText(ARuler, AEntry));
}

}  // namespace

std::string ApplyMail(const TLeagueRun& ARun, const TPacket& APacket,
                      std::span<const TRecord> AGroup, TLeagueChanges& AChanges) {
  // AGroup must hold at least one record; only the first is read.
  const auto letter = ParseLetterRecord(AGroup[0]);
  if (!letter) return "bad MAIL record";
  const int32_t origin = APacket.Id.Origin;
  const std::string ruler = RulerHere(ARun, AChanges, letter->Recipient);
  // A letter for an unknown ruler is not a refusal: it goes back as UNDELIVERED, and the packet
  // still applies.
  if (ruler.empty()) {
    AChanges.Send(origin, LetterRecord(kUndeliveredKind, *letter));
    AChanges.LogLines.push_back("A letter from " + letter->Sender + " of board " +
                                std::to_string(origin) + " for " + letter->Recipient +
                                ", who has no realm here, goes back.");
    return "";
  }
  // The sender's name is qualified with the origin board's name as the board list gives it.
  const std::string from = RemoteRulerName(letter->Sender, ARun.Boards.NameOf(origin));
  PutPending(ARun, PacketLetterIdentity(ARun, APacket, AChanges), ruler,
             MailboxEntryText(from, ruler, letter->Lines), AChanges);
  return "";
}

std::string ApplyUndelivered(const TLeagueRun& ARun, const TPacket& APacket,
                             std::span<const TRecord> AGroup, TLeagueChanges& AChanges) {
  const auto letter = ParseLetterRecord(AGroup[0]);
  if (!letter) return "bad UNDELIVERED record";
  const std::string board = ARun.Boards.NameOf(APacket.Id.Origin);
  const std::string entry =
      UndeliverableEntryText(*letter, letter->Recipient + " of " + board,
                             "There is no ruler of that name on " + board + ".");
  // The returned letter goes to its sender, a ruler of this board who wrote it.
  PutPending(ARun, PacketLetterIdentity(ARun, APacket, AChanges), letter->Sender, entry, AChanges);
  return "";
}

void ReturnUndeliverableMail(const TLeagueRun& ARun, const TOutboxEntry& AEntry,
                             TLeagueChanges& AChanges) {
  // Takes the file name after the last '/' (the whole path when there is none) and cuts it at the
  // first '.'; "outbox/0042.pkt" becomes "0042", so the stem is "out-0042".
  std::string stem = AEntry.Path.substr(AEntry.Path.rfind('/') + 1);
  stem = stem.substr(0, stem.find('.'));
  ReturnUndeliverableMail(ARun, "out-" + stem, AEntry.Destination, AEntry.Records,
                          "Their board has left the league.", AChanges);
}

void ReturnUndeliverableMail(const TLeagueRun& ARun, const std::string& AStem,
                             int32_t ADestination, std::span<const TRecord> ARecords,
                             const std::string& AWhy, TLeagueChanges& AChanges) {
  const std::string board = ARun.Boards.NameOf(ADestination);
  // The suffix is the record's position among all records, so non-mail or unreadable records leave
  // gaps but each letter's identity stays the same on a repeat.
  for (size_t i = 0; i < ARecords.size(); ++i) {
    if (ARecords[i].Kind != kMailKind) continue;
    const auto letter = ParseLetterRecord(ARecords[i]);
    // An unreadable letter is dropped without a return.
    if (!letter) continue;
    const std::string entry =
        UndeliverableEntryText(*letter, letter->Recipient + " of " + board, AWhy);
    PutPending(ARun, AStem + "-" + std::to_string(i + 1), letter->Sender, entry, AChanges);
  }
}

void FinishPendingDeliveries(const TLeagueRun& ARun) {
  std::vector<std::string> names;
  if (!ListNames(DeliveriesDir(ARun.League), names)) return;
  // Sorting gives a fixed delivery order, so letters of one packet land in their numbered order.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!IsDeliveryIdentity(name)) continue;  // a staged file of a commit
    try {
      // Each letter is caught separately, so one failure does not hold back the rest.
      const std::string line = DeliverPending({ARun.Dirs.Data, ARun.Dirs.Mail}, name);
      if (!line.empty()) MaintLog(line);
    } catch (const EFileError& e) {
      MaintLogError(std::string(e.what()) + " (letter " + name + " waits for the next run)");
    }
  }
}
