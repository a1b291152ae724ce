#include "game/play.h"

#include "community/mail.h"
#include "doorkit/door.h"
#include "doorkit/door_terminal.h"
#include "drivers.h"
#include "game/founding.h"
#include "game/login.h"
#include "game/menu.h"
#include "game/screens.h"
#include "game/state.h"
#include "league/board_list.h"
#include "league/league_round.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/commit_journal.h"
#include "rules/names.h"
#include "rules/session.h"
#include "ui/pending.h"
#include "ui/render.h"
#include "ui/screen_files.h"

namespace {

// Shows a waiting file's text, written in the older Ctrl-Y colour markup.
std::function<void(const std::string&)> ShowCtrlY(TTerminal& ATerm) {
  return [&ATerm](const std::string& AText) { ATerm.Write(RenderCtrlY(AText)); };
}

// The names the caller's feed and mailbox may be filed under: the roster's
// spelling of the name, which every writer uses, and the alias as given
// when it differs.
std::vector<std::string> PendingFileNames(TCall& ACall, const std::string& AAlias) {
  std::vector<std::string> names;
  const std::string wanted = NormalizePlayerName(AAlias);
  for (const std::string& entry : LoadRoster(ACall.Dirs.Data)) {
    if (NormalizePlayerName(entry) == wanted) {
      names.push_back(TrimSpaces(entry));
      break;
    }
  }
  if (names.empty() || names.front() != AAlias) names.push_back(AAlias);
  return names;
}

void TellUnreadableAtLogin(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYour varkand's record could not be read. The sysop has been told;");
  ACall.Term.WriteLn("|0Cplease call again later.|07");
}

void StartVisit() {
  G = TGameState();
  TDateParts now = DecodeDateTime(Now());
  G.StartMinutes = now.Hour * 60 + now.Minute;
}

void WelcomeNewPlayer(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0EWelcome, " + G.P.Name + "! A new varkand awaits.|07");
  ACall.Term.WriteLn("|0AYou begin with 5000 acres, 1000 serfs, and 5000 gold.|07");
}

void WelcomeBack(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0AWelcome back, " + RankTitle(ACall.Config, G.P.Stats.Rank) + " " +
                     G.P.Name + "!|07");
}

// The login's stamp, applied to the file's record as it is: the new-day
// reset and the last-play date and time.
void StampLogin(TVarkandPlayer& AFile) {
  ResetDailyCountersIfNewDay(AFile);
  StampRecord(AFile);
}

// Founds the caller's realm when there is no file for it; true when this
// visit wrote it (another node may have founded it a moment ago).
bool FoundRealmIfNone(const TCall& ACall, const TRecordStore& AStore, TRecordResult& AResult) {
  if (AResult.Status != TRecordStatus::Missing) return false;
  FoundRealm(ACall);
  StampRecord(G.P);
  bool created = false;
  AResult =
      WithCallerRecord([&](TPlayerRecord& ARecord) { return AStore.Create(ARecord, created); });
  return created;
}

// Loads or founds the caller's realm and stamps and saves it at once, and
// puts the name on the roster. One step under the players' lock, with the
// check of the name: two callers whose names lead to one file ("Joe_Bob" and
// "Joe/Bob") logging in at once cannot both pass the check, so the second is
// refused rather than let into the realm the first has just founded. AHolder
// gets the ruler whose name the caller's is too close to; AMarked is set when
// there is no realm to enter and the name may not found one.
TRecordResult EnterRealm(TCall& ACall, const TRecordStore& AStore, bool& AFounded,
                         std::string& AHolder, bool& AMarked) {
  TPlayersLock founding(ACall.Dirs.Players);
  AFounded = false;
  AHolder = RulerOfAnotherName(ACall.Dirs.Data, ACall.CallerName);
  if (!AHolder.empty()) return {};
  TRecordResult result = WithCallerRecord(
      [&](TPlayerRecord& ARecord) { return AStore.Load(ACall.CallerName, ARecord); });
  AMarked = result.Status == TRecordStatus::Missing && HoldsBoardMark(ACall.CallerName) &&
            RosterNameOfFile(LoadRoster(ACall.Dirs.Data), ACall.CallerName).empty();
  if (AMarked) return {};
  AFounded = FoundRealmIfNone(ACall, AStore, result);
  if (result.Ok() && !AFounded) {
    result = WithCallerRecord(
        [&AStore](TPlayerRecord& ARecord) { return AStore.Update(ARecord, StampLogin); });
  }
  if (result.Ok()) AddPlayerToRoster(ACall, G.P.Name);
  return result;
}

// Enters the caller's realm and welcomes the caller; false when the visit
// cannot go on.
bool LogInRealm(TCall& ACall) {
  const TRecordStore& store = ACall.Records;
  bool founded = false;
  std::string holder;
  bool marked = false;
  const TRecordResult result = EnterRealm(ACall, store, founded, holder, marked);
  if (!holder.empty()) {
    TellNameTooClose(ACall.Term, holder);
    return false;
  }
  if (marked) {
    TellNameHoldsBoardMark(ACall.Term);
    return false;
  }
  if (result.Status == TRecordStatus::Unreadable) {
    LogFault(result.Message);
    TellUnreadableAtLogin(ACall);
    return false;
  }
  if (!VisitGoesOn(ACall, result)) return false;
  if (founded) {
    WelcomeNewPlayer(ACall);
  } else {
    WelcomeBack(ACall);
  }
  return true;
}

// The configuration a call plays by: in a league, the hub's RESET setting
// (sent with the list of boards) stands for the board's own.
TVarkandConfig ConfigOfThisBoard(const TVarkandConfig& AConfig, const std::string& ADataDir) {
  TVarkandConfig config = AConfig;
  if (!InLeague(AConfig)) return config;
  const std::string boards = TLeagueDirs(ADataDir).Boards();
  try {
    if (!FileExists(boards)) return config;
    if (const auto list = ParseBoardListText(ReadFileBytes(boards))) config.Reset_ = list->Reset;
  } catch (const EFileError&) {
    // The board's own setting stands until the list can be read.
  }
  return config;
}

void AnnounceRoundOver(TCall& ACall) {
  if (!FileExists(JoinPath(ACall.Dirs.Data, kRoundOverFile))) return;
  G.RoundOver = true;
  ACall.Term.WriteLn();
  if (InLeague(ACall.Config) && !ReadDecision(TLeagueDirs(ACall.Dirs.Data))) {
    ACall.Term.WriteLn("|0EA ruler was crowned here: the league is deciding who wins the round.");
    ACall.Term.WriteLn("|0ENo years are played meanwhile. You can still browse Wall, News, Mail, etc.|07");
    return;
  }
  ACall.Term.WriteLn("|0EThis round of Varkand is over. A new round starts after the next");
  ACall.Term.WriteLn("|0Emaintenance run. You can still browse Wall, News, Mail, etc.|07");
}

}  // namespace

void ResetDailyCountersIfNewDay(TVarkandPlayer& APlayer) {
  if (APlayer.LastPlay.substr(0, 6) == TodayMmmDd()) return;
  APlayer.Stats.TurnsToday = 0;
  APlayer.Stats.FightsToday = 0;
  APlayer.Stats.MinsToday = 0;
}

void CheckMessages(TCall& ACall) {
  const std::vector<std::string> names = PendingFileNames(ACall, G.P.Name);
  bool hadAny = false;
  for (const std::string& name : names) {
    hadAny |=
        ShowPendingFile(ACall.Term, FeedFileName(ACall.Dirs.Messages, name),
                        "|0E--- Combat news while you were away ---|07", ShowCtrlY(ACall.Term));
  }
  for (const std::string& name : names) {
    hadAny |= ShowNewMail(ACall, MailboxFileName(ACall.Dirs.Mail, name), ShowCtrlY(ACall.Term));
  }
  if (hadAny) PressAnyKey(ACall.Term);
}

void AddPlayerToRoster(TCall& ACall, const std::string& AName) {
  if (TrimSpaces(AName).empty()) return;
  AddNameToRoster(ACall.Dirs.Data, AName);
}

void PlayVisit(TCall& ACall) {
  StartVisit();
  if (!IsUsablePlayerName(ACall.CallerName)) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0CSorry, your name cannot be used in Varkand: it is blank, made only of");
    ACall.Term.WriteLn(
        "|0Cdots, or holds control characters. Please call again under another name.|07");
    return;
  }
  if (!LogInRealm(ACall)) return;
  CheckMessages(ACall);
  AnnounceRoundOver(ACall);
  DoShowMenu(ACall);
  do {
    DispatchOnce(ACall);
  } while (!G.Quitting && ACall.Term.Carrier());
}

// The caller's visit gets its call here: the door's terminal and the
// caller's name, the session's configuration and directories, the game's
// chance.
void PlayGame(TDoor& ADoor) {
  TDoorTerminal term(ADoor);
  const TVarkandConfig config = ConfigOfThisBoard(Session.Config(), Session.GameDirs().Data);
  TCall call(term, config, Session.GameDirs(), Session.ScreenDirs(), GameDraw());
  call.CallerName = ADoor.DoorDropInfo.Alias;
  DisplayVrkFile(call, kIntroScreen, true);
  call.Term.WriteLn();
  PlayVisit(call);
}
