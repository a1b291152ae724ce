// How many armies each ruler sent to other boards today, for the daily limit
// of marches (LEAGUEMARCHES). The count is league/marchdays, rewritten with
// every march in the commit that sends it:
//
//   yyyy-mm-dd          the board's local date the counts are for
//   <count> <ruler>     one line per ruler who marched that day
//
// A file of another day counts nothing and is started afresh by the next
// march; a line that cannot be read counts nothing and is dropped.
#pragma once
#include <cstdint>
#include <string>

// The local date a march counts for ("yyyy-mm-dd").
std::string MarchDay();

// The count's file for the game whose data directory is ADataDir.
std::string MarchDaysPath(const std::string& ADataDir);

// ARuler's marches on ADay as AText (the file's text, "" for none) counts them.
int64_t MarchesOnDay(const std::string& AText, const std::string& ADay, const std::string& ARuler);

// AText with one more march for ARuler on ADay.
std::string MarchDaysWithOneMore(const std::string& AText, const std::string& ADay,
                                 const std::string& ARuler);
