#include "year/year.h"

#include <cstdint>
#include <string>

#include "combat/battle.h"
#include "combat/show_outcome.h"
#include "platform/text.h"
#include "rules/curse.h"
#include "rules/player.h"
#include "rules/realm.h"
#include "rules/record_store.h"
#include "ui/dialog.h"
#include "ui/screen_files.h"
#include "year/events.h"
#include "year/harvest.h"
#include "year/invest.h"
#include "year/profit.h"
#include "year/rank.h"
#include "year/trading.h"
#include "year/year_rules.h"
#include "year/yearutil.h"

namespace {

void ShowRoundOver(TCall& ACall) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0EThis round of Varkand is over. The game will reset at the next");
  ACall.Term.WriteLn("|0Emaintenance run. Try again afterward.|07");
}

// Somebody may have won the round since this caller logged in.
bool RefuseWhenRoundOver(TCall& ACall, TYearVisit& V) {
  if (RoundOverFlagExists(ACall.Dirs.Data)) V.RoundOver = true;
  if (!V.RoundOver) return false;
  ShowRoundOver(ACall);
  return true;
}

// A limit of 0 or less means no limit.
bool RefuseWhenTurnsUsed(TCall& ACall, const TYearVisit& V) {
  const TVarkandStats& s = V.P.Stats;
  if (s.MaxTurnsPerPlay > 0 && V.PlayCallCount >= s.MaxTurnsPerPlay) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0DYou have reached your maximum of |0F" +
                       std::to_string(s.MaxTurnsPerPlay) + "|0D turns per call.|07");
    ACall.Term.WriteLn("|07Please log off and call back to continue.|07");
    return true;
  }
  if (s.MaxTurnsPerDay > 0 && s.TurnsToday >= s.MaxTurnsPerDay) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0CYou have reached your maximum of |0F" +
                       std::to_string(s.MaxTurnsPerDay) + "|0C turns per day.|07");
    ACall.Term.WriteLn("|07Try again tomorrow!|07");
    return true;
  }
  return false;
}

// The year's weather, shown and kept for the next year of the visit.
int32_t WeatherOfTheYear(TCall& ACall, TYearVisit& V) {
  const TWeatherOutcome outcome = DrawWeather(V.P.Stats.Acres, V.LastWeather, ACall.Draw);
  V.LastWeather = outcome.Weather;
  ShowLines(ACall.Term, outcome.Shown);
  return outcome.Weather;
}

// True when the ruler died of old age; the realm then starts anew and is saved.
bool DiesOfOldAge(TCall& ACall, TYearVisit& V) {
  const TOldAgeOutcome outcome = ResolveOldAge(V.P.Stats.YearsPlayed, ACall.Config, ACall.Draw);
  if (!outcome.Died) return false;
  ShowLines(ACall.Term, outcome.Shown);
  FoundRealm(V.P, V.CallerName);
  V.Rebuilt = true;
  if (V.Save()) PressAnyKey(ACall.Term);
  return true;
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
bool ArmyCanFight(TCall& ACall, const TVarkandPlayer& P, const TYearState& Y) {
  const TVarkandStats& s = P.Stats;
  return s.Soldiers >= ACall.Config.ActiveArmy && Y.ArmyStarved <= s.Soldiers / 4;
}

bool FightsUsedUp(const TYearVisit& V) {
  const TVarkandStats& s = V.P.Stats;
  return s.FightsToday >= s.FightsPerDay || V.FightsCallCount >= s.FightsPerPlay;
}

void OfferAttack(TCall& ACall, TYearVisit& V, TYearState& Y) {
  if (IsArmyCursed(V.P)) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0CDue to the " + CurseName(ACall.Config, TCurseKind::Army) +
                       ", your army will not fight this year.|07");
    DecayCurse(ACall.Config, V.P, CurseMsgWriter(ACall.Term));
    ACall.Term.WriteLn();
    PressAnyKey(ACall.Term);
    return;
  }
  if (!ArmyCanFight(ACall, V.P, Y) || FightsUsedUp(V)) return;
  ACall.Term.WriteLn();
  if (!Confirm(ACall.Term, "|02Do you wish to attack another varkand?", false)) return;
  bool fought = false;
  WithRecord(V, [&](TPlayerRecord& R) { fought = DoBattleMenu(ACall, R, Y.ArmyStarved); });
  if (fought) {
    ++V.FightsCallCount;
    AddTo(V.P.Stats.FightsToday, 1);
    Y.CombatHappened = true;
  }
  ACall.Term.WriteLn();
  PressAnyKey(ACall.Term);
}

void NoticeFightsUsed(TCall& ACall, const TYearVisit& V, const TYearState& Y) {
  if (!ArmyCanFight(ACall, V.P, Y) || !FightsUsedUp(V)) return;
  const TVarkandStats& s = V.P.Stats;
  ACall.Term.WriteLn();
  if (V.FightsCallCount >= s.FightsPerPlay) {
    ACall.Term.WriteLn("|0E(You've used your |0F" + std::to_string(s.FightsPerPlay) +
                       "|0E fights this session.)|07");
  } else {
    ACall.Term.WriteLn("|0E(You've used your |0F" + std::to_string(s.FightsPerDay) +
                       "|0E fights for today.)|07");
  }
  ACall.Term.WriteLn();
  PressAnyKey(ACall.Term);
}

// Plays the year from its event to the rank check; true when the caller has
// won the round with it.
bool RunPhases(TCall& ACall, TYearVisit& V, TYearState& Y) {
  TVarkandPlayer& P = V.P;
  if (EventCount() > 0) TriggerRandomEvent(ACall, P, V.RecentEvents);
  DoLandPhase(ACall, P);
  DoGrainPhase(ACall, P);
  if (RunHarvest(ACall, P, Y)) {
    DoFeedPeople(ACall, P, Y);
    DoFeedArmy(ACall, P, Y);
  }
  DoPopulation(ACall, P, Y);
  WithRecord(V, [&](TPlayerRecord& R) { DoInvestmentPhase(ACall, R); });
  OfferAttack(ACall, V, Y);
  NoticeFightsUsed(ACall, V, Y);
  DoProfitLoss(ACall, P, Y.Weather, Y.CombatHappened);
  return CheckRankAndWin(ACall, P, V.RoundOver);
}

}  // namespace

TYearState DoNewYear(TCall& ACall, TYearVisit V) {
  TYearState year;
  if (RefuseWhenRoundOver(ACall, V)) return year;
  const bool isSysop = V.P.Stats.MaintLevel >= 2;
  if (!isSysop && RefuseWhenTurnsUsed(ACall, V)) return year;

  ACall.Term.ClrScr();
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0E                     It is a NEW Year!|07");
  ACall.Term.WriteLn();
  AddTo(V.P.Stats.YearsPlayed, 1);
  AddTo(V.P.Stats.TurnsToday, 1);
  ++V.PlayCallCount;
  // Saved at once: hanging up on a year's weather or event does not give it back.
  if (!V.Save()) return year;

  year.Weather = WeatherOfTheYear(ACall, V);

  if (DiesOfOldAge(ACall, V)) return year;

  const bool won = RunPhases(ACall, V, year);
  if (!V.Save()) return year;

  // Crowned, but the round was won by another caller during this year.
  if (V.RoundOver && !won) ShowRoundOver(ACall);
  ACall.Term.WriteLn();
  PressAnyKey(ACall.Term);
  if (won) {
    ShowWonBanner(ACall);
    PressAnyKey(ACall.Term);
    V.Quitting = true;
  }
  return year;
}
