// A mailbox at login: the caller is shown exactly what the file held, and
// afterwards exactly that is taken out; mail that arrived while it was shown
// stays for the next login.
#include <string>

#include "community/mail.h"
#include "doorkit/door_terminal.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "rules/config.h"
#include "support/test_transport.h"
#include "ui/call.h"
#include "ui/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFuzzInput in(data, size);
  const std::string arriving = in.Bytes(64);
  const std::string mail = in.Rest();
  const std::string box = FuzzDir() + "Fuzz_Ruler.mail";
  if (FileExists(box)) DeleteFile(box);
  WriteFileAtomic(box, mail);

  TTestTransport io;
  TDoor door(io);
  PrepareDoor(door);
  TDoorTerminal term(door);
  const TVarkandConfig config;
  TCall call(term, config, TGameDirs{}, TScreenDirs{}, GameDraw());
  std::string shown;
  const bool had = ShowNewMail(call, box, [&](const std::string& text) {
    shown = text;
    term.Write(RenderCtrlY(text));  // as a login shows it
    if (!arriving.empty()) AppendLocked(box, arriving);
  });

  FUZZ_CHECK(had);
  FUZZ_CHECK(shown == mail);
  if (arriving.empty()) {
    FUZZ_CHECK(!FileExists(box));
  } else {
    FUZZ_CHECK(ReadFileBytes(box) == arriving);
  }
  return 0;
}
