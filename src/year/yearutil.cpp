#include "year/yearutil.h"

#include "doorkit/door.h"
#include "platform/random.h"
#include "rules/player.h"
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

std::string PurchaseCostLine(int64_t ACost) {
  return FormatNum("|07This purchase cost |0F%d|07 dollars.", ACost);
}

void PayFor(int64_t& AMoney, int64_t ACost) {
  TakeFrom(AMoney, ACost);
  DoorWriteLn(PurchaseCostLine(ACost));
}

char AskBuyOrSell() {
  DoorWrite(
      "|0CDo you want to |07(|0EB|07)|0Cuy or |07(|0ES|07)|0Cell |07(|0EReturn|07=|0ENo|07)|0C: "
      "|0F");
  return ReadCommandKey();
}

void WriteCountLine(int64_t ACount, const std::string& ARest) {
  DoorWriteLn(CountLine(ACount, ARest));
}

int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator) {
  if (ADenominator == 0) return 0;
  if (ADenominator == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(ANumerator));
  return ANumerator / ADenominator;
}
