// The values that live for one year only; the year owns them and hands
// them to the phases that read or set them.
#pragma once
#include <cstdint>

struct TYearState {
  int32_t Weather = 0;
  int64_t PeopleStarved = 0;
  int64_t ArmyStarved = 0;
  bool CombatHappened = false;
};
