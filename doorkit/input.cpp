#include "doorkit/input.h"

#include "doorkit/door.h"
#include "doorkit/transport.h"
#include "platform/program_end.h"

const std::string DOOR_INPUT_CHARS_ALL = [] {
  std::string s;
  for (int c = 32; c <= 126; ++c) s.push_back(static_cast<char>(c));
  return s;
}();
const std::string DOOR_INPUT_CHARS_ALPHA =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string DOOR_INPUT_CHARS_NUMERIC = "1234567890";
const std::string DOOR_INPUT_CHARS_FILENAME = [] {
  std::string s;
  for (int c = 32; c <= 126; ++c) {
    if (std::string("\"*/<>?`|").find(static_cast<char>(c)) == std::string::npos) {
      s.push_back(static_cast<char>(c));
    }
  }
  return s;
}();

// Placeholder input until the full kit lands: blocking byte reads.
bool DoorKeyPressed() { return DoorTransport().CharAvail(); }

char DoorReadKey() {
  auto& t = DoorTransport();
  while (!t.CharAvail()) {
    if (!t.Carrier()) EndProgram(0);
    t.WaitForInput(1000);
  }
  DoorLastKey.Ch = static_cast<char>(t.ReadChar());
  DoorLastKey.Location = lkUser;
  DoorLastKey.Time = Now();
  return DoorLastKey.Ch;
}

int32_t DoorSecondsIdle() { return static_cast<int32_t>(SecondsBetween(DoorLastKey.Time, Now())); }
int32_t DoorSecondsLeft() {
  return DoorDropInfo.MaxSeconds - static_cast<int32_t>(SecondsBetween(DoorSession.TimeOn, Now()));
}
void DoorDoEvents() {}

std::string DoorInput(const std::string& ADefaultText, const std::string& AAllowedCharacters,
                      char, uint8_t, uint8_t AMaxLength, uint8_t) {
  std::string s;
  for (;;) {
    char c = DoorReadKey();
    if (c == 13) break;
    if (c == 27) return ADefaultText;
    if (AAllowedCharacters.find(c) != std::string::npos && s.size() < AMaxLength) s.push_back(c);
  }
  DoorWriteLn();
  return s;
}
