#include "game/menu.h"

#include "community/gamble.h"
#include "community/mail.h"
#include "community/wall.h"
#include "doorkit/door.h"
#include "game/founding.h"
#include "game/screens.h"
#include "game/state.h"
#include "ui/dialog.h"
#include "year/year.h"

namespace {

void DoWallIfAllowed() {
  if (G.P.Stats.WallAccess > 0) {
    DoWall(G.P);
  } else {
    DoorWriteLn("|07(Wall access denied)|07");
  }
}

void DoSysopMaintIfAllowed() {
  if (G.P.Stats.MaintLevel > 0) {
    DoSysopMaint();
  } else {
    DoorWriteLn("|07(Maint access denied)|07");
  }
}

}  // namespace

void DispatchOnce() {
  DoorWrite("|0AYour command (? for menu): |0F");
  const char key = ReadCommandKey();
  if (IsNoKey(key)) return;
  // Others may have changed the realm while the caller chose (a battle, a
  // curse, the sysop's editor).
  if (!RefreshPlayerNow()) return;
  switch (key) {
    case '!':
      DoMail(G.P, G.PlayersDir);
      break;
    case '?':
      DoShowMenu();
      break;
    case 'A':
      DoShowAbout();
      break;
    case 'C':
      DoNewYear(YearVisitOf(G));
      break;
    case 'E':
      DoWallIfAllowed();
      break;
    case 'F':
      DoFightNews();
      break;
    case 'G':
      DoGambling(G.P, G.GambleCount, [] { SavePlayerNow(); });
      break;
    case 'H':
      DoHonor();
      break;
    case 'I':
      DoShowHelp();
      break;
    case 'L':
      DoListRulers();
      break;
    case 'O':
      DoObits();
      break;
    case 'Q':
      DoQuit();
      break;
    case 'S':
      DoSuicide();
      break;
    case 'T':
      DoTax();
      break;
    case 'Y':
      DoStatus();
      break;
    case 'Z':
      DoSysopMaintIfAllowed();
      break;
    default:
      DoorWriteLn("|0CUnknown command. Press ? for the menu.|07");
      break;
  }
}

void DoTax() {
  DoorWriteLn();
  DoorWriteLn("|07Your current Tax Rate is |0E" + std::to_string(G.P.Stats.TaxRate) +
              "|07 percent.");
  DoorWriteLn("|07The tax rate affects treasury growth and serf happiness.");
  int64_t newRate = PromptForInt("|0ANew tax rate (0-100):", G.P.Stats.TaxRate);
  if (newRate < 0 || newRate > 100) {
    DoorWriteLn("|0CInvalid rate. No change.|07");
    return;
  }
  G.P.Stats.TaxRate = newRate;
  // Confirmed once it stands: a save that fails ends the call first.
  if (SavePlayerNow()) DoorWriteLn("|0ATax rate is now |0F" + std::to_string(newRate) + "%|07");
}

void DoSuicide() {
  DoorWriteLn();
  DoorWriteLn("|0CYou are considering surrendering your varkand.");
  DoorWriteLn("|0CAll your land, gold, and armies will be lost.");
  DoorWriteLn();
  if (!Confirm("|0CAre you sure you wish to commit suicide?", false)) {
    DoorWriteLn("|0AWise choice, my liege.|07");
    return;
  }
  DoorWriteLn();
  DoorWriteLn("|0CYour varkand falls. You start anew as a pauper.");
  FoundRealm();
  SavePlayerNow();
}

void DoQuit() {
  DoorWriteLn();
  if (!Confirm("|0EReally quit Varkand?", true)) {
    DoorWriteLn("|0ABack to the throne.|07");
    return;
  }
  DoorWriteLn("|0AFarewell, " + RankTitle(G.P.Stats.Rank) + " " + G.P.Name + "!|07");
  AddTo(G.P.Stats.PlaysToday, 1);
  AddTo(G.P.Stats.ConsecutivePlays, 1);
  SavePlayerNow();
  G.Quitting = true;
}

void DoSysopMaint() {
  DoorWriteLn();
  DoorWriteLn("|0ESysop Maintenance is coming soon.|07");
  DoorWriteLn("|07This feature isn't available in this version of the port.|07");
}
