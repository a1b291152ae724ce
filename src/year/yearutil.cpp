#include "year/yearutil.h"

#include "doorkit/door.h"
#include "game/dialog.h"
#include "platform/random.h"

int64_t RandRange(int64_t ALo, int64_t AHi) {
  if (AHi <= ALo) return ALo;
  return Random(AHi - ALo + 1) + ALo;
}

std::string ReadAmount() {
  std::string text = InputDigits();
  DoorWriteLn();
  return text;
}

char ReadMenuKey() {
  char key = DoorReadKey();
  if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
  DoorWriteLn(std::string(1, key));
  return key;
}

std::string FormatNum(const std::string& AFormat, int64_t AValue) {
  std::string text = AFormat;
  size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(AValue));
  return text;
}

std::string PadNum(int64_t AValue, size_t AWidth) {
  std::string digits = std::to_string(AValue);
  if (digits.size() >= AWidth) return digits;
  return std::string(AWidth - digits.size(), ' ') + digits;
}

int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator) {
  if (ADenominator == 0) return 0;
  if (ADenominator == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(ANumerator));
  return ANumerator / ADenominator;
}
