// The curse command of the investment phase.
#include <string>

#include "combat/battle.h"
#include "combat/outcome.h"
#include "combat/targets.h"
#include "doorkit/door.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/curse.h"
#include "rules/news.h"
#include "ui/dialog.h"

namespace {

// The kind the caster picks, 1 to 3; 0 after a cancel.
int32_t PickCurseKind() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Curse Options ---|07");
  for (int32_t kind = 1; kind <= 3; ++kind) {
    DoorWriteLn("  |0F" + std::to_string(kind) + "|07. |05" + CurseName(TCurseKind(kind)));
  }
  DoorWriteLn("  |0FQ|07. |05Cancel");
  DoorWriteLn();
  for (;;) {
    DoorWrite("|03Curse Command |07(|0E1-3|07 or |0EQ|07): |0F");
    const char key = ReadCommandKey();
    if (IsNoKey(key)) continue;
    if (key >= '1' && key <= '3') return key - '0';
    if (key == 'Q') return 0;
    DoorWriteLn("|07(Pick 1, 2, 3, or Q.)|07");
  }
}

// True when the caster answers Y to casting anonymously.
bool AskAnonymous(const TCursePrice& APrice) {
  DoorWriteLn();
  DoorWriteLn("|07For an extra |0F$" + std::to_string(APrice.Anonymity) +
              "|07 the curse can be cast anonymously.");
  DoorWrite("|05Cast anonymously? (y/N) |0F");
  return ReadCommandKey() == 'Y';
}

enum class TCastResult { Cast, AlreadyCursed, NotSaved };

// Lays the curse on the victim's record as its file holds it and saves the
// caster's payment with it, both under the players' lock.
TCastResult Cast(TPlayerRecord& ACaster, TPlayerRecord& AVictim, int32_t AKind, int64_t APrice,
                 const std::string& APlayersDir, TRecordResult& AResult) {
  const TRecordStore store(APlayersDir);
  TPlayersLock lock(APlayersDir);
  AResult = store.Refresh(AVictim);
  if (!AResult.Ok()) return TCastResult::NotSaved;
  if (!ApplyCurse(AVictim.P, AKind)) return TCastResult::AlreadyCursed;
  const int64_t money = ACaster.P.Stats.Money;
  TakeFrom(ACaster.P.Stats.Money, APrice);
  AResult = store.SavePair(ACaster, AVictim);
  if (AResult.Ok()) return TCastResult::Cast;
  ACaster.P.Stats.Money = money;
  return TCastResult::NotSaved;
}

}  // namespace

void DoCurseUser(TPlayerRecord& ACaster, const TGameDirs& ADirs) {
  TVarkandPlayer& P = ACaster.P;
  DoorWriteLn();
  DoorWriteLn("|03--- Curse Another Varkand ---|07");
  std::string chosen, resolved;
  if (!PickTarget(ADirs.Players, ADirs.Data, P.Name, chosen)) {
    DoorWriteLn("|07No curse cast.|07");
    return;
  }
  TPlayerRecord victim;
  if (!LoadEnemy(ADirs.Players, ADirs.Data, chosen, victim, resolved)) {
    DoorWriteLn("|0CCould not load that player's record.|07");
    return;
  }
  if (UpperCase(resolved) == UpperCase(P.Name)) {
    DoorWriteLn("|07Why would you curse yourself?|07");
    return;
  }
  if (CurseTypeOf(victim.P.Stats) != 0) {
    DoorWriteLn("|07" + resolved + " is already cursed.  Try someone else.|07");
    return;
  }
  const int32_t kind = PickCurseKind();
  if (kind == 0) {
    DoorWriteLn("|07No curse cast.|07");
    return;
  }
  const std::string curseName = CurseName(TCurseKind(kind));
  const TCursePrice price = CursePriceFor(CurCostValue(), P.Stats.Money);
  const bool anonymous = price.AnonymityOffered && AskAnonymous(price);
  TRecordResult failed;
  switch (Cast(ACaster, victim, kind, price.Paid(anonymous), ADirs.Players, failed)) {
    case TCastResult::AlreadyCursed:
      DoorWriteLn("|0CCurse failed to apply.|07");
      return;
    case TCastResult::NotSaved:
      WarnNotSaved(failed, P.Name);
      DoorWriteLn("|0CCurse failed to apply.|07");
      return;
    case TCastResult::Cast:
      break;
  }
  const std::string ts = Timestamp();
  const std::string caster = anonymous ? "Someone" : P.Name;
  DoorWriteLn();
  DoorWriteLn("|03You put the |0F" + curseName + "|03 on |0F" + resolved + "|03.|07");
  const bool newsWritten = AppendToNews(
      ADirs.Data, "|02" + ts + " |06" + caster + " put the " + curseName + " on " + resolved + ".");
  const bool feedWritten = AppendToPlayerFeed(
      ADirs.Messages, resolved, "|02" + ts + " |06" + caster + " put the " + curseName + " on you!");
  WarnDeedUntold(newsWritten, feedWritten, resolved);
}
