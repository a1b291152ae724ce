// What applying one packet changes. The league run commits it as one with
// the mark that the packet was applied: the files replaced or removed and
// the records it causes to be sent. News lines and log lines follow the
// commit (a crash may lose one, never double it).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "league/record_text.h"

struct TFileChange {
  std::string Path;
  std::optional<std::string> Contents;  // nothing: the file is removed
};

struct TLeagueChanges {
  std::vector<TFileChange> Files;
  std::vector<std::pair<int32_t, TRecord>> Outgoing;  // destination board, record
  std::vector<std::string> NewsLines;                  // for the board's news
  std::vector<std::string> LogLines;                   // for the run's log

  void PutFile(std::string APath, std::string AContents) {
    Files.push_back({std::move(APath), std::move(AContents)});
  }
  void RemoveFile(std::string APath) { Files.push_back({std::move(APath), std::nullopt}); }
  void Send(int32_t ADestination, TRecord ARecord) {
    Outgoing.emplace_back(ADestination, std::move(ARecord));
  }
};
