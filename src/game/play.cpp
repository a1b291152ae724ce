#include "game/play.h"

#include "community/mail.h"
#include "doorkit/door.h"
#include "drivers.h"
#include "game/menu.h"
#include "game/screens.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/dir_lock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/names.h"
#include "rules/session.h"
#include "ui/render.h"
#include "ui/screen_files.h"

namespace {

// Shows a pending file under its heading and deletes it; true when there was one.
bool ShowAndDelete(const std::string& APath, const std::string& AHeading) {
  if (!FileExists(APath)) return false;
  DoorWriteLn();
  DoorWriteLn(AHeading);
  DisplayCtrlYFile(APath);
  DoorWriteLn("|07");
  try {
    DeleteFile(APath);
  } catch (const EFileError&) {
    // Shown again at the next login.
  }
  return true;
}

void StartVisit() {
  G.PlayersDir = Session.PlayersDir();
  G.Quitting = false;
  G.PlayCallCount = 0;
  G.FightsCallCount = 0;
  G.GambleCount = 0;
  TDateParts now = DecodeDateTime(Now());
  G.StartMinutes = now.Hour * 60 + now.Minute;
  G.LastWeather = 0;
}

void WelcomeNewPlayer() {
  FoundRealm();
  DoorWriteLn();
  DoorWriteLn("|0EWelcome, " + G.P.Name + "! A new varkand awaits.|07");
  DoorWriteLn("|0AYou begin with 5000 acres, 1000 serfs, and 5000 gold.|07");
  SavePlayerNow();
  AddPlayerToRoster(G.P.Name);
}

void WelcomeBack() {
  DoorWriteLn();
  DoorWriteLn("|0AWelcome back, " + RankTitle(G.P.Stats.Rank) + " " + G.P.Name + "!|07");
  AddPlayerToRoster(G.P.Name);
  ResetDailyCountersIfNewDay(G.P);
}

void AnnounceRoundOver() {
  if (!FileExists(JoinPath(Session.DataDir(), kRoundOverFile))) return;
  G.RoundOver = true;
  DoorWriteLn();
  DoorWriteLn("|0EThis round of Varkand is over. A new round starts after the next");
  DoorWriteLn("|0Emaintenance run. You can still browse Wall, News, Mail, etc.|07");
}

}  // namespace

void FoundRealm() {
  FoundRealm(G.P, DoorDropInfo.Alias);
}

void ResetDailyCountersIfNewDay(TVarkandPlayer& APlayer) {
  if (APlayer.LastPlay.substr(0, 6) == TodayMmmDd()) return;
  APlayer.Stats.TurnsToday = 0;
  APlayer.Stats.FightsToday = 0;
  APlayer.Stats.MinsToday = 0;
}

void CheckMessages() {
  bool hadAny = ShowAndDelete(Session.MessagesPath(G.P.Name),
                              "|0E--- Combat news while you were away ---|07");
  hadAny |= ShowNewMail(Session.MailPath(G.P.Name),
                        [](const std::string& AText) { DoorWrite(RenderCtrlY(AText)); });
  if (hadAny) PressAnyKey();
}

void AddPlayerToRoster(const std::string& AName) {
  if (TrimSpaces(AName).empty()) return;
  const std::string dataDir = Session.DataDir();
  TDirLock lock(dataDir);  // the roster's lock
  std::vector<std::string> roster = LoadRoster(dataDir);
  if (AddToRoster(roster, AName)) SaveRoster(dataDir, roster);
}

void PlayGame() {
  StartVisit();
  if (!IsUsablePlayerName(DoorDropInfo.Alias)) {
    DoorWriteLn();
    DoorWriteLn("|0CSorry, your name cannot be used in Varkand: it is blank, made only of");
    DoorWriteLn("|0Cdots, or holds control characters. Please call again under another name.|07");
    return;
  }
  if (LoadPlayer(G.PlayersDir, DoorDropInfo.Alias, G.P)) {
    WelcomeBack();
  } else {
    WelcomeNewPlayer();
  }
  CheckMessages();
  AnnounceRoundOver();
  DoShowMenu();
  do {
    DispatchOnce();
  } while (!G.Quitting && DoorCarrier());
}
