/*
 * Read-only screens of the main menu: the caller's status, the paged rulers list, the menu and
 * help screens, the about page, the honor roll, and the shared fight and death logs. Screens show
 * files from the data directory or screen files, and print built-in text when a file is missing.
 * The kLeaderboards table drives the honor roll: it maps each key to a file and marks the boards
 * shown only in a league. The help and honor loops repeat until Q.
 */
#include "game/screens.h"

#include "combat/league_march.h"
#include "doorkit/door.h"
#include "game/state.h"
#include "league/league_settings.h"
#include "league/standing_boards.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/config.h"
#include "rules/names.h"
#include "rules/record_store.h"
#include "rules/session.h"
#include "ui/dialog.h"
#include "ui/pager.h"
#include "ui/render.h"
#include "ui/screen_files.h"

namespace {

// The width that the about page centres its lines in.
constexpr int32_t kAboutWidth = 78;
// Lines per page handed to DisplayVrkFilePaged for the numbered help pages.
constexpr int32_t kHelpPageLines = 22;

// One honor-roll entry: the key that picks it, the file it shows, and the text printed while that
// file does not exist yet.
struct TLeaderboard {
  char Key;
  const char* FilePrefix;  // the file's name is this and the board's number
  char Number;
  const char* MissingText;
  bool League;  // shown only on a board in a league
};

// Keys 1-4 share the top-ten prefix and keys 5-6 the league prefix, so key '5' reads the league
// file numbered 1.
constexpr TLeaderboard kLeaderboards[] = {
    {'1', kTopTenFilePrefix, '1', "|07(no top-10 data yet -- run nightly maintenance)|07", false},
    {'2', kTopTenFilePrefix, '2', "|07(no top-10 data yet)|07", false},
    {'3', kTopTenFilePrefix, '3', "|07(no recent emperor history)|07", false},
    {'4', kTopTenFilePrefix, '4', "|07(hall of fame is empty -- no rounds completed yet)|07",
     false},
    {'5', kLeagueBoardFilePrefix, '1', "|07(no league standing yet)|07", true},
    {'6', kLeagueBoardFilePrefix, '2', "|07(no league standing yet)|07", true},
};

void ShowLeaderboard(TCall& ACall, const std::string& ADataDir, const TLeaderboard& ABoard) {
  const std::string path = JoinPath(ADataDir, ABoard.FilePrefix + std::string(1, ABoard.Number));
  if (FileExists(path)) {
    DisplayCtrlYFile(ACall.Term, path);
  } else {
    ACall.Term.WriteLn(ABoard.MissingText);
  }
  ACall.Term.WriteLn("|07");
}

// Without its screen file the menu still names every command, so callers
// can play while the sysop mends the screens.
void ShowBuiltInMenu(TCall& ACall) {
  ACall.Term.WriteLn("|0BCommands:|07 C new year, Y status, L rulers, H honor roll, F fight news,");
  ACall.Term.WriteLn("  O obituaries, E the Wall, ! mail, G gambling, T tax rate, I instructions,");
  ACall.Term.WriteLn("  A about, S surrender, Z sysop, ? this menu, Q quit");
}

// A line of the rulers list; one whose record cannot be read says so.
std::string RulerLine(const TVarkandConfig& AConfig, const std::string& AEntry,
                      const TListedRuler& ARuler) {
  // The name is LeftJust to 20 columns so the fields after it line up from row to row.
  const std::string head = "  |0F" + LeftJust(AEntry, 20) + " |07";
  // A ruler whose record could not be loaded still gets a name column, followed by
  // kRecordMissingText in place of the stats.
  if (!ARuler.Loaded) return head + kRecordMissingText;
  const TVarkandStats& s = ARuler.P.Stats;
  return head + "Rank: |0E" + LeftJust(RankTitle(AConfig, s.Rank), 10) + " |07Acres: |0A" +
         LeftJust(Num(s.Acres), 8) + " |07Yrs: |0A" + Num(s.YearsPlayed);
}

void WriteCentered(TCall& ACall, const std::string& AColour, const std::string& AText) {
  // The colour code goes in front of the centred text, so its characters are not counted in the
  // width.
  ACall.Term.WriteLn(AColour + CenterText(AText, kAboutWidth));
}

}  // namespace

std::string CenterText(const std::string& S, int32_t AWidth) {
  // Text as wide as AWidth or wider comes back as it is. Otherwise half the spare room, rounded
  // down, goes on the left and none on the right: a 70-character line in 78 columns gets 4 blanks.
  if (static_cast<int64_t>(S.size()) >= AWidth) return S;
  return std::string((AWidth - S.size()) / 2, ' ') + S;
}

void DoStatus(TCall& ACall) {
  const TVarkandStats& s = G.P.Stats;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--------- Your Current Status ---------|07");
  ACall.Term.WriteLn("  |07Name:     |0F" + G.P.Name);
  ACall.Term.WriteLn("  |07Rank:     |0F" + RankTitle(ACall.Config, s.Rank));
  ACall.Term.WriteLn("  |07Acres:    |0F" + Num(s.Acres));
  ACall.Term.WriteLn("  |07Serfs:    |0F" + Num(s.Serfs));
  ACall.Term.WriteLn("  |07Bushels:  |0F" + Num(s.Bushels));
  ACall.Term.WriteLn("  |07Money:    |0F" + Num(s.Money) + " gold");
  ACall.Term.WriteLn("  |07Soldiers: |0F" + Num(s.Soldiers));
  ACall.Term.WriteLn("  |07Nobles:   |0F" + Num(s.Nobles));
  ACall.Term.WriteLn("  |07Diplomats:|0F" + Num(s.Diplomats) + "    |07Spies: |0F" + Num(s.Spies));
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("  |07Tax Rate: |0F" + Num(s.TaxRate) + "%");
  ACall.Term.WriteLn("  |07Years Played: |0F" + Num(s.YearsPlayed));
  ACall.Term.WriteLn("  |07Fights: |0F" + Num(s.FightsWon) + " won / " + Num(s.FightsLost) +
                     " lost");
  ACall.Term.WriteLn("  |07Markets: |0F" + Num(s.Markets) + "  |07Mills: |0F" + Num(s.Mills) +
                     "  |07Foundries: |0F" + Num(s.Foundries) + "  |07Shipyards: |0F" +
                     Num(s.Shipyards));
  ShowMarchesAway(ACall, G.P.Name);
  ACall.Term.WriteLn();
}

void DoListRulers(TCall& ACall) {
  TPager pager(ACall.Term);
  pager.WriteLn();
  pager.WriteLn("|0E--- Varkand Rulers ---|07");
  const std::vector<std::string> roster = LoadRoster(ACall.Dirs.Data);
  // An empty roster prints a note and returns without the closing blank line that the full list
  // ends with.
  if (roster.empty()) {
    pager.WriteLn("|07(no players yet)|07");
    return;
  }
  for (const auto& entry : roster) {
    const TListedRuler other = LoadListedRuler(ACall.Dirs.Players, entry);
    // Entries with no player file are skipped without a line; those whose file exists but cannot
    // be read still show, with the missing-record text.
    if (other.NoFile) continue;
    // A false return from the pager ends the list, and the remaining entries are not loaded.
    if (!pager.WriteLn(RulerLine(ACall.Config, entry, other))) break;
  }
  ACall.Term.WriteLn();
}

void DoShowMenu(TCall& ACall) {
  ACall.Term.WriteLn();
  // The built-in list appears only when the menu screen cannot be shown.
  if (!DisplayVrkFile(ACall, kMenuScreen, false)) ShowBuiltInMenu(ACall);
  ACall.Term.WriteLn();
}

void DoShowHelp(TCall& ACall) {
  DisplayVrkFile(ACall, kHelpScreen, false);
  for (;;) {
    ACall.Term.WriteLn();
    ACall.Term.Write("|0EHelp |07(|0C?|07=menu, |0CQ|07=back): |0F");
    char ch = ReadCommandKey(ACall.Term);
    // A digit picks the help page named kHelpPagePrefix followed by that digit, shown
    // kHelpPageLines at a time.
    if (ch >= '1' && ch <= '9') {
      DisplayVrkFilePaged(ACall, std::string(kHelpPagePrefix) + ch, kHelpPageLines);
    } else if (ch == '?' || ch == 'L') {
      DisplayVrkFile(ACall, kHelpScreen, false);
    } else if (ch == 'Q') {
      return;
    } else if (!IsNoKey(ch)) {
      ACall.Term.WriteLn("|08(Pick 1-9, ? for menu, Q to exit.)|07");
    }
  }
}

void DoShowAbout(TCall& ACall) {
  const TVarkandConfig& config = ACall.Config;
  ACall.Term.ClrScr();
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|07",
                "Varkand, a kingdom game for bulletin boards (2026) by the Varkand maintainers");
  WriteCentered(ACall, "|07", config.Ver + "  beta of 2026-03-01 by the Varkand maintainers");
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|0B", PlatformName() + " edition, built by the Varkand maintainers");
  WriteCentered(ACall, "|0A",
                std::string("Port v") + kPortVersion + "  (" + kPortReleaseDate + ")");
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|0D", "Intro screen drawn by the Varkand maintainers");
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|0C", "Where Varkand was played in its early days:");
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|03", "The Lantern Hall BBS       (dial-up line retired)");
  WriteCentered(ACall, "|03", "Northgate Keep BBS         (dial-up line retired)");
  WriteCentered(ACall, "|03", "The Salt Road Exchange     (dial-up line retired)");
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|0D", "The Varkand maintainers");
  WriteCentered(ACall, "|0D", "Reach them through the project's issue tracker;");
  WriteCentered(ACall, "|0D", "there is no postal address.");
  ACall.Term.WriteLn();
  WriteCentered(ACall, "|07", "These contacts are historical; the boards above no longer answer.");
  ACall.Term.WriteLn("|07");
  PressAnyKey(ACall.Term);
}

bool InLeague(const TVarkandConfig& AConfig) {
  return PlayingLeague(AConfig).has_value();
}

void ShowHonorMenu(TCall& ACall, bool AInLeague) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E--- Honor Roll ---|07");
  ACall.Term.WriteLn("  |0F1|07  Largest Varkands");
  ACall.Term.WriteLn("  |0F2|07  Largest Armies");
  ACall.Term.WriteLn("  |0F3|07  Last Emperors");
  ACall.Term.WriteLn("  |0F4|07  Emperors Hall of Fame");
  // Entries 5 and 6 appear only in a league, matching the League flag in kLeaderboards.
  if (AInLeague) {
    ACall.Term.WriteLn("  |0F5|07  League: Largest Varkands");
    ACall.Term.WriteLn("  |0F6|07  League: Largest Armies");
  }
  ACall.Term.WriteLn("  |0F?|07  Show this menu");
  ACall.Term.WriteLn("  |0FQ|07  Back to main menu");
  ACall.Term.WriteLn();
}

void DoHonor(TCall& ACall, bool AInLeague) {
  const std::string dataDir = ACall.Dirs.Data;
  ShowHonorMenu(ACall, AInLeague);
  for (;;) {
    ACall.Term.Write("|0AHonor Roll |07(|0C?|07=menu): |0F");
    char ch = ReadCommandKey(ACall.Term);
    bool handled = false;
    // Every table entry is checked, so a key listed twice would show both boards. League boards
    // answer only when AInLeague is set; otherwise keys 5 and 6 fall through to the unknown-option
    // message.
    for (const auto& board : kLeaderboards) {
      if (board.Key == ch && (AInLeague || !board.League)) {
        ShowLeaderboard(ACall, dataDir, board);
        handled = true;
      }
    }
    // A board that was shown, or no key at all, goes straight back to the prompt.
    if (handled || IsNoKey(ch)) continue;
    if (ch == '?') {
      ShowHonorMenu(ACall, AInLeague);
    } else if (ch == 'Q') {
      return;
    } else {
      ACall.Term.WriteLn("|07(unknown option)|07");
    }
  }
}

namespace {

// Shows a shared log of the data directory, or AEmpty when there is none yet.
void ShowSharedLog(TCall& ACall, const std::string& AHeading, const char* AFile,
                   const std::string& AEmpty) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(AHeading);
  const std::string path = JoinPath(ACall.Dirs.Data, AFile);
  if (FileExists(path)) {
    DisplayCtrlYFile(ACall.Term, path);
  } else {
    ACall.Term.WriteLn(AEmpty);
  }
  ACall.Term.WriteLn("|07");
  // PressAnyKey holds the log on screen before the menu prompt returns.
  PressAnyKey(ACall.Term);
}

}  // namespace

void DoFightNews(TCall& ACall) {
  // The fight news and the obituaries differ only in heading, file and empty-log text.
  ShowSharedLog(ACall, "|0E--- Fighting News ---|07", kNewsFile, "|07(no fights yet)|07");
}

void DoObits(TCall& ACall) {
  ShowSharedLog(ACall, "|0E--- Obituaries ---|07", kDeathsFile,
                "|07(no deaths yet -- everyone lives peacefully)|07");
}
