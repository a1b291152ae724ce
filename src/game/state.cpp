#include "game/state.h"

#include <cstdio>

#include "platform/clock.h"
#include "session.h"

TGameState G;

namespace {

std::string MmmDd(const TDateParts& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s %02d", MonthAbbrev(d.Month), d.Day);
  return buf;
}

}  // namespace

std::string TodayMmmDd() {
  return MmmDd(DecodeDateTime(Now()));
}

std::string TodayLastPlay() {
  TDateParts d = DecodeDateTime(Now());
  return MmmDd(d) + " " + std::to_string(d.DayOfYear);
}

std::string NowLastTime() {
  TDateParts d = DecodeDateTime(Now());
  int hour = d.Hour % 12 == 0 ? 12 : d.Hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, " %d:%02d%s", hour, d.Minute, d.Hour < 12 ? "AM" : "PM");
  return buf;
}

std::string RankTitle(int64_t ARank) {
  if (ARank >= 0 && ARank < RANK_COUNT) return Session.Config().Rank[ARank];
  return "(rank " + std::to_string(ARank) + ")";
}

std::string DataDir() {
  return Session.NormalizeDir(Session.Config().Path[2]);
}

void SavePlayerNow() {
  G.P.LastPlay = TodayLastPlay();
  G.P.LastTime = NowLastTime();
  if (G.P.FirstPlay.empty()) G.P.FirstPlay = TodayMmmDd();
  SavePlayer(G.PlayersDir, G.P);
}
