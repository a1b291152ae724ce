#include "year/harvest_rules.h"

#include <algorithm>

#include "platform/text.h"
#include "rules/curse.h"
#include "year/rule_util.h"

namespace {

// A realm below this many acres that cannot feed its serfs gets help.
constexpr int64_t kHelpedBelowAcres = 6000;
// A realm above this many acres loses 40 percent of its yield.
constexpr int64_t kHugeRealmAcres = 80000;

int64_t ClampToZero(int64_t AValue) {
  return AValue < 0 ? 0 : AValue;
}

// A realm with no grain revolts: half its mills and markets go, and it
// starves 30 percent of its serfs and half its army.
void Revolt(THarvestOutcome& O) {
  TVarkandStats& s = O.Stats;
  O.Shown.push_back("");
  O.Shown.push_back("|0CYou don't have enough grain to feed your serfs and army!|07");
  O.Shown.push_back("|0CYour starving varkand revolts!|07");
  O.Shown.push_back("|0CHalf of your Mills and Markets have been destroyed!|07");
  s.Mills /= 2;
  s.Markets /= 2;
  O.Revolted = true;
  O.PeopleStarved = (s.Serfs * 3) / 10;
  O.ArmyStarved = s.Soldiers / 2;
}

// The harvest curse sets the yield to what the realm eats and loses a year.
void HarvestCurseYear(const TVarkandPlayer& P, const TVarkandConfig& C, const std::string& AName,
                      THarvestOutcome& O) {
  TVarkandPlayer hexed = P;
  hexed.Stats = O.Stats;
  ApplyHarvestHex(C, O.Yield, hexed);
  O.Shown.push_back("");
  O.Shown.push_back("|0CThe harvest is low due to the " + AName + ".|07");
  if (DecayCurseYear(O.Stats)) {
    O.Shown.push_back("");
    O.Shown.push_back(CurseLiftedText(AName));
  }
}

}  // namespace

int64_t ComputeHarvest(const TVarkandStats& S, const TVarkandConfig& C, int32_t AWeather,
                       const TDraw& ADraw) {
  const int64_t baseYield = S.Acres * C.HarvPerAcre;
  int64_t millBonus = std::min<int64_t>(S.Mills, C.HarvMaxMills) *
                      std::min<int64_t>(S.Acres, C.HarvMaxAcresForMill);
  millBonus = (millBonus * C.HarvMillFactor) / 100;
  const int64_t serfBonus = std::min<int64_t>(S.Serfs, C.HarvMaxSerfs) * AWeather;
  int64_t yield = baseYield + millBonus + serfBonus;
  const int64_t serfFeedNeed = S.Serfs * C.SFeed;
  if (S.Acres < kHelpedBelowAcres && yield < serfFeedNeed) yield += RandRange(100, 800, ADraw);
  if (S.Acres > kHugeRealmAcres) yield = (yield * 6) / 10;
  return ClampToZero(yield);
}

THarvestOutcome ResolveHarvest(const TVarkandPlayer& P, const TVarkandConfig& C, int32_t AWeather,
                               const std::string& ACurseName, const TDraw& ADraw) {
  THarvestOutcome o;
  o.Stats = P.Stats;
  o.Yield = ComputeHarvest(o.Stats, C, AWeather, ADraw);
  if (CurseKindOf(o.Stats) == TCurseKind::Harvest) HarvestCurseYear(P, C, ACurseName, o);
  AddTo(o.Stats.Bushels, o.Yield);
  o.Shown.push_back("");
  o.Shown.push_back(FormatNum("|0AThis year's harvest was |0F%d|0A bushels.|07", o.Yield));
  o.Shown.push_back(FormatNum("|0DYou now have |0F%d|0D bushels of grain.|07", o.Stats.Bushels));
  if (o.Stats.Bushels < 1) Revolt(o);
  return o;
}

TFeedNeed FeedNeedOf(int64_t ABushels, int64_t AUnits, int32_t AFeedPerUnit) {
  TFeedNeed need;
  need.Required = AUnits * AFeedPerUnit;
  need.Suggested = ABushels < need.Required ? ABushels : need.Required;
  return need;
}

int64_t StarvedBy(const TFeedNeed& ANeed, int64_t AGiven, int32_t AFeedPerUnit) {
  if (AGiven >= ANeed.Required) return 0;
  return DivOrZero(ANeed.Required - AGiven, AFeedPerUnit);
}
