// Who sent a league packet to whom, and which of that sender's packets it
// is: the board numbers, the sender's install id and the sequence number,
// with the strict readings of their text forms that the packet's header and
// its file name share.
#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/random.h"

inline constexpr int32_t kMinBoard = 1;
inline constexpr int32_t kMaxBoard = 999;
// A sequence number fits the ten digits of a packet's file name.
inline constexpr int64_t kMaxSequence = 9999999999;

// Made once when a board joins a league (or is installed anew), so a board
// restored from nothing starts a new sequence instead of repeating numbers
// its partners have applied already. Written as 16 lower-case hex digits.
struct TInstallId {
  uint64_t Value = 0;
  friend auto operator<=>(const TInstallId&, const TInstallId&) = default;
};

std::string InstallIdText(TInstallId AId);
// Exactly 16 lower-case hex digits.
std::optional<TInstallId> ParseInstallId(const std::string& AText);
// Four draws of Random(65536), the highest 16 bits first.
TInstallId NewInstallId(const TDraw& ADraw);

// A packet's identity: a board applies each at most once.
struct TPacketId {
  int32_t Origin = 0;
  TInstallId Install;
  int32_t Destination = 0;
  int64_t Seq = 0;
  friend auto operator<=>(const TPacketId&, const TPacketId&) = default;
};

// A whole number written as the packet's writer writes it: digits only,
// no sign, no leading zero (but "0" itself), from AMin to AMax. Anything
// else is nothing, so every number that is read writes back the same.
std::optional<int64_t> ParsePlainNumber(const std::string& AText, int64_t AMin, int64_t AMax);
bool IsBoardNumber(int64_t ANumber);
// The value of exactly ADigits lower-case hex digits (at most 16), or nothing.
std::optional<uint64_t> ParseLowerHex(const std::string& AText, size_t ADigits);
