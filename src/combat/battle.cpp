#include "combat/battle.h"

#include "combat/army.h"
#include "combat/league_march.h"
#include "combat/outcome.h"
#include "combat/raids.h"
#include "combat/spy.h"
#include "combat/targets.h"
#include "league/league_settings.h"
#include "rules/player.h"
#include "ui/dialog.h"

namespace {

void ShowBattleMenu(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Battle Options ---|07");
  ACall.Term.WriteLn("  |0FA|07. |05Attack with army (full battle)");
  ACall.Term.WriteLn("  |0FR|07. |05Raid (steal/destroy specific assets)");
  ACall.Term.WriteLn("  |0FJ|07. |05Joust enemy nobles");
  ACall.Term.WriteLn("  |0FS|07. |05Spy on enemy");
  ACall.Term.WriteLn("  |0FY|07. |05Your stats");
  ACall.Term.WriteLn("  |0F?|07. |05Show this menu");
  ACall.Term.WriteLn("  |0FQ|07. |05Cancel");
  ACall.Term.WriteLn();
}

// The action key the caller picks: A, R, J, S, or Q to cancel.
char PickAction(TCall& ACall) {
  for (;;) {
    ACall.Term.Write("|0CBattle command |07(|0E?|07=menu, |0EQ|07=cancel|07)|0C: |0F");
    const char key = ReadCommandKey(ACall.Term);
    if (IsNoKey(key)) continue;
    switch (key) {
      case 'A':
      case 'R':
      case 'J':
      case 'S':
      case 'Q':
        return key;
      case '?':
        ShowBattleMenu(ACall);
        break;
      case 'Y':
        ACall.Term.WriteLn("|0E(Use Y from main menu after the battle for full stats.)|07");
        break;
      default:
        ACall.Term.WriteLn("|07(Pick A/R/J/S/Y, ? for menu, Q to cancel.)|07");
    }
  }
}

bool RunAction(TCall& ACall, char AKey, TRaidContext& C) {
  switch (AKey) {
    case 'A':
      return DoFight1(ACall, C);
    case 'R':
      return DoRaidSubMenu(ACall, C);
    case 'J':
      return DoJoust(ACall, C);
    default:
      DoSpyOnEnemy(ACall, C);
      return false;
  }
}

// In a league: whether the caller fights a ruler of this board (T), marches
// on another board (M) or cancels (Q).
char PickFront(TCall& ACall) {
  for (;;) {
    ACall.Term.Write(
        "|0CAttack a ruler of |0FT|0Chis board or |0FM|0Carch on another board? "
        "|07(|0ET|07/|0EM|07, |0EQ|07=cancel|07)|0C: |0F");
    const char key = ReadCommandKey(ACall.Term);
    if (key == 'T' || key == 'M' || key == 'Q') return key;
    if (!IsNoKey(key)) ACall.Term.WriteLn("|07(Pick T, M or Q.)|07");
  }
}

// A march counts as one of the day's fights in the record it saves; the
// menu's caller counts each fight the menu reports in the record it holds,
// so the march's fight is handed back uncounted there, to be counted once.
bool March(TCall& ACall, TPlayerRecord& AAttacker) {
  if (!DoMarch(ACall, AAttacker)) return false;
  AddTo(AAttacker.P.Stats.FightsToday, -1);
  return true;
}

}  // namespace

bool DoBattleMenu(TCall& ACall, TPlayerRecord& AAttacker, int64_t AAttackerArmyStarved) {
  ShowMarchesAway(ACall, AAttacker.P.Name);
  if (PlayingLeague(ACall.Config)) {
    const char front = PickFront(ACall);
    if (front == 'M') return March(ACall, AAttacker);
    if (front == 'Q') {
      ACall.Term.WriteLn("|07No action taken.|07");
      return false;
    }
  }
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0C--- Pick a Target ---|07");
  std::string chosen, resolved;
  if (!PickTarget(ACall, AAttacker.P.Name, chosen)) {
    ACall.Term.WriteLn("|07No action taken.|07");
    return false;
  }
  TPlayerRecord defender;
  if (!LoadEnemy(ACall.Dirs.Players, ACall.Dirs.Data, chosen, defender, resolved)) {
    ACall.Term.WriteLn("|0CCould not load that player's record.|07");
    return false;
  }
  ShowBattleMenu(ACall);
  const char key = PickAction(ACall);
  if (key == 'Q') {
    ACall.Term.WriteLn("|07No action taken.|07");
    return false;
  }
  // The defender as the file holds it now: the menu may have waited a while.
  if (!ACall.Records.Refresh(defender).Ok()) {
    ACall.Term.WriteLn("|0CCould not load that player's record.|07");
    return false;
  }
  const TVarkandPlayer before = AAttacker.P;
  TRaidContext context{AAttacker.P, defender.P, AAttacker.P.Name, resolved, AAttackerArmyStarved,
                       false,       {}};
  const bool fought = RunAction(ACall, key, context);
  if (key == 'S') {
    WriteCombatLines(ACall, context);  // a spy changes no record
    return false;
  }
  if (!RecordOutcome(ACall, context, AAttacker, defender, before)) return false;
  return fought;
}
