// Looking for a text in what a test read back.
#pragma once
#include <cstddef>
#include <string>

inline bool Contains(const std::string& AHaystack, const std::string& ANeedle) {
  return AHaystack.find(ANeedle) != std::string::npos;
}

inline size_t CountOf(const std::string& AHaystack, const std::string& ANeedle) {
  size_t count = 0;
  for (size_t p = AHaystack.find(ANeedle); p != std::string::npos;
       p = AHaystack.find(ANeedle, p + 1)) {
    ++count;
  }
  return count;
}
