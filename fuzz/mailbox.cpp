// A mailbox at login: the caller is shown exactly what the file held, and
// afterwards exactly that is taken out; mail that arrived while it was shown
// stays for the next login.
#include <string>

#include "community/mail.h"
#include "doorkit/current_door.h"
#include "doorkit/output.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "support/test_transport.h"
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
  TCurrentDoor current(door);  // the mail screen's old path to the caller
  std::string shown;
  const bool had = ShowNewMail(box, [&](const std::string& text) {
    shown = text;
    DoorWrite(door, RenderCtrlY(text));  // as a login shows it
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
