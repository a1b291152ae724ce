/*
 * Caps the nobles a purchase brings at five per purchase and at the room left below ten; for
 * example, 8 nobles buying 5 gain only 2.
 */
#include "year/invest_rules.h"

namespace {

constexpr int64_t kNoblesAtOnce = 5;
constexpr int64_t kNoblesInAll = 10;

}  // namespace

int64_t NobleGainFor(int64_t ANobles, int64_t AAmount) {
  if (ANobles >= kNoblesInAll) return 0;
  int64_t gain = AAmount < kNoblesAtOnce ? AAmount : kNoblesAtOnce;
  if (gain > kNoblesInAll - ANobles) gain = kNoblesInAll - ANobles;
  return gain > 0 ? gain : 0;
}
