// What a year adds to a figure already at the edge of the 64-bit range: the
// saved value stops at the limit instead of wrapping.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/random.h"
#include "rules/record_store.h"
#include "support/records.h"
#include "year/events.h"
#include "year/harvest.h"
#include "year/invest.h"
#include "year/profit.h"
#include "year/trading.h"
#include "year/year_fixture.h"

namespace {

// Most cases start one step inside these limits, so any gain or loss larger than one would pass
// the edge unless the figure is held there.
constexpr int64_t kMax = INT64_MAX;
constexpr int64_t kMin = INT64_MIN;

// One row of the table: the start, the keys and the phase to run, and which figure must come out
// equal to Limit.
struct TFigureCase {
  const char* What;
  // Edits the stats of a fresh realm before its first save, so the edge value travels through the
  // record layer like a real one.
  std::function<void(TVarkandStats&)> Start;
  // Typed before the phase runs, and empty for phases that ask nothing; SavedAfter fails the case
  // if any key is left unread.
  std::string Keys;
  std::function<void(TCall&, TVarkandPlayer&, TYearState&)> Phase;
  // A pointer to the stats member to check, read on the copy that is loaded back after the save.
  int64_t TVarkandStats::*Figure;
  int64_t Limit;
};

class YearFigureLimitsTest : public YearPhaseTest {
 protected:
  // Plays the phase on a new realm's record, every draw 0, saves it through
  // the record layer and returns the figure as saved.
  int64_t SavedAfter(const TFigureCase& ACase) {
    const std::string dir = Path("players/");
    TVarkandPlayer start;
    InitNewPlayer(start);
    start.Name = "Alric";
    ACase.Start(start.Stats);
    // Saving and then loading through TRecordStore makes the phase act on the record as loaded,
    // not on the in-memory start.
    SavePlayer(dir, start);
    const TRecordStore store(dir);
    TPlayerRecord record;
    EXPECT_TRUE(store.Load("Alric", record).Ok());
    // Every draw returns 0, so a phase that rolls takes a fixed path and the result depends only
    // on the figure at the edge.
    SetRandomSource([](int64_t) { return int64_t{0}; });
    Io.Type(ACase.Keys);
    // Year state is rebuilt for each case so that nothing from an earlier phase carries over.
    Y = TYearState{};
    ACase.Phase(Call(), record.P, Y);
    EXPECT_TRUE(Io.Input.empty()) << "keys left unread";
    // The record is saved through the store and read back with ReadRecord, so the value checked is
    // the saved one rather than the one held in memory.
    EXPECT_TRUE(store.Save(record).Ok());
    TVarkandPlayer saved;
    EXPECT_TRUE(ReadRecord(dir, "Alric", saved));
    return saved.Stats.*ACase.Figure;
  }
};

// Wraps RunEvent in the Phase signature so events and other phases share one table; the year state
// is not passed on.
std::function<void(TCall&, TVarkandPlayer&, TYearState&)> Event(TVarkandEvent AEvent) {
  return [AEvent](TCall& ACall, TVarkandPlayer& P, TYearState&) { RunEvent(ACall, P, AEvent); };
}

TEST_F(YearFigureLimitsTest, AFigureAtTheEdgeStopsAtTheLimit) {
  // Example: "serfs bought from the trader" starts at kMax - 1 and types b10 then Return; adding
  // 10 would pass kMax, so the saved serfs must equal kMax. Rows that lose, such as "magic beans
  // in debt", start at kMin + 1 and must stop at kMin.
  const TFigureCase cases[] = {
      {"nobles from the wizard", [](TVarkandStats& s) { s.Nobles = kMax - 1; }, "",
       Event(Event_WizardJoust), &TVarkandStats::Nobles, kMax},
      {"grain from the oxen", [](TVarkandStats& s) { s.Bushels = kMax - 1; }, "",
       Event(Event_WildOxen), &TVarkandStats::Bushels, kMax},
      {"serfs from the rain dance", [](TVarkandStats& s) { s.Serfs = kMax - 1; }, "",
       Event(Event_DanceOfRain), &TVarkandStats::Serfs, kMax},
      {"serfs from the beheaded trader", [](TVarkandStats& s) { s.Serfs = kMax - 1; }, "",
       Event(Event_SlaveTraderBeheaded), &TVarkandStats::Serfs, kMax},
      {"gold from the chest", [](TVarkandStats& s) { s.Money = kMax - 1; }, "",
       Event(Event_TreasureChestGold), &TVarkandStats::Money, kMax},
      {"land from the rotting chest", [](TVarkandStats& s) { s.Acres = kMax - 1; }, "",
       Event(Event_RottingChest), &TVarkandStats::Acres, kMax},
      {"mills from the will", [](TVarkandStats& s) { s.Mills = kMax - 1; }, "",
       Event(Event_EmperorsWill), &TVarkandStats::Mills, kMax},
      {"a wandering diplomat", [](TVarkandStats& s) { s.Diplomats = kMax; }, "",
       Event(Event_WanderingDiplomat), &TVarkandStats::Diplomats, kMax},
      {"magic beans in debt", [](TVarkandStats& s) { s.Money = kMin + 1; }, "",
       Event(Event_MagicBeans), &TVarkandStats::Money, kMin},
      {"serfs bought from the trader", [](TVarkandStats& s) { s.Serfs = kMax - 1; }, "b10\r",
       Event(Event_SlaveTraderVisit), &TVarkandStats::Serfs, kMax},
      {"serfs sold to the trader", [](TVarkandStats& s) { s.Money = kMax - 1; }, "s10\r",
       Event(Event_SlaveTraderVisit), &TVarkandStats::Money, kMax},
      {"land sold", [](TVarkandStats& s) { s.Money = kMax - 1; }, "s10\r",
       [](TCall& ACall, TVarkandPlayer& P, TYearState&) { DoLandPhase(ACall, P); },
       &TVarkandStats::Money, kMax},
      {"land bought", [](TVarkandStats& s) { s.Acres = kMax - 1; }, "b10\r",
       [](TCall& ACall, TVarkandPlayer& P, TYearState&) { DoLandPhase(ACall, P); },
       &TVarkandStats::Acres, kMax},
      {"grain bought", [](TVarkandStats& s) { s.Bushels = kMax - 1; }, "b10\r",
       [](TCall& ACall, TVarkandPlayer& P, TYearState&) { DoGrainPhase(ACall, P); },
       &TVarkandStats::Bushels, kMax},
      {"the harvest", [](TVarkandStats& s) { s.Bushels = kMax - 1; }, "",
       [](TCall& ACall, TVarkandPlayer& P, TYearState& Y) { RunHarvest(ACall, P, Y); },
       &TVarkandStats::Bushels, kMax},
      {"births", [](TVarkandStats& s) { s.Serfs = kMax - 1; }, "",
       [](TCall& ACall, TVarkandPlayer& P, TYearState& Y) { DoPopulation(ACall, P, Y); },
       &TVarkandStats::Serfs, kMax},
      {"spies bought",
       [](TVarkandStats& s) {
         // Ten million dollars pays for the 10 spies typed, so the spy count meets the limit
         // rather than the money running out.
         s.Spies = kMax - 1;
         s.Money = 10000000;
       },
       "10\r", [](TCall& ACall, TVarkandPlayer& P, TYearState&) { Invest_Spies(ACall, P); },
       &TVarkandStats::Spies, kMax},
      {"the year's profit", [](TVarkandStats& s) { s.Money = kMax - 1; }, "",
       [](TCall& ACall, TVarkandPlayer& P, TYearState&) { DoProfitLoss(ACall, P, 5, false); },
       &TVarkandStats::Money, kMax},
      {"the year's loss",
       [](TVarkandStats& s) {
         // Money starts at kMin + 1 with 100,000 soldiers set alongside, and the saved money must
         // stay at kMin rather than wrap to a large positive sum.
         s.Money = kMin + 1;
         s.Soldiers = 100000;
       },
       "", [](TCall& ACall, TVarkandPlayer& P, TYearState&) { DoProfitLoss(ACall, P, 5, false); },
       &TVarkandStats::Money, kMin},
  };
  for (const TFigureCase& c : cases) {
    // SCOPED_TRACE tags any failure with the case name, because all cases run inside one test.
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Limit, SavedAfter(c));
    // The output is read and dropped so that the next case's text does not mix with this one's.
    Output();
  }
}

}  // namespace
