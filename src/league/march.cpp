/*
 * Carries a march between boards. MarchingArmy snapshots the attacker's figures into the army
 * sent, and NewMarchId names the march. MarchRecord and ParseMarchRecord turn a march into a
 * packet record and back. MarchFileText and ParseMarchFile store it as a three-line file: a ROUTE
 * record, the MARCH record, and "end". ResultRecord and ParseResultRecord carry the outcome back.
 * kArmyFigures fixes the order of the eight figures for both writing and reading, and every figure
 * read must lie in 0..kMaxFigure.
 */
#include "league/march.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "league/packet_files.h"
#include "league/packet_id.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"

namespace {

// Eighteen nines, below the int64_t maximum of about 9.22e18, so any figure read fits.
constexpr int64_t kMaxFigure = 999999999999999999;
// Also bounds the id in a RESULT record.
constexpr size_t kMaxIdLength = 48;

// The snapshot's figures, in the order the record gives them after the
// soldiers.
constexpr std::array<int64_t TVarkandStats::*, 8> kArmyFigures = {
    &TVarkandStats::Soldiers,  &TVarkandStats::Nobles, &TVarkandStats::Serfs,
    &TVarkandStats::Acres,     &TVarkandStats::FightsWon, &TVarkandStats::Luck,
    &TVarkandStats::Diplomats, &TVarkandStats::Money};

const char* OutcomeWord(TMarchOutcome AOutcome) {
  switch (AOutcome) {
    case TMarchOutcome::Won: return "won";
    case TMarchOutcome::Lost: return "lost";
    case TMarchOutcome::Returned: return "returned";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

std::optional<TMarchOutcome> OutcomeOf(const std::string& AWord) {
  // Inverts OutcomeWord by trying each outcome, so the two stay in step.
  for (TMarchOutcome o : {TMarchOutcome::Won, TMarchOutcome::Lost, TMarchOutcome::Returned}) {
    if (AWord == OutcomeWord(o)) return o;
  }
  return std::nullopt;
}

std::optional<int64_t> Figure(const std::string& AText) {
  return ParsePlainNumber(AText, 0, kMaxFigure);
}

}  // namespace

TVarkandStats MarchingArmy(const TVarkandStats& AAttacker, int64_t ASoldiers) {
  TVarkandStats army;
  for (auto figure : kArmyFigures) {
    // Clamping keeps every figure readable by Figure at the destination, e.g. a Money of -5 goes
    // out as 0.
    army.*figure = std::clamp<int64_t>(AAttacker.*figure, 0, kMaxFigure);
  }
  // The soldiers are the number sent, not the attacker's whole count.
  army.Soldiers = ASoldiers;
  return army;
}

std::string NewMarchId(int32_t ABoard) {
  // The counter tells apart ids made by one process within the same second, and the process id
  // tells apart processes.
  static int64_t count = 0;
  char id[kMaxIdLength + 16];
  // The buffer holds 64 bytes; snprintf cuts a longer id short instead of writing past it.
  std::snprintf(id, sizeof id, "%s-%lld-%ld-%lld", LinkBoxName(ABoard).c_str(),
                static_cast<long long>(EpochSeconds()), static_cast<long>(::getpid()),
                static_cast<long long>(++count));
  return id;
}

bool IsMarchId(const std::string& AId, int32_t ABoard) {
  // An id must start with the sending board's box name and a '-', and be at most 48 bytes long.
  if (AId.size() > kMaxIdLength || !AId.starts_with(LinkBoxName(ABoard) + "-")) return false;
  for (char c : AId) {
    // Every character, including those of the box name, must be a digit or '-'.
    if ((c < '0' || c > '9') && c != '-') return false;
  }
  return true;
}

TRecord MarchRecord(const TMarch& AMarch) {
  TRecord record{"MARCH", {AMarch.Id, AMarch.Attacker, AMarch.Target}};
  // Eleven fields in all: id, attacker, target, then the figures in kArmyFigures order.
  for (auto figure : kArmyFigures) record.Fields.push_back(std::to_string(AMarch.Army.*figure));
  return record;
}

std::optional<TMarch> ParseMarchRecord(const TRecord& ARecord, int32_t AOrigin,
                                       int32_t ADestination) {
  const std::vector<std::string>& f = ARecord.Fields;
  if (ARecord.Kind != "MARCH" || f.size() != 3 + kArmyFigures.size()) return std::nullopt;
  // The boards come from the packet's origin and destination, not from the record.
  TMarch march{f[0], AOrigin, f[1], ADestination, f[2], {}, 0};
  // The id must carry the origin's box name, which ties a march to the board it came from.
  if (!IsMarchId(march.Id, AOrigin) || !IsUsablePlayerName(march.Attacker) ||
      !IsUsablePlayerName(march.Target)) {
    return std::nullopt;
  }
  for (size_t i = 0; i < kArmyFigures.size(); ++i) {
    const auto value = Figure(f[3 + i]);
    if (!value) return std::nullopt;
    march.Army.*kArmyFigures[i] = *value;
  }
  // Every figure may be 0 except the soldiers, which must be at least 1.
  if (march.Army.Soldiers < 1) return std::nullopt;
  return march;
}

std::string MarchFilePath(const TLeagueDirs& ADirs, const std::string& AId) {
  return JoinPath(ADirs.Marches(), AId);
}

std::string MarchFileText(const TMarch& AMarch) {
  const TRecord route{"ROUTE",
                      {std::to_string(AMarch.AttackerBoard), std::to_string(AMarch.TargetBoard),
                       std::to_string(AMarch.LeftUtc)}};
  return RecordLine(route) + "\n" + RecordLine(MarchRecord(AMarch)) + "\nend\n";
}

std::optional<TMarch> ParseMarchFile(const std::string& AText) {
  const std::vector<std::string> lines = SplitLines(AText);
  // Needs exactly three lines, the last being "end".
  if (lines.size() != 3 || lines[2] != "end") return std::nullopt;
  const TRecordRead route = ParseRecordLine(lines[0]);
  const TRecordRead march = ParseRecordLine(lines[1]);
  if (!route.Record || !march.Record || route.Record->Kind != "ROUTE" ||
      route.Record->Fields.size() != 3) {
    return std::nullopt;
  }
  const std::vector<std::string>& f = route.Record->Fields;
  const auto from = ParsePlainNumber(f[0], kMinBoard, kMaxBoard);
  const auto to = ParsePlainNumber(f[1], kMinBoard, kMaxBoard);
  const auto left = Figure(f[2]);
  if (!from || !to || !left) return std::nullopt;
  auto parsed =
      ParseMarchRecord(*march.Record, static_cast<int32_t>(*from), static_cast<int32_t>(*to));
  // LeftUtc is not in the MARCH record, so it is filled in from ROUTE after parsing.
  if (parsed) parsed->LeftUtc = *left;
  return parsed;
}

TRecord ResultRecord(const TMarchResult& AResult) {
  return {"RESULT",
          {AResult.Id, OutcomeWord(AResult.Outcome), std::to_string(AResult.Survivors),
           std::to_string(AResult.Acres), std::to_string(AResult.Money), AResult.Why}};
}

std::optional<TMarchResult> ParseResultRecord(const TRecord& ARecord) {
  const std::vector<std::string>& f = ARecord.Fields;
  if (ARecord.Kind != "RESULT" || f.size() != 6) return std::nullopt;
  const auto outcome = OutcomeOf(f[1]);
  const auto survivors = Figure(f[2]), acres = Figure(f[3]), money = Figure(f[4]);
  // The id is only length-checked here, not matched against a board, and the reason text is
  // limited to 200 bytes.
  if (!outcome || !survivors || !acres || !money || f[0].size() > kMaxIdLength ||
      f[5].size() > 200) {
    return std::nullopt;
  }
  return TMarchResult{f[0], *outcome, *survivors, *acres, *money, f[5]};
}
