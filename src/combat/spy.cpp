/*
 * Runs the spy menu and the joust, both built the same way: stamp the time, resolve through the
 * rules with the call's draw, then hand the outcome to TakeOutcome. The spy menu is shown once,
 * then PickSpyItem asks until a digit or Q.
 */
#include "combat/spy.h"

#include <string>

#include "combat/show_outcome.h"
#include "combat/spy_rules.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "ui/dialog.h"

namespace {

void ShowSpyMenu(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Spy Options ---|07");
  ACall.Term.WriteLn("  |0F0|07. |05Last Play Date  |08(no risk)|07");
  ACall.Term.WriteLn("  |0F1|07. |05Acres           |08(no risk)|07");
  ACall.Term.WriteLn("  |0F2|07. |05Bushels         |08(low risk)|07");
  ACall.Term.WriteLn("  |0F3|07. |05Serfs           |08(medium risk)|07");
  ACall.Term.WriteLn("  |0F4|07. |05Money           |08(medium risk)|07");
  ACall.Term.WriteLn("  |0F5|07. |05Soldiers        |08(high risk)|07");
  ACall.Term.WriteLn("  |0F6|07. |05Palace          |08(high risk)|07");
  ACall.Term.WriteLn("  |0F7|07. |05Shipyards       |08(high risk)|07");
  ACall.Term.WriteLn("  |0F8|07. |05Mills           |08(high risk)|07");
  ACall.Term.WriteLn("  |0F9|07. |05Markets         |08(high risk)|07");
  ACall.Term.WriteLn("  |0F?|07. |05Show this menu");
  ACall.Term.WriteLn("  |0FQ|07. |05Cancel spy mission");
  ACall.Term.WriteLn();
}

// The item the caller picks; false after a cancel.
bool PickSpyItem(TCall& ACall, char& AKey) {
  // Only a digit or Q leaves the loop; an empty read asks again, ? reprints the menu and any other
  // key prints a hint.
  for (;;) {
    ACall.Term.Write("|03Spy command |07(|0E?|07=menu, |0EQ|07=cancel|07)|03: |0F");
    AKey = ReadCommandKey(ACall.Term);
    if (IsNoKey(AKey)) continue;
    if (AKey >= '0' && AKey <= '9') return true;
    if (AKey == '?') {
      ShowSpyMenu(ACall);
    } else if (AKey == 'Q') {
      ACall.Term.WriteLn("|07No mission this time.|07");
      return false;
    } else {
      ACall.Term.WriteLn("|07(Pick 0-9, ? for menu, Q to cancel.)|07");
    }
  }
}

}  // namespace

void DoSpyOnEnemy(TCall& ACall, TRaidContext& C) {
  ShowSpyMenu(ACall);
  char key = 0;
  // A cancel returns before any timestamp, draw or change to the context.
  if (!PickSpyItem(ACall, key)) return;
  const std::string ts = Timestamp();
  TakeOutcome(ACall, C, ResolveSpying(SidesOf(C, ts), key, ACall.Draw));
}

bool DoJoust(TCall& ACall, TRaidContext& C) {
  const std::string ts = Timestamp();
  const TCombatOutcome outcome = ResolveJoust(SidesOf(C, ts), ACall.Draw);
  TakeOutcome(ACall, C, outcome);
  // Fought is false when the joust was refused for want of nobles, though the refusal is still
  // shown.
  return outcome.Fought;
}
