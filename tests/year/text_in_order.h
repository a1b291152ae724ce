// Checks that texts appear in a captured output in a given order, whatever
// else (the line editor's field drawing, for one) lies between them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

inline ::testing::AssertionResult TextInOrder(const std::string& AOutput,
                                              const std::vector<std::string>& AParts) {
  size_t from = 0;
  for (size_t i = 0; i < AParts.size(); ++i) {
    size_t at = AOutput.find(AParts[i], from);
    if (at == std::string::npos) {
      return ::testing::AssertionFailure()
             << "part #" << i + 1 << " not found in order: \"" << AParts[i] << "\"\nafter: \""
             << AOutput.substr(from) << "\"";
    }
    from = at + AParts[i].size();
  }
  return ::testing::AssertionSuccess();
}
