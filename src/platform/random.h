// The one source of chance. Every draw of the game goes through Random(n).
#pragma once
#include <cstdint>
#include <functional>

// A whole number from 0 to n-1. With n of 0 or less: 0, and nothing is drawn.
int64_t Random(int64_t n);

// Seeds the default generator from the clock (done once per run).
void Randomize();

// Replaces the generator; the source is only called with n > 0.
// An empty function puts the default generator back.
using TRandomSource = std::function<int64_t(int64_t n)>;
void SetRandomSource(TRandomSource source);
