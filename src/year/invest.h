// The investment phase: soldiers, buildings, palace, nobles, diplomats, spies.
#pragma once
#include <cstdint>
#include <string>

#include "rules/player.h"
#include "rules/record_store.h"
#include "ui/call.h"

// Prices in dollars.
constexpr int64_t kCostSoldier = 15;
constexpr int64_t kCostMarket = 1500;
constexpr int64_t kCostMill = 2500;
constexpr int64_t kCostPalace = 15000;  // one tenth of a palace
constexpr int64_t kCostFoundry = 7500;
constexpr int64_t kCostShipyard = 10000;
constexpr int64_t kCostNoble = 30000;
constexpr int64_t kCostDiplomat = 75000;
constexpr int64_t kCostSpy = 75000;

// ARecord is the caller's record with the base of its last save, which the
// curse key saves together with the victim's; ADirs name the game's files.
void DoInvestmentPhase(TCall& ACall, TPlayerRecord& ARecord);
void ShowInvestMenu(TCall& ACall, bool AClearScreen);
void ShowBriefStatus(TCall& ACall, const TVarkandPlayer& P);
void Invest_Soldiers(TCall& ACall, TVarkandPlayer& P);
void Invest_Markets(TCall& ACall, TVarkandPlayer& P);
void Invest_Mills(TCall& ACall, TVarkandPlayer& P);
void Invest_Palace(TCall& ACall, TVarkandPlayer& P);
void Invest_Foundries(TCall& ACall, TVarkandPlayer& P);
void Invest_Shipyards(TCall& ACall, TVarkandPlayer& P);
void InvestMoneyOnly(TCall& ACall, TVarkandPlayer& P, const std::string& APluralName, int64_t ACost,
                     int64_t& AField);
void Invest_Nobles(TCall& ACall, TVarkandPlayer& P);
void Invest_Diplomats(TCall& ACall, TVarkandPlayer& P);
void Invest_Spies(TCall& ACall, TVarkandPlayer& P);
