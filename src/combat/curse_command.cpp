// The curse command of the investment phase.
#include <string>

#include "combat/battle.h"
#include "combat/outcome.h"
#include "combat/targets.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/curse.h"
#include "rules/news.h"
#include "ui/call.h"
#include "ui/dialog.h"

namespace {

// The kind the caster picks, 1 to 3; 0 after a cancel.
int32_t PickCurseKind(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Curse Options ---|07");
  // Lists kinds 1 to 3 by their configured names, so the digit typed below is the kind itself.
  for (int32_t kind = 1; kind <= 3; ++kind) {
    ACall.Term.WriteLn("  |0F" + std::to_string(kind) + "|07. |05" +
                       CurseName(ACall.Config, TCurseKind(kind)));
  }
  ACall.Term.WriteLn("  |0FQ|07. |05Cancel");
  ACall.Term.WriteLn();
  for (;;) {
    ACall.Term.Write("|03Curse Command |07(|0E1-3|07 or |0EQ|07): |0F");
    const char key = ReadCommandKey(ACall.Term);
    if (IsNoKey(key)) continue;
    // The key is turned into its number, so '3' gives kind 3.
    if (key >= '1' && key <= '3') return key - '0';
    if (key == 'Q') return 0;
    ACall.Term.WriteLn("|07(Pick 1, 2, 3, or Q.)|07");
  }
}

// True when the caster answers Y to casting anonymously.
bool AskAnonymous(TCall& ACall, const TCursePrice& APrice) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|07For an extra |0F$" + std::to_string(APrice.Anonymity) +
                     "|07 the curse can be cast anonymously.");
  ACall.Term.Write("|05Cast anonymously? (y/N) |0F");
  // Any key but Y, including no key at all, answers no, so the prompt's default is N.
  return ReadCommandKey(ACall.Term) == 'Y';
}

// AlreadyCursed means ApplyCurse refused the freshly read victim; NotSaved means the refresh or
// the save failed, with the cause left in the caller's TRecordResult.
enum class TCastResult { Cast, AlreadyCursed, NotSaved };

// Lays the curse on the victim's record as its file holds it and saves the
// caster's payment with it, both under the players' lock.
TCastResult Cast(TCall& ACall, TPlayerRecord& ACaster, TPlayerRecord& AVictim, int32_t AKind,
                 int64_t APrice, TRecordResult& AResult) {
  const TRecordStore& store = ACall.Records;
  // The lock lasts until the function returns, so it covers the refresh, the curse and the save
  // together.
  TPlayersLock lock(ACall.Dirs.Players);
  // The victim is read again because the check before the menu used the record as it was loaded,
  // and time may have passed while the caster picked.
  AResult = store.Refresh(AVictim);
  if (!AResult.Ok()) return TCastResult::NotSaved;
  if (!ApplyCurse(ACall.Config, AVictim.P, AKind)) return TCastResult::AlreadyCursed;
  // The money is kept so that a failed save leaves the caster's purse in memory as it was before
  // the payment.
  const int64_t money = ACaster.P.Stats.Money;
  TakeFrom(ACaster.P.Stats.Money, APrice);
  AResult = store.SavePair(ACaster, AVictim);
  if (AResult.Ok()) return TCastResult::Cast;
  ACaster.P.Stats.Money = money;
  return TCastResult::NotSaved;
}

}  // namespace

void DoCurseUser(TCall& ACall, TPlayerRecord& ACaster) {
  TVarkandPlayer& P = ACaster.P;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|03--- Curse Another Varkand ---|07");
  std::string chosen, resolved;
  if (!PickTarget(ACall, P.Name, chosen)) {
    ACall.Term.WriteLn("|07No curse cast.|07");
    return;
  }
  TPlayerRecord victim;
  if (!LoadEnemy(ACall.Dirs.Players, ACall.Dirs.Data, chosen, victim, resolved)) {
    ACall.Term.WriteLn("|0CCould not load that player's record.|07");
    return;
  }
  // Names are compared without regard to case, so picking "bob" while playing as "Bob" is refused.
  if (UpperCase(resolved) == UpperCase(P.Name)) {
    ACall.Term.WriteLn("|07Why would you curse yourself?|07");
    return;
  }
  // This is an early check on the record as loaded; Cast checks again on the refreshed record.
  if (CurseTypeOf(victim.P.Stats) != 0) {
    ACall.Term.WriteLn("|07" + resolved + " is already cursed.  Try someone else.|07");
    return;
  }
  const int32_t kind = PickCurseKind(ACall);
  if (kind == 0) {
    ACall.Term.WriteLn("|07No curse cast.|07");
    return;
  }
  const std::string curseName = CurseName(ACall.Config, TCurseKind(kind));
  const TCursePrice price = CursePriceFor(CurCostValue(ACall.Config), P.Stats.Money);
  // The anonymity question is asked only when the price offers it, and the price paid then depends
  // on the answer.
  const bool anonymous = price.AnonymityOffered && AskAnonymous(ACall, price);
  TRecordResult failed;
  switch (Cast(ACall, ACaster, victim, kind, price.Paid(anonymous), failed)) {
    case TCastResult::AlreadyCursed:
      ACall.Term.WriteLn("|0CCurse failed to apply.|07");
      return;
    case TCastResult::NotSaved:
      // The warning names the attacker's or the defender's record, depending on which record the
      // failure concerns.
      WarnNotSaved(ACall, failed, P.Name);
      ACall.Term.WriteLn("|0CCurse failed to apply.|07");
      return;
    case TCastResult::Cast:
      break;
  }
  const std::string ts = Timestamp();
  // "Someone" replaces the caster's name in both the news line and the victim's feed.
  const std::string caster = anonymous ? "Someone" : P.Name;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|03You put the |0F" + curseName + "|03 on |0F" + resolved + "|03.|07");
  // The news and the feed are written only after the save succeeded, so a curse that was not saved
  // is never announced.
  const bool newsWritten =
      AppendToNews(ACall.Dirs.Data, "|02" + ts + " |06" + caster + " put the " + curseName +
                                        " on " + resolved + ".");
  const bool feedWritten =
      AppendToPlayerFeed(ACall.Dirs.Messages, resolved,
                         "|02" + ts + " |06" + caster + " put the " + curseName + " on you!");
  // A failed write is only reported; the saved curse and payment stand either way.
  WarnDeedUntold(ACall, newsWritten, feedWritten, resolved);
}
