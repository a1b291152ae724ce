/*
 * Offers the raid menu and carries out the chosen raid: Raid stamps the time, hands the context's
 * sides to ResolveRaid and passes the outcome to TakeOutcome, which shows it and folds it into the
 * context. Each Raid_ function fixes one kind.
 */
#include "combat/raids.h"

#include <string>

#include "combat/raid_rules.h"
#include "combat/show_outcome.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "ui/dialog.h"

namespace {

void ShowRaidMenu(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Raid Options ---|07");
  ACall.Term.WriteLn("  |0F1|07. |05Palace for money");
  ACall.Term.WriteLn("  |0F2|07. |05Mills");
  ACall.Term.WriteLn("  |0F3|07. |05Markets");
  ACall.Term.WriteLn("  |0F4|07. |05Shipyards");
  ACall.Term.WriteLn("  |0F5|07. |05Destroy palace");
  ACall.Term.WriteLn("  |0F?|07. |05Show this menu");
  ACall.Term.WriteLn("  |0FQ|07. |05Cancel raid");
  ACall.Term.WriteLn();
}

}  // namespace

void Raid(TCall& ACall, TRaidContext& C, TRaidKind AKind) {
  const std::string ts = Timestamp();
  TakeOutcome(ACall, C, ResolveRaid(SidesOf(C, ts), AKind, ACall.Draw));
}

void Raid_Palace(TCall& ACall, TRaidContext& C) {
  Raid(ACall, C, TRaidKind::Palace);
}
void Raid_Mills(TCall& ACall, TRaidContext& C) {
  Raid(ACall, C, TRaidKind::Mills);
}
void Raid_Markets(TCall& ACall, TRaidContext& C) {
  Raid(ACall, C, TRaidKind::Markets);
}
void Raid_Shipyards(TCall& ACall, TRaidContext& C) {
  Raid(ACall, C, TRaidKind::Shipyards);
}
void Raid_DestroyPalace(TCall& ACall, TRaidContext& C) {
  Raid(ACall, C, TRaidKind::DestroyPalace);
}

bool DoRaidSubMenu(TCall& ACall, TRaidContext& C) {
  // The menu is shown once up front; after that only ? shows it again, and unknown keys get a
  // one-line hint.
  ShowRaidMenu(ACall);
  for (;;) {
    ACall.Term.Write("|0CRaid command |07(|0E?|07=menu, |0EQ|07=cancel|07)|0C: |0F");
    const char key = ReadCommandKey(ACall.Term);
    // An empty read just asks again.
    if (IsNoKey(key)) continue;
    if (key >= '1' && key <= '5') {
      // Keys 1 to 5 map onto TRaidKind by its order in the enum, so reordering the enum changes
      // which raid each key starts.
      Raid(ACall, C, static_cast<TRaidKind>(key - '1'));
      return true;
    }
    if (key == '?') {
      ShowRaidMenu(ACall);
    } else if (key == 'Q') {
      ACall.Term.WriteLn("|07No raid made this time.|07");
      return false;
    } else {
      ACall.Term.WriteLn("|07(Pick 1-5, ? for menu, Q to cancel.)|07");
    }
  }
}
