// Rank, crowning and winning the round.
#pragma once

void CheckRankAndWin();
void ShowWonBanner();
