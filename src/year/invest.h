// The investment phase: soldiers, buildings, palace, nobles, diplomats, spies.
#pragma once
#include <cstdint>
#include <string>

#include "player.h"

void DoInvestmentPhase(TVarkandPlayer& P);
void ShowInvestMenu(bool AClearScreen);
void ShowBriefStatus(const TVarkandPlayer& P);
int64_t PromptAmount(const std::string& APrompt);
void Invest_Soldiers(TVarkandPlayer& P);
void Invest_Markets(TVarkandPlayer& P);
void Invest_Mills(TVarkandPlayer& P);
void Invest_Palace(TVarkandPlayer& P);
void Invest_Foundries(TVarkandPlayer& P);
void Invest_Shipyards(TVarkandPlayer& P);
void InvestMoneyOnly(TVarkandPlayer& P, const std::string& APluralName, int64_t ACost,
                     int64_t& AField);
void Invest_Nobles(TVarkandPlayer& P);
void Invest_Diplomats(TVarkandPlayer& P);
void Invest_Spies(TVarkandPlayer& P);
