#include "year/year.h"

#include <cstdint>
#include <string>

#include "combat/battle.h"
#include "combat/curse.h"
#include "doorkit/door.h"
#include "game/dialog.h"
#include "game/state.h"
#include "platform/random.h"
#include "player.h"
#include "session.h"
#include "year/events.h"
#include "year/harvest.h"
#include "year/invest.h"
#include "year/profit.h"
#include "year/rank.h"
#include "year/trading.h"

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

void PressAnyKey() {
  Session.PressAnyKey();
}

void ShowRoundOver() {
  DoorWriteLn();
  DoorWriteLn("|0EThis round of Varkand is over. The game will reset at the next");
  DoorWriteLn("|0Emaintenance run. Try again afterward.|07");
}

// Somebody may have won the round since this caller logged in.
bool RefuseWhenRoundOver() {
  if (RoundOverFlagExists()) G.RoundOver = true;
  if (!G.RoundOver) return false;
  ShowRoundOver();
  return true;
}

// A limit of 0 or less means no limit.
bool RefuseWhenTurnsUsed() {
  const TVarkandStats& s = G.P.Stats;
  if (s.MaxTurnsPerPlay > 0 && G.PlayCallCount >= s.MaxTurnsPerPlay) {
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
int32_t DrawWeather() {
  int32_t weatherMax = 10;
  if (G.P.Stats.Acres > 100000) {
    weatherMax = 5;
  } else if (G.P.Stats.Acres > 10000) {
    weatherMax = 8;
  }
  int32_t roll = static_cast<int32_t>(Random(weatherMax - 2) + 3);
  if (roll == G.LastWeather) roll = static_cast<int32_t>(Random(weatherMax - 1) + 2);
  G.LastWeather = roll;
  return roll;
}

int64_t DeathThreshold() {
  return TokenToInt64(Session.Config().Death, 220);
}

// True when the ruler died of old age; the realm then starts anew and is saved.
bool DiesOfOldAge() {
  if (G.P.Stats.YearsPlayed < DeathThreshold()) return false;
  if (Random(9) + 1 <= 5) return false;
  DoorWriteLn();
  DoorWriteLn("|0C                     ** Your Varkand has fallen! **|07");
  DoorWriteLn("|03      After " + std::to_string(G.P.Stats.YearsPlayed) +
              " years of rule, you died of old age.|07");
  DoorWriteLn();
  InitNewPlayer(G.P);
  G.P.Name = DoorDropInfo.Alias;
  G.P.FirstPlay = TodayMmmDd();
  SavePlayerNow();
  PressAnyKey();
  return true;
}

// The army may fight when it is big enough and not starved past a quarter.
bool ArmyCanFight() {
  const TVarkandStats& s = G.P.Stats;
  return s.Soldiers >= Session.Config().ActiveArmy && G.ArmyStarved <= s.Soldiers / 4;
}

bool FightsUsedUp() {
  const TVarkandStats& s = G.P.Stats;
  return s.FightsToday >= s.FightsPerDay || G.FightsCallCount >= s.FightsPerPlay;
}

void OfferAttack() {
  if (IsArmyCursed(G.P)) {
    DoorWriteLn();
    DoorWriteLn("|0CDue to the " + Session.Config().Curse[3] +
                ", your army will not fight this year.|07");
    DecayCurse(G.P, CurseMsgWriter);
    DoorWriteLn();
    PressAnyKey();
    return;
  }
  if (!ArmyCanFight() || FightsUsedUp()) return;
  DoorWriteLn();
  if (!Confirm("|02Do you wish to attack another varkand?", false)) return;
  if (DoBattleMenu(G.P, G.PlayersDir, DataDir(), G.ArmyStarved)) {
    ++G.FightsCallCount;
    ++G.P.Stats.FightsToday;
    G.CombatHappened = true;
  }
  DoorWriteLn();
  PressAnyKey();
}

void NoticeFightsUsed() {
  if (!ArmyCanFight() || !FightsUsedUp()) return;
  const TVarkandStats& s = G.P.Stats;
  DoorWriteLn();
  if (G.FightsCallCount >= s.FightsPerPlay) {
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
bool RunPhases(int32_t AWeather) {
  if (EventCount() > 0) TriggerRandomEvent(G.P);
  G.CurrentWeather = AWeather;
  G.PeopleStarved = 0;
  G.ArmyStarved = 0;
  G.CombatHappened = false;
  DoLandPhase();
  DoGrainPhase();
  if (RunHarvest()) {
    DoFeedPeople();
    DoFeedArmy();
  }
  DoPopulation();
  DoInvestmentPhase(G.P);
  OfferAttack();
  NoticeFightsUsed();
  DoProfitLoss(G.P, G.CurrentWeather, G.CombatHappened);
  return CheckRankAndWin();
}

}  // namespace

void DoNewYear() {
  if (RefuseWhenRoundOver()) return;
  const bool isSysop = G.P.Stats.MaintLevel >= 2;
  if (!isSysop && RefuseWhenTurnsUsed()) return;

  DoorClrScr();
  DoorWriteLn();
  DoorWriteLn("|0E                     It is a NEW Year!|07");
  DoorWriteLn();
  ++G.P.Stats.YearsPlayed;
  ++G.P.Stats.TurnsToday;
  ++G.PlayCallCount;
  // Saved at once: hanging up on a year's weather or event does not give it back.
  SavePlayerNow();

  const int32_t weather = DrawWeather();
  DoorWriteLn(std::string("|0A") + kWeatherTexts[weather - 2] + "|07");
  DoorWriteLn();

  if (DiesOfOldAge()) return;

  const bool won = RunPhases(weather);
  SavePlayerNow();

  // Crowned, but the round was won by another caller during this year.
  if (G.RoundOver && !won) ShowRoundOver();
  DoorWriteLn();
  PressAnyKey();
  if (won) {
    ShowWonBanner();
    PressAnyKey();
    G.Quitting = true;
  }
}

void CurseMsgWriter(const std::string& S) {
  DoorWriteLn();
  DoorWriteLn(S);
}
