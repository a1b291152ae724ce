/*
 * Thin terminal helpers for the year's screens. Each writes to the call's terminal and, where it
 * reads, returns whatever ReadAmount or ReadCommandKey gives.
 */
#include "year/yearutil.h"

#include "rules/player.h"
#include "ui/dialog.h"

int64_t PromptAmount(TCall& ACall, const std::string& APrompt, int64_t ADefault) {
  ACall.Term.Write(APrompt);
  const int64_t amount = ReadAmount(ACall.Term, ADefault);
  ACall.Term.WriteLn();
  return amount;
}

TCurseMessenger CurseMsgWriter(TTerminal& ATerm) {
  // The lambda keeps ATerm by reference, so the terminal must outlive the returned messenger.
  return [&ATerm](const std::string& S) {
    ATerm.WriteLn();
    ATerm.WriteLn(S);
  };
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
