/*
 * Builds the date and time texts a player record keeps, each taken from the clock's current time,
 * and stamps a record with them before a save. Also looks up a rank's configured title, with a
 * fallback for a rank out of range.
 */
#include "rules/realm.h"

#include <cstdio>

#include "platform/clock.h"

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
  // The day of the year follows the month and day, as in "Jan 05 5".
  return MmmDd(d) + " " + std::to_string(d.DayOfYear);
}

std::string NowLastTime() {
  TDateParts d = DecodeDateTime(Now());
  // Hour 0 shows as 12AM, 12 as 12PM and 13 as 1PM; the text starts with a space, as in " 1:05PM".
  int hour = d.Hour % 12 == 0 ? 12 : d.Hour % 12;
  char buf[16];
  std::snprintf(buf, sizeof buf, " %d:%02d%s", hour, d.Minute, d.Hour < 12 ? "AM" : "PM");
  return buf;
}

std::string RankTitleOr(const TVarkandConfig& AConfig, int64_t ARank, const std::string& AOutside) {
  // Only ranks 0 to kRankCount - 1 index the configured titles; any other rank gets AOutside.
  return ARank >= 0 && ARank < kRankCount ? AConfig.Rank[ARank] : AOutside;
}

std::string RankTitle(const TVarkandConfig& AConfig, int64_t ARank) {
  return RankTitleOr(AConfig, ARank, "(rank " + std::to_string(ARank) + ")");
}

void StampRecord(TVarkandPlayer& APlayer) {
  APlayer.LastPlay = TodayLastPlay();
  APlayer.LastTime = NowLastTime();
  // FirstPlay is set only when the record has none, so later stamps keep the first date.
  if (APlayer.FirstPlay.empty()) APlayer.FirstPlay = TodayMmmDd();
}

TRecordResult SaveStamped(const TRecordStore& AStore, TPlayerRecord& ARecord) {
  StampRecord(ARecord.P);
  // The record is stamped before Save, so the saved record carries the time of this save.
  return AStore.Save(ARecord);
}

void FoundRealm(TVarkandPlayer& APlayer, const std::string& AName) {
  InitNewPlayer(APlayer);
  APlayer.Name = AName;
  // FirstPlay is set at founding, so the later StampRecord leaves it alone.
  APlayer.FirstPlay = TodayMmmDd();
}
