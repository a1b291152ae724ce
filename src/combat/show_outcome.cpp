/*
 * Connects the rules to the raid context: SidesOf gives the rules the context's two sides, and
 * TakeOutcome copies the outcome's figures back, appends its lines and shows its lines.
 */
#include "combat/show_outcome.h"

void ShowLines(TTerminal& ATerm, const TShownLines& ALines) {
  for (const std::string& line : ALines) ATerm.WriteLn(line);
}

TCombatSides SidesOf(const TRaidContext& C, const std::string& ATimestamp) {
  return TCombatSides{C.Attacker, C.Defender, C.AttackerName, C.DefenderName, ATimestamp};
}

void TakeOutcome(TCall& ACall, TRaidContext& C, const TCombatOutcome& AOutcome) {
  C.Attacker.Stats = AOutcome.Attacker;
  C.Defender.Stats = AOutcome.Defender;
  C.Lines.insert(C.Lines.end(), AOutcome.Lines.begin(), AOutcome.Lines.end());
  // An execution, once set, stays set through later actions.
  C.Executed = C.Executed || AOutcome.Executed;
  ShowLines(ACall.Term, AOutcome.Shown);
}
