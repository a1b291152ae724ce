/*
 * Reads single keys and numbers from the caller's terminal for yes/no questions and amount
 * prompts, upper-casing and echoing command keys and falling back to a default.
 */
#include "ui/dialog.h"

#include "platform/text.h"

bool Confirm(TTerminal& ATerm, const std::string& APrompt, bool ADefaultYes) {
  // The capital letter in the hint shows which answer a stray key gives.
  ATerm.Write(APrompt +
              (ADefaultYes ? " |0C(|0AY|0C/|0An|0C)|07: " : " |0C(|0Ay|0C/|0AN|0C)|07: "));
  char ch = ReadCommandKey(ATerm);
  if (ch == 'Y') return true;
  if (ch == 'N') return false;
  return ADefaultYes;
}

int64_t PromptForInt(TTerminal& ATerm, const std::string& APrompt, int64_t ADefault) {
  ATerm.Write(APrompt + " |07[|0F" + std::to_string(ADefault) + "|07]: ");
  return ReadAmount(ATerm, ADefault);
}

char ReadPlainKey(TTerminal& ATerm) {
  for (;;) {
    const TKey key = ATerm.ReadKey();
    // Extended keys are read and dropped until a plain key arrives.
    if (!key.Extended) return key.Ch;
  }
}

char ReadCommandKey(TTerminal& ATerm) {
  const char ch = UpperCaseChar(ReadPlainKey(ATerm));
  ATerm.WriteLn(std::string(1, ch));
  return ch;
}

bool IsNoKey(char ACh) {
  return ACh == 0 || ACh == '\n' || ACh == '\r';
}

std::string InputDigits(TTerminal& ATerm) {
  return ATerm.ReadLine({"", "1234567890", 0, 12, 12, 15});
}

int64_t ReadAmount(TTerminal& ATerm, int64_t ADefault) {
  return TokenToInt64(InputDigits(ATerm), ADefault);
}
