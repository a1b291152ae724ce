// "Vrk.History": whatever the file holds, reading it never fails on its
// bytes, and a day recorded over it leaves a file that reads back whole (no
// damaged line), holds each of the day's names once for the day, and is the
// same when the day is recorded again.
#include "web/history.h"

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/file_ops.h"

namespace {

constexpr int64_t kToday = 20000;  // 2024-10-04

std::vector<THistoryPoint> DaysPoints(TFuzzInput& AIn) {
  std::vector<THistoryPoint> points;
  const int count = AIn.Byte() % 4;
  for (int i = 0; i < count; ++i) {
    points.push_back({kToday, AIn.Byte() * 1000, AIn.Byte(), 7, -5, AIn.Byte() % 4, AIn.Bytes(12)});
  }
  return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const std::vector<THistoryPoint> today = DaysPoints(in);
  const std::string path = FuzzDir() + "Vrk.History";
  WriteFileAtomic(path, in.Rest());
  const THistoryLog quiet = [](const std::string&) {};
  (void)ReadHistory(path, THistoryQuery{}, quiet);

  RecordHistoryDay(path, kToday, today, THistoryQuery{}, quiet);
  int damaged = 0;
  const THistoryLog counting = [&damaged](const std::string&) { ++damaged; };
  const std::vector<THistoryPoint> kept = ReadHistory(path, THistoryQuery{}, counting);
  FUZZ_CHECK(damaged == 0);
  for (size_t i = 0; i < kept.size(); ++i) {
    FUZZ_CHECK(kept[i].Day > kToday - kHistoryDays);
    FUZZ_CHECK(i == 0 || kept[i - 1].Day <= kept[i].Day);
    for (size_t j = i + 1; j < kept.size(); ++j) {
      FUZZ_CHECK(kept[i].Day != kept[j].Day || kept[i].Name != kept[j].Name);
    }
  }
  const std::string once = ReadFileBytes(path);
  RecordHistoryDay(path, kToday, today, THistoryQuery{}, quiet);
  FUZZ_CHECK(ReadFileBytes(path) == once);
  return 0;
}
