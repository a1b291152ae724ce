// The league benchmark's board: member board 2 of a league whose hub is
// board 1, its realms written by the game's own writers, and packets waiting
// in its inbound box from the hub, written by the league's own writers:
//   league_bench_tree <game directory> standing <realms>
//       the league's standing of that many realms (split as the hub splits it)
//   league_bench_tree <game directory> marches <marches>
//       that many marches of board 3 (one packet each, passed on by the hub)
//       on the board's realms
// The game directory holds players/, data/ and in/001/.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "league/board_list.h"
#include "league/league_paths.h"
#include "league/march.h"
#include "league/outbox.h"
#include "league/packet_files.h"
#include "league/standing.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"

namespace {

// The board's own realms: the marches' targets; a few when the benchmark
// times the standing arriving.
constexpr int kRealms = 1000;
constexpr int kFewRealms = 10;

TPacket FromHub(int32_t AOrigin, int64_t ASeq) {
  TPacket packet;
  packet.League = "Bench League";
  packet.Id = {AOrigin, TInstallId{0x1234}, 2, ASeq};
  packet.TimeUtc = EpochSeconds();
  return packet;
}

void WriteBoard(const std::string& ATree, int ARealms) {
  std::vector<std::string> roster;
  for (int i = 1; i <= ARealms; ++i) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = "Ruler " + std::to_string(i);
    p.Stats.Acres = 5000 + i;
    p.Stats.Soldiers = 300 + i % 500;
    p.Stats.Money = 100000;
    SavePlayer(JoinPath(ATree, "players/"), p);
    roster.push_back(p.Name);
  }
  SaveRoster(JoinPath(ATree, "data/"), roster);
  TBoardList list;
  list.Stamp = 1;
  list.Boards = {{1, false, "Hub Keep"}, {2, false, "Ice Castle"}, {3, false, "Dark Tower"}};
  WriteFileAtomic(TLeagueDirs(JoinPath(ATree, "data/")).Boards(), BoardListText(list));
}

void WriteStanding(const std::string& ABox, int ACount) {
  TStanding standing{kLeagueStandingBoard, EpochSeconds(), {}};
  for (int i = 1; i <= ACount; ++i) {
    standing.Realms.push_back({1 + i % 3, "Realm " + std::to_string(i), 1000 + i, i % 700,
                               2000 + i, i % 3, i % 40});
  }
  int64_t seq = 0;
  for (std::vector<TRecord>& part : StandingPartRecords(standing, kOutboxEntryBudget)) {
    TPacket packet = FromHub(1, ++seq);
    packet.Records = std::move(part);
    WritePacketFile(ABox, packet);
  }
}

void WriteMarches(const std::string& ABox, int ACount) {
  for (int i = 1; i <= ACount; ++i) {
    TVarkandStats attacker;
    attacker.Soldiers = 400;
    attacker.Nobles = 20;
    attacker.Serfs = 3000;
    attacker.Acres = 4000;
    attacker.Money = 50000;
    const TMarch march{"003-1-1-" + std::to_string(i), 3, "Raider " + std::to_string(i), 2,
                       "Ruler " + std::to_string(1 + i % kRealms), MarchingArmy(attacker, 300), 0};
    TPacket packet = FromHub(3, i);
    packet.Records = {MarchRecord(march)};
    WritePacketFile(ABox, packet);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 4 ? argv[2] : "";
  if ((what != "standing" && what != "marches") || std::atoi(argv[3]) < 1) {
    std::fprintf(stderr, "usage: league_bench_tree <game directory> standing|marches <count>\n");
    return 2;
  }
  const std::string tree = argv[1];
  const std::string box = JoinPath(tree, "in/001");
  try {
    WriteBoard(tree, what == "standing" ? kFewRealms : kRealms);
    if (what == "standing") {
      WriteStanding(box, std::atoi(argv[3]));
    } else {
      WriteMarches(box, std::atoi(argv[3]));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "league_bench_tree: %s\n", e.what());
    return 1;
  }
  return 0;
}
