// What a realm's record shows and how a visit saves it: the date texts of
// the record, rank titles and the stamped save.
#pragma once
#include <cstdint>
#include <string>

#include "rules/config.h"
#include "rules/player.h"
#include "rules/record_store.h"

// Today as "mmm dd", e.g. "Apr 07".
std::string TodayMmmDd();
// "mmm dd" + " " + day of the year, e.g. "Apr 27 117".
std::string TodayLastPlay();
// Now as " h:nnAM" / " h:nnPM".
std::string NowLastTime();

// Config.Rank[rank] for 0..15, otherwise "(rank N)".
std::string RankTitle(const TVarkandConfig& AConfig, int64_t ARank);
// Config.Rank[rank] for 0..15, otherwise AOutside.
std::string RankTitleOr(const TVarkandConfig& AConfig, int64_t ARank, const std::string& AOutside);

// Stamps LastPlay, LastTime, and FirstPlay when empty, with the time now.
void StampRecord(TVarkandPlayer& APlayer);

// Stamps the record and saves it through the store (a merge, or the whole
// record when it was rebuilt).
TRecordResult SaveStamped(const TRecordStore& AStore, TPlayerRecord& ARecord);

// APlayer becomes a new realm under AName, founded today.
void FoundRealm(TVarkandPlayer& APlayer, const std::string& AName);
