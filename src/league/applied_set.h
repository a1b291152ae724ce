// The packets of one stream (origin, install id, destination) a board has
// applied: the highest number up to which every packet was applied, plus the
// few applied above it while a gap waits to be filled. Its text form is what
// an acknowledgement carries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

// How many numbers above the contiguous part a set keeps. A packet that
// would need one more waits (it is not applied) until the gap fills.
inline constexpr size_t kMaxAppliedAbove = 1000;

class TAppliedSet {
 public:
  bool Contains(int64_t ASeq) const;
  // Whether ASeq can be recorded now: it is applied already, fills the gap,
  // or there is room above.
  bool CanAdd(int64_t ASeq) const;
  // Records ASeq as applied; the numbers above fold into the contiguous part
  // as the gap fills. False (and nothing changes) when CanAdd is false or
  // ASeq is no sequence number.
  bool Add(int64_t ASeq);

  int64_t Contiguous() const { return FContiguous; }
  const std::set<int64_t>& Above() const { return FAbove; }

  // "<contiguous>" then " <number>" for each applied number above, rising:
  // "41 43 47". Nothing applied is "0".
  std::string Text() const;

  friend bool operator==(const TAppliedSet&, const TAppliedSet&) = default;
  friend std::optional<TAppliedSet> ParseAppliedSet(const std::string& AText);

 private:
  int64_t FContiguous = 0;
  std::set<int64_t> FAbove;
};

// The strict reading of Text(): the numbers above rising, each more than one
// above the contiguous part, at most kMaxAppliedAbove of them, every number
// written as Text() writes it. Anything else is nothing.
std::optional<TAppliedSet> ParseAppliedSet(const std::string& AText);
