// "Vrk.Wall": whatever the file holds, the Wall written from it is twenty
// lines that read back as the same Wall, and a new message moves the others
// down unchanged.
#include "community/wall.h"

#include <algorithm>
#include <string>

#include "fuzz_support.h"

namespace {

bool SameWall(const TWallSlots& a, const TWallSlots& b) {
  for (int i = 0; i < WALL_SLOTS; ++i) {
    if (a[i].Body != b[i].Body || a[i].Author != b[i].Author) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  // A message as a poster might type it, line breaks and all.
  const std::string body = in.Bytes(MAX_MSG_LEN);
  const TWallSlots read = ParseWall(in.Rest());
  const std::string text = WallFileText(read);
  FUZZ_CHECK(std::count(text.begin(), text.end(), '\n') == 2 * WALL_SLOTS);
  FUZZ_CHECK(text.find('\r') == std::string::npos);
  const TWallSlots written = ParseWall(text);
  FUZZ_CHECK(WallFileText(written) == text);

  // A new message in the first slot moves every other one down, whatever
  // it holds.
  TWallSlots posted = written;
  std::rotate(posted.rbegin(), posted.rbegin() + 1, posted.rend());
  posted[0] = {body, "Fuzz Ruler"};
  const TWallSlots after = ParseWall(WallFileText(posted));
  for (int i = 1; i < WALL_SLOTS; ++i) {
    FUZZ_CHECK(after[i].Body == written[i - 1].Body && after[i].Author == written[i - 1].Author);
  }
  FUZZ_CHECK(SameWall(ParseWall(WallFileText(after)), after));
  FUZZ_CHECK(after[0].Author == "Fuzz Ruler");
  return 0;
}
