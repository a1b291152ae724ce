/*
 * Turns the records of a packet for this board into changes without writing anything.
 * ApplyPacketRecords walks the records, looks up each group's leading kind in the Kinds table,
 * gathers the member records after it into one span, and hands that span to the kind's handler.
 * Every handler reads the run and adds to one shared TLeagueChanges. The first refusal discards
 * everything gathered, so a packet applies whole or not at all. The one-record wrappers fit
 * single-record appliers to the group signature.
 */
#include "leaguerun/apply_records.h"

#include <functional>
#include <map>
#include <span>

#include "league/board_list.h"
#include "league/packet_files.h"
#include "leaguerun/league_commit.h"
#include "leaguerun/mail_delivery.h"
#include "leaguerun/march_battle.h"
#include "leaguerun/round_decision.h"
#include "leaguerun/standing_share.h"
#include "platform/files.h"

namespace {

using TGroup = std::span<const TRecord>;
// Applies a group; "" or why the packet is refused.
using THandler = std::function<std::string(const TLeagueRun&, const TPacket&, const TGroup&,
                                           TLeagueChanges&)>;

// Only the hub's list counts. A list whose stamp is not newer than the held one is taken without a
// refusal, so a late or repeated list does no harm.
std::string ApplyBoards(const TLeagueRun& ARun, const TPacket& APacket, const TGroup& AGroup,
                        TLeagueChanges& AChanges) {
  if (APacket.Id.Origin != ARun.Settings.Hub) return "a list of boards not from the hub";
  TBoardListRead read = BoardListOfRecords(AGroup);
  if (!read.List) return read.Error;
  // For example, a held stamp of 100 and an arriving stamp of 100 change nothing, and the packet
  // is still applied.
  if (read.List->Stamp <= ARun.Boards.Stamp) return "";  // an older list changes nothing
  AChanges.PutFile(ARun.League.Boards(), BoardListText(*read.List));
  // Marches to boards the new list leaves out come home in the same changes as the list, so both
  // commit together.
  ReturnMarchesFromBoardsGone(ARun, *read.List, AChanges);
  AChanges.LogLines.push_back("The list of boards from the hub: " +
                              std::to_string(read.List->Boards.size()) + " boards.");
  return "";
}

// What a refused packet of this board's carried comes back: its marches
// home untouched, its letters to their senders.
void TakeBackRefused(const TLeagueRun& ARun, const std::string& AKept, const TPacketName& AName,
                     const std::string& AWhy, TLeagueChanges& AChanges) {
  // There is nothing to take back when the kept copy is gone or these changes already remove it (a
  // second REFUSED for it in this packet). Without this check, its marches and letters could be
  // returned twice.
  if (!SomethingAt(AKept) || AChanges.Removes(AKept)) return;
  const TPacketRead read = ParsePacket(ReadFileBytes(AKept));
  if (!read.Packet) return;
  const std::string why = "the league refused it (" + AWhy + ")";
  ReturnRefusedMarches(ARun, read.Packet->Records, AName.Destination, why, AChanges);
  std::string stem = PacketFileName(AName);
  // Takes the packet's file name up to its first dot and puts "ref-" in front, giving the stem for
  // the returned letters.
  stem = "ref-" + stem.substr(0, stem.find('.'));
  ReturnUndeliverableMail(ARun, stem, AName.Destination, read.Packet->Records,
                          "The league refused the letter: " + AWhy + ".", AChanges);
}

// REFUSED <origin> <install> <destination> <seq> <why>: a packet of this
// board's that its destination (or the hub) refused: it is sent no more.
std::string ApplyRefused(const TLeagueRun& ARun, const TPacket& APacket, const TGroup& AGroup,
                         TLeagueChanges& AChanges) {
  const std::vector<std::string>& f = AGroup[0].Fields;
  // Exactly five fields are needed; the reason in f[4] is passed on as plain text.
  if (f.size() != 5) return "bad REFUSED record";
  const auto origin = ParsePlainNumber(f[0], kMinBoard, kMaxBoard);
  const auto install = ParseInstallId(f[1]);
  const auto destination = ParsePlainNumber(f[2], kMinBoard, kMaxBoard);
  const auto seq = ParsePlainNumber(f[3], 1, kMaxSequence);
  if (!origin || !install || !destination || !seq) return "bad REFUSED record";
  if (*origin != ARun.Me()) {
    // Sent from this board's box in another board's name (a forgery, or a
    // mailer set up wrong): only this board is told.
    AChanges.LogLines.push_back("Board " + std::to_string(APacket.Id.Origin) +
                                " refused a packet from this board's box in the name of board " +
                                f[0] + ": " + f[4]);
    return "";
  }
  // A refusal of a packet sent under another install id concerns numbers no longer in use, so it
  // is dropped without refusing the packet that carried it.
  if (*install != ARun.State.Install) return "";
  const TPacketName name{ARun.Me(), static_cast<int32_t>(*destination), *seq};
  const std::string kept = JoinPath(ARun.League.Sent(), PacketFileName(name));
  TakeBackRefused(ARun, kept, name, f[4], AChanges);
  // Removing the kept copy stops it going out again. TakeBackRefused has already read it, and the
  // removal only happens at commit.
  AChanges.RemoveFile(kept);
  AChanges.LogLines.push_back("Board " + std::to_string(APacket.Id.Origin) + " refused packet " +
                              PacketFileName(name) + ": " + f[4]);
  return "";
}

// NEWS <text>: a line of the league's news, as the board that sent it wrote
// it (without the stamp, which this board's news adds).
std::string ApplyNews(const TLeagueRun&, const TPacket&, const TGroup& AGroup,
                      TLeagueChanges& AChanges) {
  const std::vector<std::string>& f = AGroup[0].Fields;
  // One field only, holding a line of 1 to 240 bytes with no control byte.
  if (f.size() != 1 || !IsLeagueNewsText(f[0])) return "bad NEWS record";
  AChanges.NewsLines.push_back(LeagueNewsLine(f[0]));
  return "";
}

std::string ApplyMarchRecord(const TLeagueRun& ARun, const TPacket& APacket, const TGroup& AGroup,
                             TLeagueChanges& AChanges) {
  return ApplyMarch(ARun, APacket, AGroup[0], AChanges);
}

std::string ApplyResultRecord(const TLeagueRun& ARun, const TPacket& APacket, const TGroup& AGroup,
                              TLeagueChanges& AChanges) {
  return ApplyMarchResult(ARun, APacket, AGroup[0], AChanges);
}

std::string ApplyStanding(const TLeagueRun& ARun, const TPacket& APacket, const TGroup& AGroup,
                          TLeagueChanges& AChanges) {
  return ApplyStandingRecords(ARun, APacket, AGroup, AChanges);
}

std::string ApplyClaimRecord(const TLeagueRun& ARun, const TPacket& APacket, const TGroup& AGroup,
                             TLeagueChanges& AChanges) {
  return ApplyClaim(ARun, APacket, AGroup[0], AChanges);
}

std::string ApplyDecisionRecord(const TLeagueRun& ARun, const TPacket& APacket,
                                const TGroup& AGroup, TLeagueChanges& AChanges) {
  return ApplyDecision(ARun, APacket, AGroup[0], AChanges);
}

// One entry of the table: the kind of the members a leading record gathers, and the handler its
// group goes to.
struct TKind {
  const char* Member;  // the kind of the records that follow in its group, or ""
  THandler Apply;
};

// A function-local static, built once on first use. Member kinds such as BOARD and REALM have no
// entry, so one that appears without its leader refuses the packet as an unknown kind.
const std::map<std::string, TKind>& Kinds() {
  static const std::map<std::string, TKind> kinds = {
      {"BOARDS", {"BOARD", ApplyBoards}},
      {"STANDING", {"REALM", ApplyStanding}},
      {"REFUSED", {"", ApplyRefused}},
      {"NEWS", {"", ApplyNews}},
      {"MARCH", {"", ApplyMarchRecord}},
      {"RESULT", {"", ApplyResultRecord}},
      {"CLAIM", {"", ApplyClaimRecord}},
      {"DECISION", {"", ApplyDecisionRecord}},
      {"MAIL", {"", ApplyMail}},
      {"UNDELIVERED", {"", ApplyUndelivered}},
  };
  return kinds;
}

}  // namespace

TApplied ApplyPacketRecords(const TLeagueRun& ARun, const TPacket& APacket) {
  TApplied applied;
  const std::vector<TRecord>& records = APacket.Records;
  for (size_t i = 0; i < records.size();) {
    const auto kind = Kinds().find(records[i].Kind);
    if (kind == Kinds().end()) {
      // The position is counted from 1, so the first record reads as "record 1".
      applied.Refusal = "record " + std::to_string(i + 1) + ": unknown kind " + records[i].Kind;
      return applied;
    }
    size_t end = i + 1;
    while (end < records.size() && records[end].Kind == kind->second.Member) ++end;
    const TGroup group(records.data() + i, end - i);
    applied.Refusal = kind->second.Apply(ARun, APacket, group, applied.Changes);
    if (!applied.Refusal.empty()) {
      applied.Refusal = "record " + std::to_string(i + 1) + ": " + applied.Refusal;
      // Changes from groups applied before this one are dropped as well.
      applied.Changes = {};
      return applied;
    }
    i = end;
  }
  return applied;
}

bool IsLeagueNewsText(const std::string& AText) {
  // Length counts bytes, so a multi-byte character counts for more than one. Bytes 128 and up
  // pass.
  if (AText.empty() || AText.size() > kMaxLeagueNews) return false;
  for (unsigned char c : AText) {
    if (c < 32 || c == 127) return false;
  }
  return true;
}

TRecord RefusedRecord(const TPacketId& AId, const std::string& AWhy) {
  // The fields come in the order ApplyRefused reads them: origin, install, destination, seq, why.
  return {"REFUSED",
          {std::to_string(AId.Origin), InstallIdText(AId.Install), std::to_string(AId.Destination),
           std::to_string(AId.Seq), AWhy}};
}
