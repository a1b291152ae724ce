/*
 * Keeps the visit's state in the single global G and passes each step of the record layer through
 * it. WithCallerRecord copies the caller's record, its base and the rebuilt flag out of G, runs
 * the step and writes all three back. VisitGoesOn then decides from the step's status whether the
 * visit goes on. Once G.Vanished is set, saves and refreshes return false without running a step.
 */
#include "game/state.h"

#include "doorkit/door.h"
#include "platform/files.h"

TGameState G;

namespace {

void TellRealmIsNoMore(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYour varkand is no more: its record has been removed from the game.|07");
}

void TellRecordUnreadable(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYour varkand's record could not be read and was left as it is;");
  ACall.Term.WriteLn("|0Cthe sysop has been told. Your progress is kept for this call only.|07");
}

}  // namespace

TRecordResult WithCallerRecord(const std::function<TRecordResult(TPlayerRecord&)>& AStep) {
  TPlayerRecord record{G.P, G.Base, G.Rebuilt};
  const TRecordResult result = AStep(record);
  // Copied back whatever status the step returned, so G keeps what the step did to the record.
  G.P = record.P;
  G.Base = record.Base;
  G.Rebuilt = record.Rebuilt;
  return result;
}

bool VisitGoesOn(TCall& ACall, const TRecordResult& AResult) {
  switch (AResult.Status) {
    case TRecordStatus::Ok:
      return true;
    case TRecordStatus::Missing:
      // Only the first Missing result tells the caller; Vanished then stays set for the rest of
      // the visit.
      if (!G.Vanished) TellRealmIsNoMore(ACall);
      G.Vanished = true;
      G.Quitting = true;
      return false;
    case TRecordStatus::Unreadable:
      LogFault(AResult.Message);
      TellRecordUnreadable(ACall);
      return true;
    case TRecordStatus::Failed:
      break;
  }
  // Failed leaves the switch and ends here, as does any status the switch does not name.
  throw EVrkPlayerError(AResult.Message);
}

bool SavePlayerNow(TCall& ACall) {
  if (G.Vanished) return false;
  const TRecordStore& store = ACall.Records;
  return VisitGoesOn(ACall, WithCallerRecord([&store](TPlayerRecord& ARecord) {
                       return SaveStamped(store, ARecord);
                     }));
}

bool RefreshPlayerNow(TCall& ACall) {
  if (G.Vanished) return false;
  const TRecordStore& store = ACall.Records;
  return VisitGoesOn(
      ACall, WithCallerRecord([&store](TPlayerRecord& ARecord) { return store.Refresh(ARecord); }));
}

// The save callback captures ACall by reference, so the call must outlive every use of the
// callback.
TYearVisit YearVisitOf(TCall& ACall, TGameState& AState) {
  return TYearVisit{AState.P,
                    AState.Base,
                    ACall.CallerName,
                    AState.PlayCallCount,
                    AState.FightsCallCount,
                    AState.LastWeather,
                    AState.RecentEvents,
                    AState.RoundOver,
                    AState.Quitting,
                    AState.Rebuilt,
                    [&ACall] { return SavePlayerNow(ACall); }};
}
