// The rules of the investment phase that are worked out apart from its
// dialogue.
#pragma once
#include <cstdint>

// The nobles that come with AAmount tenths of palace or shipyards bought by
// a realm of ANobles nobles: up to 5 at a time and never past 10 in all.
int64_t NobleGainFor(int64_t ANobles, int64_t AAmount);
