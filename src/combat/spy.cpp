#include "combat/spy.h"

#include <string>

#include "combat/show_outcome.h"
#include "combat/spy_rules.h"
#include "doorkit/door.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "ui/dialog.h"

namespace {

void ShowSpyMenu() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Spy Options ---|07");
  DoorWriteLn("  |0F0|07. |05Last Play Date  |08(no risk)|07");
  DoorWriteLn("  |0F1|07. |05Acres           |08(no risk)|07");
  DoorWriteLn("  |0F2|07. |05Bushels         |08(low risk)|07");
  DoorWriteLn("  |0F3|07. |05Serfs           |08(medium risk)|07");
  DoorWriteLn("  |0F4|07. |05Money           |08(medium risk)|07");
  DoorWriteLn("  |0F5|07. |05Soldiers        |08(high risk)|07");
  DoorWriteLn("  |0F6|07. |05Palace          |08(high risk)|07");
  DoorWriteLn("  |0F7|07. |05Shipyards       |08(high risk)|07");
  DoorWriteLn("  |0F8|07. |05Mills           |08(high risk)|07");
  DoorWriteLn("  |0F9|07. |05Markets         |08(high risk)|07");
  DoorWriteLn("  |0F?|07. |05Show this menu");
  DoorWriteLn("  |0FQ|07. |05Cancel spy mission");
  DoorWriteLn();
}

// The item the caller picks; false after a cancel.
bool PickSpyItem(char& AKey) {
  for (;;) {
    DoorWrite("|03Spy command |07(|0E?|07=menu, |0EQ|07=cancel|07)|03: |0F");
    AKey = ReadCommandKey();
    if (IsNoKey(AKey)) continue;
    if (AKey >= '0' && AKey <= '9') return true;
    if (AKey == '?') {
      ShowSpyMenu();
    } else if (AKey == 'Q') {
      DoorWriteLn("|07No mission this time.|07");
      return false;
    } else {
      DoorWriteLn("|07(Pick 0-9, ? for menu, Q to cancel.)|07");
    }
  }
}

}  // namespace

void DoSpyOnEnemy(TRaidContext& C) {
  ShowSpyMenu();
  char key = 0;
  if (!PickSpyItem(key)) return;
  const std::string ts = Timestamp();
  TakeOutcome(C, ResolveSpying(SidesOf(C, ts), key, GameDraw()));
}

bool DoJoust(TRaidContext& C) {
  const std::string ts = Timestamp();
  const TCombatOutcome outcome = ResolveJoust(SidesOf(C, ts), GameDraw());
  TakeOutcome(C, outcome);
  return outcome.Fought;
}
