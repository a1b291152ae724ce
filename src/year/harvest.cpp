/*
 * Drives the year's food phases for a player: the harvest, feeding the serfs, feeding the army and
 * the population report. Each phase works out its result through a rules function, writes the
 * figures back onto the player, prints the lines and stores starvation counts in the year state Y.
 */
#include "year/harvest.h"

#include "combat/show_outcome.h"
#include "platform/text.h"
#include "rules/curse.h"
#include "ui/dialog.h"
#include "year/harvest_rules.h"
#include "year/population_rules.h"
#include "year/yearutil.h"

bool RunHarvest(TCall& ACall, TVarkandPlayer& P, TYearState& Y) {
  const THarvestOutcome outcome = ResolveHarvest(
      P, ACall.Config, Y.Weather, CurseName(ACall.Config, TCurseKind::Harvest), ACall.Draw);
  P.Stats = outcome.Stats;
  ShowLines(ACall.Term, outcome.Shown);
  // Without a revolt Y's starvation counts are left untouched; a revolt stores its own and returns
  // false.
  if (!outcome.Revolted) return true;
  Y.PeopleStarved = outcome.PeopleStarved;
  Y.ArmyStarved = outcome.ArmyStarved;
  return false;
}

int64_t DoFeedPhase(TCall& ACall, int64_t& ABushels, int64_t AUnits, int32_t AFeedPerUnit,
                    const std::string& ALabel, const std::string& AVerb) {
  int64_t& bushels = ABushels;
  // The need is fixed once, before anything is given: 100 serfs at 5 bushels each require 500, and
  // with 300 in store the suggestion is 300.
  const TFeedNeed need = FeedNeedOf(bushels, AUnits, AFeedPerUnit);
  int64_t given = 0;
  for (;;) {
    ACall.Term.WriteLn();
    ACall.Term.WriteLn("|0EYour " + ALabel + " " + AVerb + " |0F" + std::to_string(need.Required) +
                       "|0E bushels.|07");
    ACall.Term.WriteLn(FormatNum("|07You now have |0F%d|07 bushels of grain.|07", bushels));
    // A blank or unreadable answer gives the suggestion.
    given = PromptAmount(
        ACall,
        FormatNum("|0DGive them how much |07(|0EReturn|07=|0F%d|07)|0D: |0F", need.Suggested),
        need.Suggested);
    if (bushels < given) {
      ACall.Term.WriteLn(FormatNum("|0CYou only have |0F%d|0C bushels of grain!|07", bushels));
      continue;
    }
    if (given < need.Required) {
      ACall.Term.WriteLn();
      ACall.Term.WriteLn("|0CThat is less than they require.|07");
      // The check above already keeps the answer within an empty store, so nothing more could be
      // given and no confirmation is asked.
      if (bushels <= 0) {
        ACall.Term.WriteLn("|08(No bushels available -- starvation is unavoidable.)|07");
      } else if (!Confirm(ACall.Term, "|0CAre you sure?", false)) {
        continue;
      }
    }
    break;
  }
  // The granary shrinks only once an answer is accepted; in the example, giving 300 leaves 0 and
  // starves (500 - 300) / 5 = 40 serfs.
  TakeFrom(bushels, given);
  return StarvedBy(need, given, AFeedPerUnit);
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
      ResolvePopulation(P, Y, CurseName(ACall.Config, TCurseKind::Sickness), ACall.Draw);
  P.Stats = outcome.Stats;
  Y.PeopleStarved = outcome.PeopleStarved;
  ShowLines(ACall.Term, outcome.Shown);
}
