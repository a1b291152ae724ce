#include "year/yearutil.h"

#include "doorkit/door.h"
#include "platform/random.h"
#include "ui/dialog.h"

int64_t RandRange(int64_t ALo, int64_t AHi) {
  return RandRange(ALo, AHi, GameDraw());
}

int64_t RandRange(int64_t ALo, int64_t AHi, const TDraw& ADraw) {
  if (AHi <= ALo) return ALo;
  return ADraw.Random(AHi - ALo + 1) + ALo;
}

int64_t PromptAmount(const std::string& APrompt, int64_t ADefault) {
  DoorWrite(APrompt);
  const int64_t amount = ReadAmount(ADefault);
  DoorWriteLn();
  return amount;
}

void CurseMsgWriter(const std::string& S) {
  DoorWriteLn();
  DoorWriteLn(S);
}

char AskBuyOrSell() {
  DoorWrite(
      "|0CDo you want to |07(|0EB|07)|0Cuy or |07(|0ES|07)|0Cell |07(|0EReturn|07=|0ENo|07)|0C: "
      "|0F");
  return ReadCommandKey();
}

std::string FormatNum(const std::string& AFormat, int64_t AValue, TSuffixFn ASuffix) {
  std::string out;
  for (size_t i = 0; i < AFormat.size(); ++i) {
    const char code = i + 1 < AFormat.size() && AFormat[i] == '%' ? AFormat[i + 1] : 0;
    if (code == 'd') {
      out += std::to_string(AValue);
    } else if (code == 's') {
      out += ASuffix(AValue);
    } else if (code == '%') {
      out += '%';
    } else {
      out += AFormat[i];
      continue;
    }
    ++i;
  }
  return out;
}

std::string CountLine(int64_t ACount, const std::string& ARest) {
  return "     |07" + RightJust(ACount, 7) + ARest;
}

void WriteCountLine(int64_t ACount, const std::string& ARest) {
  DoorWriteLn(CountLine(ACount, ARest));
}

int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator) {
  if (ADenominator == 0) return 0;
  if (ADenominator == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(ANumerator));
  return ANumerator / ADenominator;
}
