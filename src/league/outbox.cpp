/*
 * Names, writes and reads queued outbox entries, each a file of record lines closed by an "end"
 * line. NewOutboxEntryPath gives a name whose first three characters are the destination board and
 * whose rest orders entries by time, and a caller writes OutboxEntryText into that file.
 * ReadOutbox lists the outbox and orders the names by the part after the destination. It turns
 * each readable file into a TOutboxEntry holding its records and their byte count.
 */
#include "league/outbox.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "league/packet_files.h"
#include "league/packet_id.h"
#include "platform/clock.h"
#include "platform/file_info.h"
#include "platform/files.h"

namespace {

const std::string kEnd = "end";
const std::string kSuffix = ".rec";

// Gives the board of a name shaped "<3 digits>-...rec", or 0 so that ReadOutbox skips the file:
// "007-....rec" gives 7, while a hidden staging name or "7-x.rec" gives 0.
int32_t DestinationOf(const std::string& AName) {
  if (AName.size() < 4 || AName[3] != '-' || !AName.ends_with(kSuffix)) return 0;
  return BoardOfLinkBoxName(AName.substr(0, 3));
}

// The entry's records; false when it is not whole.
bool ReadEntry(const std::string& AText, TOutboxEntry& AEntry, std::string& AWhy) {
  const std::vector<std::string> lines = SplitLines(AText);
  if (lines.empty() || lines.back() != kEnd) {
    AWhy = "not whole";
    return false;
  }
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    TRecordRead read = ParseRecordLine(lines[i]);
    if (!read.Record) {
      AWhy = "line " + std::to_string(i + 1) + ": " + read.Error;
      return false;
    }
    AEntry.Bytes += lines[i].size() + 1;
    AEntry.Records.push_back(std::move(*read.Record));
  }
  return true;
}

}  // namespace

// Each field is zero-padded to a fixed width, so names sort as their numbers do. The process-wide
// counter keeps apart two names made by one process within the same second, for example
// "007-00000000042-0000001234-000000000001.rec".
std::string NewOutboxEntryPath(const TLeagueDirs& ADirs, int32_t ADestination) {
  static int64_t count = 0;
  char name[80];
  std::snprintf(name, sizeof name, "%s-%011lld-%010ld-%012lld%s", LinkBoxName(ADestination).c_str(),
                static_cast<long long>(EpochSeconds()), static_cast<long>(::getpid()),
                static_cast<long long>(++count), kSuffix.c_str());
  return JoinPath(ADirs.Outbox(), name);
}

std::string OutboxEntryText(const std::vector<TRecord>& ARecords) {
  std::string text;
  for (const TRecord& record : ARecords) text += RecordLine(record) + "\n";
  return text + kEnd + "\n";
}

std::vector<TOutboxEntry> ReadOutbox(const TLeagueDirs& ADirs, std::vector<std::string>& AProblems) {
  std::vector<std::string> names;
  std::vector<TOutboxEntry> entries;
  if (!ListNames(ADirs.Outbox(), names)) return entries;
  std::sort(names.begin(), names.end(), [](const std::string& A, const std::string& B) {
    // Names are ordered by seconds, then process id, then count, with the destination left out.
    // Names with equal tails fall back to comparing the whole name.
    return A.substr(4) != B.substr(4) ? A.substr(4) < B.substr(4) : A < B;
  });
  for (const std::string& name : names) {
    const int32_t destination = DestinationOf(name);
    if (destination == 0) continue;
    TOutboxEntry entry{JoinPath(ADirs.Outbox(), name), destination, {}, 0};
    std::string why;
    try {
      if (ReadEntry(ReadFileBytes(entry.Path), entry, why)) {
        entries.push_back(std::move(entry));
        continue;
      }
    } catch (const EFileError& e) {
      why = e.what();
    }
    // A file that cannot be read or is not whole is reported but neither returned nor touched, so
    // the next run looks at it again.
    AProblems.push_back(name + ": " + why);
  }
  return entries;
}
