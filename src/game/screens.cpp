#include "game/screens.h"

#include "doorkit/door.h"
#include "game/state.h"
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

constexpr int32_t kAboutWidth = 78;
constexpr int32_t kHelpPageLines = 22;

struct TLeaderboard {
  char Key;  // also the last character of its file's name
  const char* MissingText;
};

constexpr TLeaderboard kLeaderboards[] = {
    {'1', "|07(no top-10 data yet -- run nightly maintenance)|07"},
    {'2', "|07(no top-10 data yet)|07"},
    {'3', "|07(no recent emperor history)|07"},
    {'4', "|07(hall of fame is empty -- no rounds completed yet)|07"},
};

void ShowLeaderboard(const std::string& ADataDir, const TLeaderboard& ABoard) {
  const std::string path = JoinPath(ADataDir, kTopTenFilePrefix + std::string(1, ABoard.Key));
  if (FileExists(path)) {
    DisplayCtrlYFile(path);
  } else {
    DoorWriteLn(ABoard.MissingText);
  }
  DoorWriteLn("|07");
}

// Without its screen file the menu still names every command, so callers
// can play while the sysop mends the screens.
void ShowBuiltInMenu() {
  DoorWriteLn("|0BCommands:|07 C new year, Y status, L rulers, H honor roll, F fight news,");
  DoorWriteLn("  O obituaries, E the Wall, ! mail, G gambling, T tax rate, I instructions,");
  DoorWriteLn("  A about, S surrender, Z sysop, ? this menu, Q quit");
}

// A line of the rulers list; one whose record cannot be read says so.
std::string RulerLine(const std::string& AEntry, const TListedRuler& ARuler) {
  const std::string head = "  |0F" + LeftJust(AEntry, 20) + " |07";
  if (!ARuler.Loaded) return head + kRecordMissingText;
  const TVarkandStats& s = ARuler.P.Stats;
  return head + "Rank: |0E" + LeftJust(RankTitle(s.Rank), 10) + " |07Acres: |0A" +
         LeftJust(Num(s.Acres), 8) + " |07Yrs: |0A" + Num(s.YearsPlayed);
}

void WriteCentered(const std::string& AColour, const std::string& AText) {
  DoorWriteLn(AColour + CenterText(AText, kAboutWidth));
}

}  // namespace

std::string CenterText(const std::string& S, int32_t AWidth) {
  if (static_cast<int64_t>(S.size()) >= AWidth) return S;
  return std::string((AWidth - S.size()) / 2, ' ') + S;
}

void DoStatus() {
  const TVarkandStats& s = G.P.Stats;
  DoorWriteLn();
  DoorWriteLn("|0E--------- Your Current Status ---------|07");
  DoorWriteLn("  |07Name:     |0F" + G.P.Name);
  DoorWriteLn("  |07Rank:     |0F" + RankTitle(s.Rank));
  DoorWriteLn("  |07Acres:    |0F" + Num(s.Acres));
  DoorWriteLn("  |07Serfs:    |0F" + Num(s.Serfs));
  DoorWriteLn("  |07Bushels:  |0F" + Num(s.Bushels));
  DoorWriteLn("  |07Money:    |0F" + Num(s.Money) + " gold");
  DoorWriteLn("  |07Soldiers: |0F" + Num(s.Soldiers));
  DoorWriteLn("  |07Nobles:   |0F" + Num(s.Nobles));
  DoorWriteLn("  |07Diplomats:|0F" + Num(s.Diplomats) + "    |07Spies: |0F" + Num(s.Spies));
  DoorWriteLn();
  DoorWriteLn("  |07Tax Rate: |0F" + Num(s.TaxRate) + "%");
  DoorWriteLn("  |07Years Played: |0F" + Num(s.YearsPlayed));
  DoorWriteLn("  |07Fights: |0F" + Num(s.FightsWon) + " won / " + Num(s.FightsLost) + " lost");
  DoorWriteLn("  |07Markets: |0F" + Num(s.Markets) + "  |07Mills: |0F" + Num(s.Mills) +
              "  |07Foundries: |0F" + Num(s.Foundries) + "  |07Shipyards: |0F" + Num(s.Shipyards));
  DoorWriteLn();
}

void DoListRulers() {
  TPager pager;
  pager.WriteLn();
  pager.WriteLn("|0E--- Varkand Rulers ---|07");
  const std::vector<std::string> roster = LoadRoster(Session.DataDir());
  if (roster.empty()) {
    pager.WriteLn("|07(no players yet)|07");
    return;
  }
  for (const auto& entry : roster) {
    const TListedRuler other = LoadListedRuler(G.PlayersDir, entry);
    if (other.NoFile) continue;
    if (!pager.WriteLn(RulerLine(entry, other))) break;
  }
  DoorWriteLn();
}

void DoShowMenu() {
  DoorWriteLn();
  if (!DisplayVrkFile(kMenuScreen, false)) ShowBuiltInMenu();
  DoorWriteLn();
}

void DoShowHelp() {
  DisplayVrkFile(kHelpScreen, false);
  for (;;) {
    DoorWriteLn();
    DoorWrite("|0EHelp |07(|0C?|07=menu, |0CQ|07=back): |0F");
    char ch = ReadCommandKey();
    if (ch >= '1' && ch <= '9') {
      DisplayVrkFilePaged(std::string(kHelpPagePrefix) + ch, kHelpPageLines);
    } else if (ch == '?' || ch == 'L') {
      DisplayVrkFile(kHelpScreen, false);
    } else if (ch == 'Q') {
      return;
    } else if (!IsNoKey(ch)) {
      DoorWriteLn("|08(Pick 1-9, ? for menu, Q to exit.)|07");
    }
  }
}

void DoShowAbout() {
  const TVarkandConfig& config = Session.Config();
  DoorClrScr();
  DoorWriteLn();
  WriteCentered("|07",
                "Varkand, a kingdom game for bulletin boards (2026) by the Varkand maintainers");
  WriteCentered("|07", config.Ver + "  beta of 2026-03-01 by the Varkand maintainers");
  DoorWriteLn();
  WriteCentered("|0B", PlatformName() + " edition, built by the Varkand maintainers");
  WriteCentered("|0A", std::string("Port v") + kPortVersion + "  (" + kPortReleaseDate + ")");
  DoorWriteLn();
  WriteCentered("|0D", "Intro screen drawn by the Varkand maintainers");
  DoorWriteLn();
  WriteCentered("|0C", "Where Varkand was played in its early days:");
  DoorWriteLn();
  WriteCentered("|03", "The Lantern Hall BBS       (dial-up line retired)");
  WriteCentered("|03", "Northgate Keep BBS         (dial-up line retired)");
  WriteCentered("|03", "The Salt Road Exchange     (dial-up line retired)");
  DoorWriteLn();
  WriteCentered("|0D", "The Varkand maintainers");
  WriteCentered("|0D", "Reach them through the project's issue tracker;");
  WriteCentered("|0D", "there is no postal address.");
  DoorWriteLn();
  WriteCentered("|07", "These contacts are historical; the boards above no longer answer.");
  DoorWriteLn("|07");
  PressAnyKey();
}

void ShowHonorMenu() {
  DoorWriteLn();
  DoorWriteLn("|0E--- Honor Roll ---|07");
  DoorWriteLn("  |0F1|07  Largest Varkands");
  DoorWriteLn("  |0F2|07  Largest Armies");
  DoorWriteLn("  |0F3|07  Last Emperors");
  DoorWriteLn("  |0F4|07  Emperors Hall of Fame");
  DoorWriteLn("  |0F?|07  Show this menu");
  DoorWriteLn("  |0FQ|07  Back to main menu");
  DoorWriteLn();
}

void DoHonor() {
  const std::string dataDir = Session.DataDir();
  ShowHonorMenu();
  for (;;) {
    DoorWrite("|0AHonor Roll |07(|0C?|07=menu): |0F");
    char ch = ReadCommandKey();
    bool handled = false;
    for (const auto& board : kLeaderboards) {
      if (board.Key == ch) {
        ShowLeaderboard(dataDir, board);
        handled = true;
      }
    }
    if (handled || IsNoKey(ch)) continue;
    if (ch == '?') {
      ShowHonorMenu();
    } else if (ch == 'Q') {
      return;
    } else {
      DoorWriteLn("|07(unknown option)|07");
    }
  }
}

namespace {

// Shows a shared log of the data directory, or AEmpty when there is none yet.
void ShowSharedLog(const std::string& AHeading, const char* AFile, const std::string& AEmpty) {
  DoorWriteLn();
  DoorWriteLn(AHeading);
  const std::string path = JoinPath(Session.DataDir(), AFile);
  if (FileExists(path)) {
    DisplayCtrlYFile(path);
  } else {
    DoorWriteLn(AEmpty);
  }
  DoorWriteLn("|07");
  PressAnyKey();
}

}  // namespace

void DoFightNews() {
  ShowSharedLog("|0E--- Fighting News ---|07", kNewsFile, "|07(no fights yet)|07");
}

void DoObits() {
  ShowSharedLog("|0E--- Obituaries ---|07", kDeathsFile,
                "|07(no deaths yet -- everyone lives peacefully)|07");
}
