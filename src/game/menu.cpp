/*
 * The main menu's dispatch and the account commands it reaches. DispatchOnce reads one key,
 * reloads the caller's realm into G.P, then runs the matching command. The commands work on G.P
 * and keep their changes through SavePlayerNow. DoQuit sets G.Quitting, which PlayVisit's loop
 * checks after each dispatch.
 */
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

void DoWallIfAllowed(TCall& ACall) {
  // Any positive WallAccess admits the caller; zero or below prints the denial and returns to the
  // prompt.
  if (G.P.Stats.WallAccess > 0) {
    DoWall(ACall, G.P);
  } else {
    ACall.Term.WriteLn("|07(Wall access denied)|07");
  }
}

void DoSysopMaintIfAllowed(TCall& ACall) {
  // The same gate as the Wall, on MaintLevel instead.
  if (G.P.Stats.MaintLevel > 0) {
    DoSysopMaint(ACall);
  } else {
    ACall.Term.WriteLn("|07(Maint access denied)|07");
  }
}

}  // namespace

void DispatchOnce(TCall& ACall) {
  ACall.Term.Write("|0AYour command (? for menu): |0F");
  const char key = ReadCommandKey(ACall.Term);
  // A no-key result returns before the realm is reloaded, so PlayVisit's loop simply prompts again
  // while the carrier holds.
  if (IsNoKey(key)) return;
  // Others may have changed the realm while the caller chose (a battle, a
  // curse, the sysop's editor).
  if (!RefreshPlayerNow(ACall)) return;
  switch (key) {
    case '!':
      DoMail(ACall, G.P);
      break;
    case '?':
      DoShowMenu(ACall);
      break;
    case 'A':
      DoShowAbout(ACall);
      break;
    case 'C':
      DoNewYear(ACall, YearVisitOf(ACall, G));
      break;
    case 'E':
      DoWallIfAllowed(ACall);
      break;
    case 'F':
      DoFightNews(ACall);
      break;
    case 'G':
      // The gamble keeps its count in G.GambleCount and is handed a callback so that it can save
      // G.P itself.
      DoGambling(ACall, G.P, G.GambleCount, [&ACall] { SavePlayerNow(ACall); });
      break;
    case 'H':
      DoHonor(ACall, InLeague(ACall.Config));
      break;
    case 'I':
      DoShowHelp(ACall);
      break;
    case 'L':
      DoListRulers(ACall);
      break;
    case 'O':
      DoObits(ACall);
      break;
    case 'Q':
      DoQuit(ACall);
      break;
    case 'S':
      DoSuicide(ACall);
      break;
    case 'T':
      DoTax(ACall);
      break;
    case 'Y':
      DoStatus(ACall);
      break;
    case 'Z':
      DoSysopMaintIfAllowed(ACall);
      break;
    default:
      ACall.Term.WriteLn("|0CUnknown command. Press ? for the menu.|07");
      break;
  }
}

void DoTax(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|07Your current Tax Rate is |0E" + std::to_string(G.P.Stats.TaxRate) +
                     "|07 percent.");
  ACall.Term.WriteLn("|07The tax rate affects treasury growth and serf happiness.");
  int64_t newRate = PromptForInt(ACall.Term, "|0ANew tax rate (0-100):", G.P.Stats.TaxRate);
  // A value outside 0..100, such as 150, is refused before G.P changes.
  if (newRate < 0 || newRate > 100) {
    ACall.Term.WriteLn("|0CInvalid rate. No change.|07");
    return;
  }
  G.P.Stats.TaxRate = newRate;
  // Confirmed once it stands: a save that fails ends the call first.
  if (SavePlayerNow(ACall))
    ACall.Term.WriteLn("|0ATax rate is now |0F" + std::to_string(newRate) + "%|07");
}

void DoSuicide(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYou are considering surrendering your varkand.");
  ACall.Term.WriteLn("|0CAll your land, gold, and armies will be lost.");
  ACall.Term.WriteLn();
  // Passing false makes no the default answer.
  if (!Confirm(ACall.Term, "|0CAre you sure you wish to commit suicide?", false)) {
    ACall.Term.WriteLn("|0AWise choice, my liege.|07");
    return;
  }
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYour varkand falls. You start anew as a pauper.");
  // FoundRealm replaces G.P with a fresh realm under the caller's name, and the save then writes
  // it over the old file.
  FoundRealm(ACall);
  SavePlayerNow(ACall);
}

void DoQuit(TCall& ACall) {
  ACall.Term.WriteLn();
  if (!Confirm(ACall.Term, "|0EReally quit Varkand?", true)) {
    ACall.Term.WriteLn("|0ABack to the throne.|07");
    return;
  }
  ACall.Term.WriteLn("|0AFarewell, " + RankTitle(ACall.Config, G.P.Stats.Rank) + " " + G.P.Name +
                     "!|07");
  // The counters are bumped before the save so this visit counts; Quitting is set last and ends
  // PlayVisit's loop once this dispatch returns.
  AddTo(G.P.Stats.PlaysToday, 1);
  AddTo(G.P.Stats.ConsecutivePlays, 1);
  SavePlayerNow(ACall);
  G.Quitting = true;
}

void DoSysopMaint(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0ESysop Maintenance is coming soon.|07");
  ACall.Term.WriteLn("|07This feature isn't available in this version of the port.|07");
}
