#include "combat/raids.h"

#include <string>

#include "combat/raid_rules.h"
#include "combat/show_outcome.h"
#include "doorkit/door.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "ui/dialog.h"

namespace {

void ShowRaidMenu() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Raid Options ---|07");
  DoorWriteLn("  |0F1|07. |05Palace for money");
  DoorWriteLn("  |0F2|07. |05Mills");
  DoorWriteLn("  |0F3|07. |05Markets");
  DoorWriteLn("  |0F4|07. |05Shipyards");
  DoorWriteLn("  |0F5|07. |05Destroy palace");
  DoorWriteLn("  |0F?|07. |05Show this menu");
  DoorWriteLn("  |0FQ|07. |05Cancel raid");
  DoorWriteLn();
}

}  // namespace

void Raid(TRaidContext& C, TRaidKind AKind) {
  const std::string ts = Timestamp();
  TakeOutcome(C, ResolveRaid(SidesOf(C, ts), AKind, GameDraw()));
}

void Raid_Palace(TRaidContext& C) {
  Raid(C, TRaidKind::Palace);
}
void Raid_Mills(TRaidContext& C) {
  Raid(C, TRaidKind::Mills);
}
void Raid_Markets(TRaidContext& C) {
  Raid(C, TRaidKind::Markets);
}
void Raid_Shipyards(TRaidContext& C) {
  Raid(C, TRaidKind::Shipyards);
}
void Raid_DestroyPalace(TRaidContext& C) {
  Raid(C, TRaidKind::DestroyPalace);
}

bool DoRaidSubMenu(TRaidContext& C) {
  ShowRaidMenu();
  for (;;) {
    DoorWrite("|0CRaid command |07(|0E?|07=menu, |0EQ|07=cancel|07)|0C: |0F");
    const char key = ReadCommandKey();
    if (IsNoKey(key)) continue;
    if (key >= '1' && key <= '5') {
      Raid(C, static_cast<TRaidKind>(key - '1'));
      return true;
    }
    if (key == '?') {
      ShowRaidMenu();
    } else if (key == 'Q') {
      DoorWriteLn("|07No raid made this time.|07");
      return false;
    } else {
      DoorWriteLn("|07(Pick 1-5, ? for menu, Q to cancel.)|07");
    }
  }
}
