// The one source of chance. Every draw of the game goes through Random(n).
#pragma once
#include <cstdint>
#include <functional>
#include <utility>

// A whole number from 0 to n-1. With n of 0 or less: 0, and nothing is drawn.
int64_t Random(int64_t n);

// Seeds the default generator from the clock (done once per run).
void Randomize();

// Replaces the generator; the source is only called with n > 0.
// An empty function puts the default generator back.
using TRandomSource = std::function<int64_t(int64_t n)>;
void SetRandomSource(TRandomSource source);

// The random source a rule takes as a parameter. Random(n) answers as the
// free Random(n) does: with n of 0 or less it is 0 and the source is not
// asked.
class TDraw {
 public:
  explicit TDraw(TRandomSource ASource) : FSource(std::move(ASource)) {}
  int64_t Random(int64_t n) const { return n > 0 ? FSource(n) : 0; }

 private:
  TRandomSource FSource;
};

// The game's one generator, the one behind the free Random(n) (a source set
// with SetRandomSource included).
TDraw GameDraw();
