#include "game/state.h"

#include "doorkit/door.h"

TGameState G;

void SavePlayerNow() {
  SaveStamped(G.PlayersDir, G.P);
  G.Base = G.P;
}

TYearVisit YearVisitOf(TGameState& AState) {
  return TYearVisit{AState.P,           AState.Base,          AState.PlayersDir,
                    DoorDropInfo.Alias, AState.PlayCallCount, AState.FightsCallCount,
                    AState.LastWeather, AState.RecentEvents,  AState.RoundOver,
                    AState.Quitting};
}
