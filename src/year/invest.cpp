#include "year/invest.h"

void DoInvestmentPhase(TVarkandPlayer&) {}
void ShowInvestMenu(bool) {}
void ShowBriefStatus(const TVarkandPlayer&) {}
int64_t PromptAmount(const std::string&) { return 0; }
void Invest_Soldiers(TVarkandPlayer&) {}
void Invest_Markets(TVarkandPlayer&) {}
void Invest_Mills(TVarkandPlayer&) {}
void Invest_Palace(TVarkandPlayer&) {}
void Invest_Foundries(TVarkandPlayer&) {}
void Invest_Shipyards(TVarkandPlayer&) {}
void InvestMoneyOnly(TVarkandPlayer&, const std::string&, int64_t, int64_t&) {}
void Invest_Nobles(TVarkandPlayer&) {}
void Invest_Diplomats(TVarkandPlayer&) {}
void Invest_Spies(TVarkandPlayer&) {}
