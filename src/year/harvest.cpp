#include "year/harvest.h"

#include <algorithm>

#include "combat/show_outcome.h"
#include "platform/text.h"
#include "rules/curse.h"
#include "ui/dialog.h"
#include "year/population_rules.h"
#include "year/yearutil.h"

namespace {

void Revolt(TCall& ACall, TVarkandPlayer& P, TYearState& Y) {
  TVarkandStats& s = P.Stats;
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0CYou don't have enough grain to feed your serfs and army!|07");
  ACall.Term.WriteLn("|0CYour starving varkand revolts!|07");
  ACall.Term.WriteLn("|0CHalf of your Mills and Markets have been destroyed!|07");
  s.Mills /= 2;
  s.Markets /= 2;
  Y.PeopleStarved = (s.Serfs * 3) / 10;
  Y.ArmyStarved = s.Soldiers / 2;
}

int64_t ClampToZero(int64_t AValue) {
  return AValue < 0 ? 0 : AValue;
}

}  // namespace

int64_t ComputeHarvest(TCall& ACall, const TVarkandPlayer& P, int32_t AWeather) {
  const TVarkandConfig& c = ACall.Config;
  const TVarkandStats& s = P.Stats;
  int64_t baseYield = s.Acres * c.HarvPerAcre;
  int64_t millBonus = std::min<int64_t>(s.Mills, c.HarvMaxMills) *
                      std::min<int64_t>(s.Acres, c.HarvMaxAcresForMill);
  millBonus = (millBonus * c.HarvMillFactor) / 100;
  int64_t serfBonus = std::min<int64_t>(s.Serfs, c.HarvMaxSerfs) * AWeather;
  int64_t yield = baseYield + millBonus + serfBonus;
  // Small realms that cannot feed their serfs get a little help.
  int64_t serfFeedNeed = s.Serfs * c.SFeed;
  if (s.Acres < 6000 && yield < serfFeedNeed) yield += RandRange(100, 800);
  // Huge realms lose 40 percent.
  if (s.Acres > 80000) yield = (yield * 6) / 10;
  return ClampToZero(yield);
}

bool RunHarvest(TCall& ACall, TVarkandPlayer& P, TYearState& Y) {
  TVarkandStats& s = P.Stats;
  int64_t yield = ComputeHarvest(ACall, P, Y.Weather);
  if (CurseKindOf(s) == TCurseKind::Harvest) {
    ApplyHarvestHex(ACall.Config, yield, P);
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0CThe harvest is low due to the " +
                       CurseName(ACall.Config, TCurseKind::Harvest) + ".|07");
    DecayCurse(ACall.Config, P, CurseMsgWriter(ACall.Term));
  }
  AddTo(s.Bushels, yield);
  ACall.Term.WriteLn();
  ACall.Term.WriteLn(FormatNum("|0AThis year's harvest was |0F%d|0A bushels.|07", yield));
  ACall.Term.WriteLn(FormatNum("|0DYou now have |0F%d|0D bushels of grain.|07", s.Bushels));
  if (s.Bushels < 1) {
    Revolt(ACall, P, Y);
    return false;
  }
  return true;
}

int64_t DoFeedPhase(TCall& ACall, int64_t& ABushels, int64_t AUnits, int32_t AFeedPerUnit,
                    const std::string& ALabel, const std::string& AVerb) {
  int64_t& bushels = ABushels;
  const int64_t required = AUnits * AFeedPerUnit;
  int64_t given = 0;
  for (;;) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0EYour " + ALabel + " " + AVerb + " |0F" + std::to_string(required) +
                       "|0E bushels.|07");
    ACall.Term.WriteLn(FormatNum("|07You now have |0F%d|07 bushels of grain.|07", bushels));
    const int64_t suggested = bushels < required ? bushels : required;
    // A blank or unreadable answer gives the suggestion.
    given = PromptAmount(
        ACall, FormatNum("|0DGive them how much |07(|0EReturn|07=|0F%d|07)|0D: |0F", suggested),
        suggested);
    if (bushels < given) {
      ACall.Term.WriteLn(FormatNum("|0CYou only have |0F%d|0C bushels of grain!|07", bushels));
      continue;
    }
    if (given < required) {
      ACall.Term.WriteLn();
      ACall.Term.WriteLn("|0CThat is less than they require.|07");
      if (bushels <= 0) {
        ACall.Term.WriteLn("|08(No bushels available -- starvation is unavoidable.)|07");
      } else if (!Confirm(ACall.Term, "|0CAre you sure?", false)) {
        continue;
      }
    }
    break;
  }
  TakeFrom(bushels, given);
  // A group that needs no grain per head (a feed of 0) has nobody starving.
  if (given < required) return DivOrZero(required - given, AFeedPerUnit);
  return 0;
}

void DoFeedPeople(TCall& ACall, TVarkandPlayer& P, TYearState& Y) {
  Y.PeopleStarved =
      DoFeedPhase(ACall, P.Stats.Bushels, P.Stats.Serfs, ACall.Config.SFeed, "people", "require");
}

void DoFeedArmy(TCall& ACall, TVarkandPlayer& P, TYearState& Y) {
  Y.ArmyStarved =
      DoFeedPhase(ACall, P.Stats.Bushels, P.Stats.Soldiers, ACall.Config.AFeed, "army", "requires");
}

void DoPopulation(TCall& ACall, TVarkandPlayer& P, TYearState& Y) {
  ACall.Term.WriteLn();
  ACall.Term.WriteLn("|0A     -> |0EPopulation Report|0A <-|07");
  ACall.Term.WriteLn();
  const TPopulationOutcome outcome =
      ResolvePopulation(P, Y, CurseName(ACall.Config, TCurseKind::Sickness), GameDraw());
  P.Stats = outcome.Stats;
  Y.PeopleStarved = outcome.PeopleStarved;
  ShowLines(ACall.Term, outcome.Shown);
}
