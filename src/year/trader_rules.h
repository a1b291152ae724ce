// The rules of the slave trader's serf market: his prices, drawn when he
// comes, and what each answer of the caller trades.
#pragma once
#include <cstdint>
#include <string>

#include "combat/action_rules.h"  // TShownLines
#include "platform/random.h"
#include "rules/player.h"

// What the slave trader asks and pays per serf this visit.
struct TTraderPrices {
  int64_t Sell = 0;  // what he charges
  int64_t Buy = 0;   // what he pays
};
TTraderPrices DrawTraderPrices(int64_t ASerfs, const TDraw& ADraw);

// One answer to the trader: the figures after it, what he says, and whether
// a trade was made (else the market asks again).
struct TSerfTrade {
  TVarkandStats Stats;
  TShownLines Shown;
  bool Made = false;

  explicit TSerfTrade(const TVarkandStats& AStats) : Stats(AStats) {}
  void Show(const std::string& AText) { Shown.push_back(AText); }
};
// Buying AAmount serfs at APrice each (at most 500, and only what the money pays for).
TSerfTrade BuySerfs(const TVarkandStats& AStats, int64_t APrice, int64_t AAmount);
// Selling AAmount serfs at APrice each (at most 500, and only serfs the realm has).
TSerfTrade SellSerfs(const TVarkandStats& AStats, int64_t APrice, int64_t AAmount);
