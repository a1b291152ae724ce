#include "combat/battle.h"

#include "combat/army.h"
#include "combat/outcome.h"
#include "combat/raids.h"
#include "combat/spy.h"
#include "combat/targets.h"
#include "doorkit/door.h"
#include "ui/dialog.h"

namespace {

void ShowBattleMenu() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Battle Options ---|07");
  DoorWriteLn("  |0FA|07. |05Attack with army (full battle)");
  DoorWriteLn("  |0FR|07. |05Raid (steal/destroy specific assets)");
  DoorWriteLn("  |0FJ|07. |05Joust enemy nobles");
  DoorWriteLn("  |0FS|07. |05Spy on enemy");
  DoorWriteLn("  |0FY|07. |05Your stats");
  DoorWriteLn("  |0F?|07. |05Show this menu");
  DoorWriteLn("  |0FQ|07. |05Cancel");
  DoorWriteLn();
}

// The action key the caller picks: A, R, J, S, or Q to cancel.
char PickAction() {
  for (;;) {
    DoorWrite("|0CBattle command |07(|0E?|07=menu, |0EQ|07=cancel|07)|0C: |0F");
    const char key = ReadCommandKey();
    if (IsNoKey(key)) continue;
    switch (key) {
      case 'A':
      case 'R':
      case 'J':
      case 'S':
      case 'Q':
        return key;
      case '?':
        ShowBattleMenu();
        break;
      case 'Y':
        DoorWriteLn("|0E(Use Y from main menu after the battle for full stats.)|07");
        break;
      default:
        DoorWriteLn("|07(Pick A/R/J/S/Y, ? for menu, Q to cancel.)|07");
    }
  }
}

bool RunAction(char AKey, TRaidContext& C) {
  switch (AKey) {
    case 'A':
      return DoFight1(C);
    case 'R':
      return DoRaidSubMenu(C);
    case 'J':
      return DoJoust(C);
    default:
      DoSpyOnEnemy(C);
      return false;
  }
}

}  // namespace

bool DoBattleMenu(TPlayerRecord& AAttacker, const TGameDirs& ADirs, int64_t AAttackerArmyStarved) {
  DoorWriteLn();
  DoorWriteLn("|0C--- Pick a Target ---|07");
  std::string chosen, resolved;
  if (!PickTarget(ADirs.Players, ADirs.Data, AAttacker.P.Name, chosen)) {
    DoorWriteLn("|07No action taken.|07");
    return false;
  }
  TPlayerRecord defender;
  if (!LoadEnemy(ADirs.Players, ADirs.Data, chosen, defender, resolved)) {
    DoorWriteLn("|0CCould not load that player's record.|07");
    return false;
  }
  ShowBattleMenu();
  const char key = PickAction();
  if (key == 'Q') {
    DoorWriteLn("|07No action taken.|07");
    return false;
  }
  // The defender as the file holds it now: the menu may have waited a while.
  if (!TRecordStore(ADirs.Players).Refresh(defender).Ok()) {
    DoorWriteLn("|0CCould not load that player's record.|07");
    return false;
  }
  const TVarkandPlayer before = AAttacker.P;
  TRaidContext context{
      AAttacker.P, defender.P, AAttacker.P.Name, resolved, AAttackerArmyStarved, ADirs, false, {}};
  const bool fought = RunAction(key, context);
  if (key == 'S') {
    WriteCombatLines(context);  // a spy changes no record
    return false;
  }
  if (!RecordOutcome(context, AAttacker, defender, before)) return false;
  return fought;
}
