// The hall of fame "Vrk.Emperors": pairs of lines, a ruler's name and the
// number of times crowned, in order of first crowning; and its board
// "VRK.TOP10.4". The file is updated under the data directory's lock and
// replaced whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct THallEntry {
  std::string Name;
  int32_t Count = 0;
};

// A line of the crowning log or the round-end flag: the name, " on ", a
// date. The name is the text before the last " on " (a ruler may be called
// "Lord on High"; dates never hold " on "); without " on " the whole line is
// the name and the date is empty.
struct TCrowning {
  std::string Name;
  std::string Date;
};
TCrowning SplitCrowningLine(const std::string& ALine);

// The pairs of the file's lines; a name line without a count line counts
// once (AWithTrailing) or is left out.
std::vector<THallEntry> ParseHallOfFame(const std::vector<std::string>& ALines, bool AWithTrailing);

// The file's content with one more crowning of AName: the first entry of
// that name in any letter case goes up by one, keeping its spelling, or
// AName joins at the end.
std::string HallWithCrowning(const std::string& AContent, const std::string& AName);

// Counts one more crowning of AName in the data directory's "Vrk.Emperors".
// A hall of fame that exists but cannot be read is left as it is. False, and
// the failure logged, when the file was not updated.
bool AppendToHallOfFame(const std::string& ALogsDir, const std::string& AName);

// "VRK.TOP10.4": the ALimit rulers crowned most often. Throws EFileError
// when the board cannot be written.
void GenerateHallOfFame(const std::string& ALogsDir, int32_t ALimit);

// "Vrk.Emperors" in the data directory.
std::string HallOfFamePath(const std::string& ALogsDir);

// Logs (and counts) a failure to update the hall of fame.
void LogHallFailure(const std::string& AMessage);

// Writes the hall of fame whole; false, and the failure logged, when that
// fails.
bool WriteHallOfFame(const std::string& ALogsDir, const std::string& AContent);

// Reads the hall of fame ("" when there is none); false, and the failure
// logged, when it exists but cannot be read.
bool ReadHallOfFame(const std::string& ALogsDir, std::string& AContent);
