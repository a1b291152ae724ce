/*
 * Draws go to a source set with SetRandomSource when there is one. Otherwise they go to one 64-bit
 * Mersenne Twister, which starts from a fixed seed until Randomize reseeds it from both clocks.
 */
#include "platform/random.h"

#include <chrono>
#include <random>

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(5489u);
  return generator;
}

TRandomSource& Source() {
  static TRandomSource source;
  return source;
}

}  // namespace

void Randomize() {
  auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
  Generator().seed(static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(steady) << 17));
}

int64_t Random(int64_t n) {
  if (n <= 0) return 0;
  if (Source()) return Source()(n);
  std::uniform_int_distribution<int64_t> pick(0, n - 1);
  return pick(Generator());
}

void SetRandomSource(TRandomSource source) {
  Source() = std::move(source);
}

TDraw GameDraw() {
  // Calls the free Random on each draw, so a source set later applies here too.
  return TDraw([](int64_t n) { return Random(n); });
}
