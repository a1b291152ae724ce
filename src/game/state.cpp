#include "game/state.h"

#include "doorkit/door.h"
#include "platform/files.h"

TGameState G;

namespace {

void TellRealmIsNoMore() {
  DoorWriteLn();
  DoorWriteLn("|0CYour varkand is no more: its record has been removed from the game.|07");
}

void TellRecordUnreadable() {
  DoorWriteLn();
  DoorWriteLn("|0CYour varkand's record could not be read and was left as it is;");
  DoorWriteLn("|0Cthe sysop has been told. Your progress is kept for this call only.|07");
}

}  // namespace

TRecordResult WithCallerRecord(const std::function<TRecordResult(TPlayerRecord&)>& AStep) {
  TPlayerRecord record{G.P, G.Base, G.Rebuilt};
  const TRecordResult result = AStep(record);
  G.P = record.P;
  G.Base = record.Base;
  G.Rebuilt = record.Rebuilt;
  return result;
}

bool VisitGoesOn(const TRecordResult& AResult) {
  switch (AResult.Status) {
    case TRecordStatus::Ok:
      return true;
    case TRecordStatus::Missing:
      if (!G.Vanished) TellRealmIsNoMore();
      G.Vanished = true;
      G.Quitting = true;
      return false;
    case TRecordStatus::Unreadable:
      LogFault(AResult.Message);
      TellRecordUnreadable();
      return true;
    case TRecordStatus::Failed:
      break;
  }
  throw EVrkPlayerError(AResult.Message);
}

bool SavePlayerNow() {
  if (G.Vanished) return false;
  const TRecordStore store(G.PlayersDir);
  return VisitGoesOn(
      WithCallerRecord([&store](TPlayerRecord& ARecord) { return SaveStamped(store, ARecord); }));
}

bool RefreshPlayerNow() {
  if (G.Vanished) return false;
  const TRecordStore store(G.PlayersDir);
  return VisitGoesOn(
      WithCallerRecord([&store](TPlayerRecord& ARecord) { return store.Refresh(ARecord); }));
}

TYearVisit YearVisitOf(TGameState& AState) {
  return TYearVisit{AState.P,
                    AState.Base,
                    AState.PlayersDir,
                    DoorDropInfo.Alias,
                    AState.PlayCallCount,
                    AState.FightsCallCount,
                    AState.LastWeather,
                    AState.RecentEvents,
                    AState.RoundOver,
                    AState.Quitting,
                    AState.Rebuilt,
                    SavePlayerNow};
}
