// A league packet's record as one line of text: a kind word (upper-case
// letters) and its fields, each after a TAB. Inside a field a backslash, a
// TAB, a line feed and a carriage return are written "\\", "\t", "\n" and
// "\r"; every other byte but NUL stands as it is. The packet layer gives no
// kind a meaning.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A kind word's longest length.
inline constexpr size_t kMaxRecordKind = 32;

struct TRecord {
  std::string Kind;
  std::vector<std::string> Fields;
  friend bool operator==(const TRecord&, const TRecord&) = default;
};

std::string EscapeField(const std::string& AField);
// The field an escaped text stands for; nothing when it holds a backslash
// that starts no escape above, or a raw TAB, line feed or carriage return.
std::optional<std::string> UnescapeField(std::string_view AText);

// Whether a record can be written: its kind is 1 to kMaxRecordKind upper-case
// letters and no field holds a NUL byte.
bool IsWritableRecord(const TRecord& ARecord);
// The record's line, without its line end. The record must be writable.
std::string RecordLine(const TRecord& ARecord);

// A record line read back, or why it is none: "bad kind", "bad escape",
// "unescaped carriage return" or "NUL byte".
struct TRecordRead {
  std::optional<TRecord> Record;
  std::string Error;
};
TRecordRead ParseRecordLine(std::string_view ALine);
