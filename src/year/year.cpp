#include "year/year.h"

#include <cstdint>
#include <string>

#include "combat/battle.h"
#include "doorkit/door.h"
#include "platform/random.h"
#include "platform/text.h"
#include "rules/curse.h"
#include "rules/player.h"
#include "rules/realm.h"
#include "rules/record_store.h"
#include "rules/session.h"
#include "ui/dialog.h"
#include "ui/screen_files.h"
#include "year/events.h"
#include "year/harvest.h"
#include "year/invest.h"
#include "year/profit.h"
#include "year/rank.h"
#include "year/trading.h"
#include "year/yearutil.h"

namespace {

const char* const kWeatherTexts[] = {
    "Poor Weather Conditions.  Crops Suffer.",  // 2
    "Early Freeze.  Crops Were Affected.",      // 3
    "Flash Floods.  Too Much Rain.",            // 4
    "Average Weather.  Good Year.",             // 5
    "Fine Weather.  Long Summer.",              // 6
    "Good Weather.  Long Summer.",              // 7
    "Fantastic Weather!  Great Year!",          // 8
    "Outstanding Weather!  Crops Flourish!",    // 9
    "Perfect Weather!  Fantastic Crops!",       // 10
};

void ShowRoundOver() {
  DoorWriteLn();
  DoorWriteLn("|0EThis round of Varkand is over. The game will reset at the next");
  DoorWriteLn("|0Emaintenance run. Try again afterward.|07");
}

// Somebody may have won the round since this caller logged in.
bool RefuseWhenRoundOver(TYearVisit& V) {
  if (RoundOverFlagExists()) V.RoundOver = true;
  if (!V.RoundOver) return false;
  ShowRoundOver();
  return true;
}

// A limit of 0 or less means no limit.
bool RefuseWhenTurnsUsed(const TYearVisit& V) {
  const TVarkandStats& s = V.P.Stats;
  if (s.MaxTurnsPerPlay > 0 && V.PlayCallCount >= s.MaxTurnsPerPlay) {
    DoorWriteLn();
    DoorWriteLn("|0DYou have reached your maximum of |0F" + std::to_string(s.MaxTurnsPerPlay) +
                "|0D turns per call.|07");
    DoorWriteLn("|07Please log off and call back to continue.|07");
    return true;
  }
  if (s.MaxTurnsPerDay > 0 && s.TurnsToday >= s.MaxTurnsPerDay) {
    DoorWriteLn();
    DoorWriteLn("|0CYou have reached your maximum of |0F" + std::to_string(s.MaxTurnsPerDay) +
                "|0C turns per day.|07");
    DoorWriteLn("|07Try again tomorrow!|07");
    return true;
  }
  return false;
}

// Large realms have less reliable weather; the same weather twice running
// gets one more draw, which may also give the poorest value.
int32_t DrawWeather(TYearVisit& V) {
  int32_t weatherMax = 10;
  if (V.P.Stats.Acres > 100000) {
    weatherMax = 5;
  } else if (V.P.Stats.Acres > 10000) {
    weatherMax = 8;
  }
  int32_t roll = static_cast<int32_t>(Random(weatherMax - 2) + 3);
  if (roll == V.LastWeather) roll = static_cast<int32_t>(Random(weatherMax - 1) + 2);
  V.LastWeather = roll;
  return roll;
}

int64_t DeathThreshold() {
  return TokenToInt64(Session.Config().Death, 220);
}

// True when the ruler died of old age; the realm then starts anew and is saved.
bool DiesOfOldAge(TYearVisit& V) {
  if (V.P.Stats.YearsPlayed < DeathThreshold()) return false;
  if (Random(9) + 1 <= 5) return false;
  DoorWriteLn();
  DoorWriteLn("|0C                     ** Your Varkand has fallen! **|07");
  DoorWriteLn("|03      After " + std::to_string(V.P.Stats.YearsPlayed) +
              " years of rule, you died of old age.|07");
  DoorWriteLn();
  FoundRealm(V.P, V.CallerName);
  V.Rebuilt = true;
  if (V.Save()) PressAnyKey();
  return true;
}

TGameDirs DirsOf(const TYearVisit& V) {
  TGameDirs dirs = Session.GameDirs();
  dirs.Players = V.PlayersDir;
  return dirs;
}

// Runs AStep on the caller's record and takes back what it saved: combat
// saves the caller's record together with the other ruler's at once.
template <typename TStep>
void WithRecord(TYearVisit& V, TStep AStep) {
  TPlayerRecord record{V.P, V.Base, V.Rebuilt};
  AStep(record);
  V.P = record.P;
  V.Base = record.Base;
  V.Rebuilt = record.Rebuilt;
}

// The army may fight when it is big enough and not starved past a quarter.
bool ArmyCanFight(const TVarkandPlayer& P, const TYearState& Y) {
  const TVarkandStats& s = P.Stats;
  return s.Soldiers >= Session.Config().ActiveArmy && Y.ArmyStarved <= s.Soldiers / 4;
}

bool FightsUsedUp(const TYearVisit& V) {
  const TVarkandStats& s = V.P.Stats;
  return s.FightsToday >= s.FightsPerDay || V.FightsCallCount >= s.FightsPerPlay;
}

void OfferAttack(TYearVisit& V, TYearState& Y) {
  if (IsArmyCursed(V.P)) {
    DoorWriteLn();
    DoorWriteLn("|0CDue to the " + CurseName(TCurseKind::Army) +
                ", your army will not fight this year.|07");
    DecayCurse(V.P, CurseMsgWriter);
    DoorWriteLn();
    PressAnyKey();
    return;
  }
  if (!ArmyCanFight(V.P, Y) || FightsUsedUp(V)) return;
  DoorWriteLn();
  if (!Confirm("|02Do you wish to attack another varkand?", false)) return;
  bool fought = false;
  WithRecord(V, [&](TPlayerRecord& R) { fought = DoBattleMenu(R, DirsOf(V), Y.ArmyStarved); });
  if (fought) {
    ++V.FightsCallCount;
    AddTo(V.P.Stats.FightsToday, 1);
    Y.CombatHappened = true;
  }
  DoorWriteLn();
  PressAnyKey();
}

void NoticeFightsUsed(const TYearVisit& V, const TYearState& Y) {
  if (!ArmyCanFight(V.P, Y) || !FightsUsedUp(V)) return;
  const TVarkandStats& s = V.P.Stats;
  DoorWriteLn();
  if (V.FightsCallCount >= s.FightsPerPlay) {
    DoorWriteLn("|0E(You've used your |0F" + std::to_string(s.FightsPerPlay) +
                "|0E fights this session.)|07");
  } else {
    DoorWriteLn("|0E(You've used your |0F" + std::to_string(s.FightsPerDay) +
                "|0E fights for today.)|07");
  }
  DoorWriteLn();
  PressAnyKey();
}

// Plays the year from its event to the rank check; true when the caller has
// won the round with it.
bool RunPhases(TYearVisit& V, TYearState& Y) {
  TVarkandPlayer& P = V.P;
  if (EventCount() > 0) TriggerRandomEvent(P, V.RecentEvents);
  DoLandPhase(P);
  DoGrainPhase(P);
  if (RunHarvest(P, Y)) {
    DoFeedPeople(P, Y);
    DoFeedArmy(P, Y);
  }
  DoPopulation(P, Y);
  WithRecord(V, [&](TPlayerRecord& R) { DoInvestmentPhase(R, DirsOf(V)); });
  OfferAttack(V, Y);
  NoticeFightsUsed(V, Y);
  DoProfitLoss(P, Y.Weather, Y.CombatHappened);
  return CheckRankAndWin(P, V.RoundOver);
}

}  // namespace

TYearState DoNewYear(TYearVisit V) {
  TYearState year;
  if (RefuseWhenRoundOver(V)) return year;
  const bool isSysop = V.P.Stats.MaintLevel >= 2;
  if (!isSysop && RefuseWhenTurnsUsed(V)) return year;

  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn("|0E                     It is a NEW Year!|07");
  DoorWriteLn();
  AddTo(V.P.Stats.YearsPlayed, 1);
  AddTo(V.P.Stats.TurnsToday, 1);
  ++V.PlayCallCount;
  // Saved at once: hanging up on a year's weather or event does not give it back.
  if (!V.Save()) return year;

  year.Weather = DrawWeather(V);
  DoorWriteLn(std::string("|0A") + kWeatherTexts[year.Weather - 2] + "|07");
  DoorWriteLn();

  if (DiesOfOldAge(V)) return year;

  const bool won = RunPhases(V, year);
  if (!V.Save()) return year;

  // Crowned, but the round was won by another caller during this year.
  if (V.RoundOver && !won) ShowRoundOver();
  DoorWriteLn();
  PressAnyKey();
  if (won) {
    ShowWonBanner();
    PressAnyKey();
    V.Quitting = true;
  }
  return year;
}
