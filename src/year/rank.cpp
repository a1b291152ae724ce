#include "year/rank.h"

void CheckRankAndWin() {}
void ShowWonBanner() {}
