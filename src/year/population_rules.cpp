/*
 * Works out the year's change in people. Natural deaths, immigration and births are drawn from the
 * serfs the year started with, and the starved are set against them. Soldiers lose their starved
 * separately. Each figure becomes a report line. A realm under the sickness curse then loses its
 * toll and has the curse's year counted, before the net change and the new population close the
 * report.
 */
#include "year/population_rules.h"

#include <algorithm>

#include "rules/curse.h"
#include "platform/text.h"
#include "year/rule_util.h"

namespace {

int64_t ClampToZero(int64_t AValue) {
  return std::max<int64_t>(AValue, 0);
}

int64_t ComputeImmigration(const TVarkandStats& s, int64_t APeopleStarved, const TDraw& ADraw) {
  // Base immigration falls by 2 for each tax point; with a rate of 10 it starts at 10.
  int64_t immigration = 30 - 2 * s.TaxRate;
  // Skipped when there are no serfs, which also keeps the division away from zero. Otherwise land
  // per serf, times a draw of 1 to 3, adds to the figure.
  if (s.Serfs > 0) immigration += (RandRange(1, 3, ADraw) * s.Acres) / s.Serfs;
  // Both bonuses apply when nobody starved: 40 becomes 52, then 104. With 1 to 499 starved, the
  // figure is only doubled.
  if (APeopleStarved < 1) immigration = (immigration * 13) / 10;
  if (APeopleStarved < 500) immigration *= 2;
  if (immigration < 1) immigration = 0;
  // Above 300 the figure is redrawn between 300 and itself, so a large inflow is cut back at
  // random.
  if (immigration > 300) immigration = RandRange(300, immigration, ADraw);
  // A realm under 1000 serfs always gets 40 to 75 more, even when the rest came to 0.
  if (s.Serfs < 1000) immigration += RandRange(40, 75, ADraw);
  return immigration;
}

// The sickness curse's toll, and its year counted; the change in people
// shrinks by the toll.
void SicknessYear(const TVarkandPlayer& P, const std::string& AName, TPopulationOutcome& O,
                  int64_t& ANetChange, const TDraw& ADraw) {
  TVarkandStats& s = O.Stats;
  TVarkandPlayer now = P;
  now.Stats = s;
  // The toll is worked out on a copy of P that carries this year's changed figures rather than P's
  // starting ones.
  const int64_t killed = ApplySicknessSpell(now, ADraw);
  if (killed > 0) {
    s.Serfs = ClampToZero(SaturatingSub(s.Serfs, killed));
    ANetChange -= killed;
    O.Shown.push_back(CountLine(killed, "|06 people died from " + AName + ".|07"));
  }
  if (DecayCurseYear(s)) {
    O.Shown.push_back("");
    O.Shown.push_back(CurseLiftedText(AName));
  }
}

}  // namespace

TPopulationOutcome ResolvePopulation(const TVarkandPlayer& P, const TYearState& Y,
                                     const std::string& ASicknessName, const TDraw& ADraw) {
  TPopulationOutcome o;
  o.Stats = P.Stats;
  TVarkandStats& s = o.Stats;
  // Natural deaths are 1% to 3% of the serfs; 2000 serfs with a draw of 2 lose 40.
  const int64_t deathsNatural = (s.Serfs * RandRange(1, 3, ADraw)) / 100;
  const int64_t immigration = ComputeImmigration(s, Y.PeopleStarved, ADraw);
  // Births are 1% to 3% of the serfs plus ten, so even a realm with no serfs gains 10.
  const int64_t births = (RandRange(1, 3, ADraw) * s.Serfs) / 100 + 10;

  o.PeopleStarved = ClampToZero(Y.PeopleStarved);
  int64_t netChange = births + immigration - o.PeopleStarved - deathsNatural;
  s.Serfs = ClampToZero(SaturatingAdd(s.Serfs, netChange));

  const int64_t soldierStarved = ClampToZero(Y.ArmyStarved);
  s.Soldiers = ClampToZero(SaturatingSub(s.Soldiers, soldierStarved));

  if (soldierStarved > 0) {
    o.Shown.push_back(
        CountLine(soldierStarved, "|0D soldier" + Plurals(soldierStarved) + " starved.|07"));
  }
  o.Shown.push_back(CountLine(o.PeopleStarved, "|0D people starved.|07"));
  o.Shown.push_back(CountLine(births, "|0D babies were born.|07"));
  o.Shown.push_back(CountLine(deathsNatural, "|0D people died naturally.|07"));
  o.Shown.push_back(CountLine(immigration, "|0D people immigrated.|07"));

  // Runs after the other report lines, so the sickness toll is shown below them and is already
  // taken off the change reported next.
  if (CurseKindOf(s) == TCurseKind::Sickness) SicknessYear(P, ASicknessName, o, netChange, ADraw);

  // The size of the change, as an unsigned number so that the lowest value has one too.
  const uint64_t magnitude =
      netChange < 0 ? 0 - static_cast<uint64_t>(netChange) : static_cast<uint64_t>(netChange);
  o.Shown.push_back("");
  o.Shown.push_back("|0EYour population " + std::string(netChange < 0 ? "Lost" : "Gained") +
                    " |0F" + std::to_string(magnitude) + "|0E people.|07");
  o.Shown.push_back(FormatNum("|0DYour new population is |0F%d|0D.|07", s.Serfs));
  return o;
}
