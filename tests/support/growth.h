// How a cost grows with the size of the input, measured in processor time
// (a busy machine does not count).
#pragma once
#include <ctime>
#include <functional>

// Processor seconds that AWork takes.
inline double CpuSeconds(const std::function<void()>& AWork) {
  const std::clock_t start = std::clock();
  AWork();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// True when four times the input costs well under sixteen times as much:
// a linear cost takes about four times as long, a quadratic one sixteen.
// AWork is given the size to work on. The small allowance covers the
// clock's grain on fast runs.
inline bool GrowsLinearly(const std::function<void(size_t)>& AWork, size_t ASmall) {
  const double small = CpuSeconds([&] { AWork(ASmall); });
  const double large = CpuSeconds([&] { AWork(4 * ASmall); });
  return large < 8 * small + 0.05;
}
