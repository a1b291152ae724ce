/*
 * TReport gathers the records of one caller's process as text. Add joins a row's fields with tabs
 * and ends it with a newline, AddLatency formats a LAT row, and Parse splits such text back into
 * rows, one per line. EpochMs reads the system clock rather than a steady one, so times from
 * separate processes can be compared.
 */
#include "stress/report.h"

#include <chrono>
#include <cstdio>
#include <sstream>

void TReport::Add(const TReportRow& ARow) {
  for (size_t i = 0; i < ARow.size(); ++i) {
    std::string field = ARow[i];
    for (char& c : field) {
      // A tab or line break inside a field would split it or start a false record when Parse reads
      // the text back, so each becomes a space.
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    FText += (i ? "\t" : "") + field;
  }
  FText += "\n";
}

void TReport::AddLatency(double AMs, const std::string& APrompt) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", AMs);
  Add({"LAT", buf, APrompt});
}

std::vector<TReportRow> TReport::Parse(const std::string& AText) {
  std::vector<TReportRow> rows;
  std::istringstream in(AText);
  for (std::string line; std::getline(in, line);) {
    TReportRow row;
    size_t from = 0;
    for (;;) {
      const size_t tab = line.find('\t', from);
      // A line with no tab gives one field, and an empty line gives one empty field; a trailing
      // tab gives a trailing empty field.
      row.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

int64_t EpochMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
