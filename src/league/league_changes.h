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
#include "rules/names.h"
#include "rules/player.h"

struct TFileChange {
  std::string Path;
  std::optional<std::string> Contents;  // nothing: the file is removed
};

// A ruler's record written whole (read under the players directory's lock,
// which the league run holds from the reading to the commit), or, with no
// record, the realm removed and its name taken off the roster.
struct TPlayerChange {
  std::string Name;
  std::optional<TVarkandPlayer> Record;
};

struct TLeagueChanges {
  std::vector<TFileChange> Files;
  std::vector<TPlayerChange> Players;
  // Records to send, each entry packed whole into one packet: Send adds to
  // the last entry for the same board, SendWhole makes one of its own (a
  // part of a standing, which fills a packet).
  struct TOutgoing {
    int32_t Destination = 0;
    std::vector<TRecord> Records;
    bool Whole = false;
  };
  std::vector<TOutgoing> Outgoing;
  std::vector<std::string> NewsLines;                  // for the board's news
  std::vector<std::string> LogLines;                   // for the run's log
  std::vector<std::string> DeathLines;                 // for the obituaries
  std::vector<std::pair<std::string, std::string>> FeedLines;  // ruler, line for the feed

  void PutFile(std::string APath, std::string AContents) {
    Files.push_back({std::move(APath), std::move(AContents)});
  }
  void RemoveFile(std::string APath) { Files.push_back({std::move(APath), std::nullopt}); }
  // The record of AName as it stands in these changes, if they change it.
  const TPlayerChange* PlayerChange(const std::string& AName) const {
    for (auto it = Players.rbegin(); it != Players.rend(); ++it) {
      if (SharePlayerFile(it->Name, AName)) return &*it;
    }
    return nullptr;
  }
  bool Removes(const std::string& APath) const {
    for (const TFileChange& change : Files) {
      if (change.Path == APath && !change.Contents) return true;
    }
    return false;
  }
  void Send(int32_t ADestination, TRecord ARecord) {
    if (Outgoing.empty() || Outgoing.back().Destination != ADestination || Outgoing.back().Whole) {
      Outgoing.push_back({ADestination, {}, false});
    }
    Outgoing.back().Records.push_back(std::move(ARecord));
  }
  void SendWhole(int32_t ADestination, std::vector<TRecord> ARecords) {
    Outgoing.push_back({ADestination, std::move(ARecords), true});
  }
};
