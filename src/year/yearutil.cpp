#include "year/yearutil.h"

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

int64_t PromptAmount(TCall& ACall, const std::string& APrompt, int64_t ADefault) {
  ACall.Term.Write(APrompt);
  const int64_t amount = ReadAmount(ACall.Term, ADefault);
  ACall.Term.WriteLn();
  return amount;
}

TCurseMessenger CurseMsgWriter(TTerminal& ATerm) {
  return [&ATerm](const std::string& S) {
    ATerm.WriteLn();
    ATerm.WriteLn(S);
  };
}

std::string PurchaseCostLine(int64_t ACost) {
  return FormatNum("|07This purchase cost |0F%d|07 dollars.", ACost);
}

void PayFor(TCall& ACall, int64_t& AMoney, int64_t ACost) {
  TakeFrom(AMoney, ACost);
  ACall.Term.WriteLn(PurchaseCostLine(ACost));
}

char AskBuyOrSell(TCall& ACall) {
  ACall.Term.Write(
      "|0CDo you want to |07(|0EB|07)|0Cuy or |07(|0ES|07)|0Cell |07(|0EReturn|07=|0ENo|07)|0C: "
      "|0F");
  return ReadCommandKey(ACall.Term);
}

void WriteCountLine(TCall& ACall, int64_t ACount, const std::string& ARest) {
  ACall.Term.WriteLn(CountLine(ACount, ARest));
}

int64_t DivOrZero(int64_t ANumerator, int64_t ADenominator) {
  if (ADenominator == 0) return 0;
  if (ADenominator == -1) return static_cast<int64_t>(0 - static_cast<uint64_t>(ANumerator));
  return ANumerator / ADenominator;
}
