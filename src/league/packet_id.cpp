/*
 * Gives the text forms of install ids and packet numbers, each read strictly so that what is read
 * writes back unchanged, and draws a new install id.
 */
#include "league/packet_id.h"

#include "platform/text.h"

std::string InstallIdText(TInstallId AId) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills the text from the last digit, taking four bits at a time: a Value of 42 gives
  // "000000000000002a".
  for (int i = 15; i >= 0; --i) {
    text[static_cast<size_t>(i)] = kDigits[AId.Value & 15];
    AId.Value >>= 4;
  }
  return text;
}

std::optional<TInstallId> ParseInstallId(const std::string& AText) {
  const auto value = ParseLowerHex(AText, 16);
  if (!value) return std::nullopt;
  return TInstallId{*value};
}

TInstallId NewInstallId(const TDraw& ADraw) {
  TInstallId id;
  for (int part = 0; part < 4; ++part) {
    // Each draw moves the earlier ones up 16 bits, so the first draw ends in the highest bits.
    id.Value = (id.Value << 16) | static_cast<uint64_t>(ADraw.Random(65536));
  }
  return id;
}

std::optional<int64_t> ParsePlainNumber(const std::string& AText, int64_t AMin, int64_t AMax) {
  // At most eighteen digits keep the value below the int64_t limit. "007" gives nothing, while "0"
  // gives 0.
  if (AText.empty() || AText.size() > 18) return std::nullopt;
  if (AText.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  if (AText.size() > 1 && AText[0] == '0') return std::nullopt;
  int64_t value = 0;
  for (char c : AText) value = value * 10 + (c - '0');
  if (value < AMin || value > AMax) return std::nullopt;
  return value;
}

bool IsBoardNumber(int64_t ANumber) {
  return ANumber >= kMinBoard && ANumber <= kMaxBoard;
}

std::optional<uint64_t> ParseLowerHex(const std::string& AText, size_t ADigits) {
  if (AText.size() != ADigits || ADigits > 16) return std::nullopt;
  uint64_t value = 0;
  for (char c : AText) {
    const int digit = HexDigitValue(c);
    // The letters A to F are refused, so only lower-case hex digits are read.
    if (digit < 0 || (c >= 'A' && c <= 'F')) return std::nullopt;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return value;
}
