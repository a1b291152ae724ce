/*
 * Stores a realm's curse in one counter as kind * 10 + years left, and these functions read that
 * counter, price a curse, apply one and count it down. ApplyCurse writes the counter only while it
 * holds no kind at all. DecayCurse takes off one year per call and, when the term runs out, sends
 * the lifted-curse line through the messenger. It reads the kind before the decay so it can still
 * name the curse. The harvest, sickness and army functions work out each kind's effect for the
 * callers that use them.
 */
#include "rules/curse.h"

#include <cstdint>
#include <limits>

#include "platform/random.h"
#include "platform/text.h"

namespace {

// The kind as a 64-bit number; values too large for a kind number cannot
// alias a real kind after truncation.
int64_t CurseType64(const TVarkandStats& AStats) {
  // A zero or negative counter reads as no curse; a counter of 27 gives kind 2, and CurseTurnsLeft
  // gives its 7 years.
  return AStats.Curses > 0 ? AStats.Curses / 10 : 0;
}

// Only Harvest to Army (1 to 3) pass, so 0 and any larger stored number are rejected.
bool IsKnownKind(int64_t AType) {
  return AType >= static_cast<int64_t>(TCurseKind::Harvest) &&
         AType <= static_cast<int64_t>(TCurseKind::Army);
}

TCurseKind KindOf(int64_t AType) {
  return IsKnownKind(AType) ? static_cast<TCurseKind>(AType) : TCurseKind::None;
}

}  // namespace

TCurseKind CurseKindOf(const TVarkandStats& AStats) {
  return KindOf(CurseType64(AStats));
}

std::string CurseName(const TVarkandConfig& AConfig, TCurseKind AKind) {
  if (AKind == TCurseKind::None) return "curse";
  // The kind's number (1 to 3) is the index into the configured names, since None has already
  // returned.
  return AConfig.Curse[static_cast<int32_t>(AKind)];
}

int32_t CurseTypeOf(const TVarkandStats& AStats) {
  int64_t type = CurseType64(AStats);
  // A counter near the 64-bit top gives a kind past the 32-bit range, so the result is held at the
  // 32-bit maximum. That value is still nonzero, so ApplyCurse still sees the realm as cursed.
  if (type > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(type);
}

int32_t CurseTurnsLeft(const TVarkandStats& AStats) {
  // Only the last digit is the term, so the result is 0 to 9, and 0 when there is no curse.
  return AStats.Curses > 0 ? static_cast<int32_t>(AStats.Curses % 10) : 0;
}

int64_t CurCostValue(const TVarkandConfig& AConfig) {
  // The configured cost text is trimmed before it is read as a 64-bit number.
  return TokenToInt64(TrimSpaces(AConfig.CurCost), 25000);
}

TCursePrice CursePriceFor(int64_t ACurCost, int64_t ACasterMoney) {
  TCursePrice price;
  price.Curse = ACurCost;
  // With a cost of 25000, anonymity costs 5000 more and is offered only above 30000 in money;
  // exactly 30000 is not enough.
  price.Anonymity = ACurCost / 5;
  price.AnonymityOffered = ACasterMoney > price.Curse + price.Anonymity;
  return price;
}

int32_t CurseDurationFor(const TVarkandConfig& AConfig, int32_t AType) {
  const std::string& sev = AConfig.CursSev;
  // Kinds 1 to 9 each take one digit of the severity text, by position. With "352", kind 2 lasts 5
  // years. A kind past the text's end gives 0.
  if (AType < 1 || AType > 9 || static_cast<int32_t>(sev.size()) < AType) return 0;
  char c = sev[AType - 1];
  // A character that is not a digit gives 0, which ApplyCurse raises to 1.
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool ApplyCurse(const TVarkandConfig& AConfig, TVarkandPlayer& APlayer, int32_t AType) {
  // A counter with any nonzero kind, even an unknown one, blocks a new curse, so a curse is never
  // overwritten.
  if (!IsKnownKind(AType) || CurseTypeOf(APlayer.Stats) != 0) return false;
  int32_t duration = CurseDurationFor(AConfig, AType);
  // Holding the term to 1 to 9 keeps it in the counter's last digit. A term of 0 would store a
  // bare kind * 10, which the first decay would clear at once.
  if (duration < 1) duration = 1;
  if (duration > 9) duration = 9;
  // Kind 3 with a 4-year term stores 34.
  APlayer.Stats.Curses = AType * 10 + duration;
  return true;
}

bool DecayCurseYear(TVarkandStats& AStats) {
  const int64_t type = CurseType64(AStats);
  if (type == 0) return false;
  // A counter of 34 becomes 33. A counter of 31 has 0 years left, so it is cleared to 0 and the
  // call returns true.
  const int32_t left = CurseTurnsLeft(AStats) - 1;
  AStats.Curses = left > 0 ? type * 10 + left : 0;
  return left <= 0;
}

std::string CurseLiftedText(const std::string& AName) {
  return "|0BThe " + AName + " has been lifted.|07";
}

void DecayCurse(const TVarkandConfig& AConfig, TVarkandPlayer& APlayer,
                const TCurseMessenger& AMsg) {
  // The kind is read before the decay clears the counter. An unknown kind is named by the "curse"
  // fallback.
  const TCurseKind kind = KindOf(CurseType64(APlayer.Stats));
  if (DecayCurseYear(APlayer.Stats) && AMsg) AMsg(CurseLiftedText(CurseName(AConfig, kind)));
}

void ApplyHarvestHex(const TVarkandConfig& AConfig, int64_t& AYield, TVarkandPlayer& APlayer) {
  const TVarkandConfig& cfg = AConfig;
  // The yield is replaced, not reduced: it becomes the feed for serfs plus soldiers. For example,
  // with SFeed 2, 1000 serfs, AFeed 3 and 20 soldiers, it is 2060. The figures are widened to 64
  // bits before they are multiplied.
  AYield = int64_t{cfg.SFeed} * APlayer.Stats.Serfs + int64_t{cfg.AFeed} * APlayer.Stats.Soldiers;
}

int64_t ApplySicknessSpell(const TVarkandPlayer& APlayer, const TDraw& ADraw) {
  const int64_t serfs = APlayer.Stats.Serfs;
  // With 1000 serfs and a draw giving 10 percent, the toll is 1000 * 10 / 100 + 5 = 105.
  const int64_t pct = 5 + ADraw.Random(16);
  int64_t killed = serfs * pct / 100 + 5;
  // Never more than the realm has, and never a negative toll (which would
  // add people to a realm whose serf count was edited below zero).
  if (killed > serfs) killed = serfs;
  if (killed < 0) killed = 0;
  return killed;
}

bool IsArmyCursed(TVarkandPlayer& APlayer) {
  // Only a known Army kind counts; an unknown stored kind reads as None here.
  return CurseKindOf(APlayer.Stats) == TCurseKind::Army;
}
