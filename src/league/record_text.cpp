/*
 * Turns a record into one text line and back: the kind word, then each field escaped and set after
 * a TAB, so a field's own TABs, line ends and backslashes cannot split the line. RecordLine
 * refuses nothing, so callers check IsWritableRecord first. ParseRecordLine refuses a NUL, a raw
 * carriage return, a bad kind or any bad escape, and gives an empty error only when the whole line
 * reads.
 */
#include "league/record_text.h"

namespace {

bool IsKindWord(const std::string& AKind) {
  // Empty, over-long, lower-case, digits and any other byte outside A to Z all fail.
  if (AKind.empty() || AKind.size() > kMaxRecordKind) return false;
  for (char c : AKind) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// The byte an escape's second character stands for, or NUL for none.
char EscapedByte(char ACode) {
  switch (ACode) {
    case '\\':
      return '\\';
    case 't':
      return '\t';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    default:
      return '\0';
  }
}

}  // namespace

std::string EscapeField(const std::string& AField) {
  std::string text;
  text.reserve(AField.size());
  for (char c : AField) {
    switch (c) {
      case '\\':
        text += "\\\\";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      default:
        text += c;
    }
  }
  return text;
}

std::optional<std::string> UnescapeField(std::string_view AText) {
  std::string field;
  field.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '\t' || c == '\n' || c == '\r') return std::nullopt;
    if (c != '\\') {
      field += c;
      continue;
    }
    // A lone backslash at the end and an unknown second character both give NUL and refuse the
    // text. Otherwise the pair is read as one byte, so a field's TAB, written as backslash-t,
    // comes back as the TAB.
    const char byte = i + 1 < AText.size() ? EscapedByte(AText[i + 1]) : '\0';
    if (byte == '\0') return std::nullopt;
    field += byte;
    ++i;
  }
  return field;
}

bool IsWritableRecord(const TRecord& ARecord) {
  if (!IsKindWord(ARecord.Kind)) return false;
  for (const std::string& field : ARecord.Fields) {
    if (field.find('\0') != std::string::npos) return false;
  }
  return true;
}

std::string RecordLine(const TRecord& ARecord) {
  std::string line = ARecord.Kind;
  for (const std::string& field : ARecord.Fields) line += "\t" + EscapeField(field);
  return line;
}

TRecordRead ParseRecordLine(std::string_view ALine) {
  if (ALine.find('\0') != std::string::npos) return {std::nullopt, "NUL byte"};
  if (ALine.find('\r') != std::string::npos) return {std::nullopt, "unescaped carriage return"};
  size_t tab = ALine.find('\t');
  TRecord record;
  record.Kind = std::string(ALine.substr(0, tab));
  if (!IsKindWord(record.Kind)) return {std::nullopt, "bad kind"};
  while (tab != std::string::npos) {
    const size_t start = tab + 1;
    tab = ALine.find('\t', start);
    // With no further TAB, tab is npos and substr takes the rest of the line, so a line ending in
    // a TAB gives a last, empty field.
    auto field = UnescapeField(ALine.substr(start, tab - start));
    if (!field) return {std::nullopt, "bad escape"};
    record.Fields.push_back(std::move(*field));
  }
  return {std::move(record), ""};
}
