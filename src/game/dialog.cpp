/*
 * Yes/no and number prompts, a single upper-cased command key, a digits-only input line, and a
 * "coming soon" notice. Confirm reads its answer through ReadCommandKey, and PromptForInt reads
 * through InputDigits.
 */
#include "game/dialog.h"

#include "doorkit/door.h"
#include "player.h"

bool Confirm(const std::string& APrompt, bool ADefaultYes) {
  DoorWrite(APrompt + (ADefaultYes ? " |0C(|0AY|0C/|0An|0C)|07: " : " |0C(|0Ay|0C/|0AN|0C)|07: "));
  char ch = ReadCommandKey();
  if (ch == 'Y') return true;
  if (ch == 'N') return false;
  // Any key other than Y or N, Enter included, gives the default that the prompt shows in
  // capitals.
  return ADefaultYes;
}

int64_t PromptForInt(const std::string& APrompt, int64_t ADefault) {
  DoorWrite(APrompt + " |07[|0F" + std::to_string(ADefault) + "|07]: ");
  std::string s = InputDigits();
  if (s.empty()) return ADefault;
  return TokenToInt64(s, ADefault);
}

void StubNotImplemented(const std::string& AName) {
  DoorWriteLn();
  DoorWriteLn("|0E" + AName + " is coming soon.|07");
  DoorWriteLn("|07This feature isn't available in this version of the port.|07");
}

char ReadCommandKey() {
  char ch = DoorReadKey();
  // Lower-case letters are upper-cased, so callers compare only against capitals such as 'Y'.
  if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  DoorWriteLn(std::string(1, ch));
  return ch;
}

std::string InputDigits() {
  return DoorInput("", "1234567890", 0, 12, 12, 15);
}
