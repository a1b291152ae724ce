#include "ui/dialog.h"

#include "doorkit/door.h"
#include "platform/text.h"

bool Confirm(const std::string& APrompt, bool ADefaultYes) {
  DoorWrite(APrompt + (ADefaultYes ? " |0C(|0AY|0C/|0An|0C)|07: " : " |0C(|0Ay|0C/|0AN|0C)|07: "));
  char ch = ReadCommandKey();
  if (ch == 'Y') return true;
  if (ch == 'N') return false;
  return ADefaultYes;
}

int64_t PromptForInt(const std::string& APrompt, int64_t ADefault) {
  DoorWrite(APrompt + " |07[|0F" + std::to_string(ADefault) + "|07]: ");
  return ReadAmount(ADefault);
}

char ReadPlainKey() {
  for (;;) {
    const char ch = DoorReadKey();
    if (!DoorLastKey.Extended) return ch;
  }
}

char ReadCommandKey() {
  const char ch = UpperCaseChar(ReadPlainKey());
  DoorWriteLn(std::string(1, ch));
  return ch;
}

bool IsNoKey(char ACh) {
  return ACh == 0 || ACh == '\n' || ACh == '\r';
}

std::string InputDigits() {
  return DoorInput("", "1234567890", 0, 12, 12, 15);
}

int64_t ReadAmount(int64_t ADefault) {
  return TokenToInt64(InputDigits(), ADefault);
}
