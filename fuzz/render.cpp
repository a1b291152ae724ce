// The colour markups on their way to the caller: the Ctrl-Y markup of older
// screen files, pipe codes and backtick codes. No markup survives its
// translation, and text without markup passes unchanged.
#include "ui/render.h"

#include <string>

#include "doorkit/keys.h"
#include "doorkit/output.h"
#include "doorkit/stringutils.h"
#include "fuzz_support.h"
#include "platform/text.h"

namespace {

// Collects output and answers every key wait (the "more" prompt) with a
// blank, so a backtick code that waits for a key never blocks.
class TAnsweringTransport : public TDoorTransport {
 public:
  void Send(const std::string& bytes) override { Output += bytes; }
  bool CharAvail() override { return true; }
  uint8_t ReadChar() override { return ' '; }
  void WaitForInput(int64_t) override {}
  bool Carrier() override { return true; }
  std::string Output;
};

bool HasPipeCode(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (PipeCodeAt(text, i) >= 0) return true;
  }
  return false;
}

void CheckCtrlY(const std::string& text) {
  const std::string out = RenderCtrlY(text);
  FUZZ_CHECK(out.find(kCtrlY) == std::string::npos);
  if (text.find(kCtrlY) == std::string::npos) FUZZ_CHECK(out == text);
}

void CheckPipes(const std::string& text) {
  const std::string out = PipeToAnsi(text, 7);
  FUZZ_CHECK(!HasPipeCode(out));
  if (!HasPipeCode(text)) FUZZ_CHECK(out == text);
}

// With backtick codes on, every backtick of a text longer than one byte is
// taken with the code it starts (a text of one byte is sent as it is).
void CheckBackticks(const std::string& text, bool pipes) {
  TAnsweringTransport io;
  TDoor door(io);
  PrepareDoor(door);
  door.DoorSession.GravWrite = true;
  door.DoorSession.PipeWrite = pipes;
  DoorWrite(door, text);
  if (text.size() >= 2) FUZZ_CHECK(io.Output.find('`') == std::string::npos);
  if (text.find('`') == std::string::npos) {
    FUZZ_CHECK(io.Output == (pipes ? PipeToAnsi(text, 7) : text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = AsText(data, size);
  CheckCtrlY(text);
  CheckPipes(text);
  CheckPipes(RenderCtrlY(text));
  CheckBackticks(text, size % 2 == 0);
  return 0;
}
