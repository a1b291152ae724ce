#include "league/applied_set.h"

#include <vector>

#include "league/packet_id.h"

bool TAppliedSet::Contains(int64_t ASeq) const {
  return (ASeq >= 1 && ASeq <= FContiguous) || FAbove.count(ASeq) > 0;
}

bool TAppliedSet::CanAdd(int64_t ASeq) const {
  if (ASeq < 1 || ASeq > kMaxSequence) return false;
  return Contains(ASeq) || ASeq == FContiguous + 1 || FAbove.size() < kMaxAppliedAbove;
}

bool TAppliedSet::Add(int64_t ASeq) {
  if (!CanAdd(ASeq)) return false;
  if (Contains(ASeq)) return true;
  if (ASeq != FContiguous + 1) {
    FAbove.insert(ASeq);
    return true;
  }
  FContiguous = ASeq;
  while (!FAbove.empty() && *FAbove.begin() == FContiguous + 1) {
    FContiguous = *FAbove.begin();
    FAbove.erase(FAbove.begin());
  }
  return true;
}

std::string TAppliedSet::Text() const {
  std::string text = std::to_string(FContiguous);
  for (int64_t seq : FAbove) text += " " + std::to_string(seq);
  return text;
}

namespace {

// The words of a text split at single spaces; an empty word (two spaces, a
// space at either end) is kept, so the strict reader refuses it.
std::vector<std::string> SpaceSeparated(const std::string& AText) {
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    const size_t space = AText.find(' ', start);
    words.push_back(AText.substr(start, space - start));
    if (space == std::string::npos) return words;
    start = space + 1;
  }
}

}  // namespace

std::optional<TAppliedSet> ParseAppliedSet(const std::string& AText) {
  const std::vector<std::string> words = SpaceSeparated(AText);
  if (words.size() > kMaxAppliedAbove + 1) return std::nullopt;
  const auto contiguous = ParsePlainNumber(words[0], 0, kMaxSequence);
  if (!contiguous) return std::nullopt;
  TAppliedSet set;
  set.FContiguous = *contiguous;
  // The first number above leaves a gap; each next one is higher.
  int64_t lowest = *contiguous + 2;
  for (size_t i = 1; i < words.size(); ++i) {
    const auto seq = ParsePlainNumber(words[i], lowest, kMaxSequence);
    if (!seq) return std::nullopt;
    set.FAbove.insert(set.FAbove.end(), *seq);
    lowest = *seq + 1;
  }
  return set;
}
