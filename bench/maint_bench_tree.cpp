// The rulers of the maintenance benchmark, written by the game's own
// writers: the roster, a player file for each ruler (all last seen today,
// with varied land and armies) and a feed for every tenth.
//   maint_bench_tree <game directory> <players>
// The game directory holds players/, data/ and messages/.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"

namespace {

// A realm as the benchmark wants it: mid-game figures, played today.
TVarkandPlayer BenchRuler(const std::string& AName, int AIndex, int ADayOfYear,
                          std::mt19937& ADraws) {
  std::uniform_int_distribution<int64_t> acres(0, 99999), soldiers(0, 4999);
  TVarkandPlayer p;
  InitNewPlayer(p);
  p.Name = AName;
  p.FirstPlay = "Jan 02";
  p.LastPlay = "Jan 02 " + std::to_string(ADayOfYear);
  p.LastTime = " 3:09PM";
  TVarkandStats& s = p.Stats;
  s.Rank = AIndex % 4;
  s.Acres = acres(ADraws);
  s.Soldiers = soldiers(ADraws);
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[2]) < 1) {
    std::fprintf(stderr, "usage: maint_bench_tree <game directory> <players>\n");
    return 2;
  }
  const std::string tree = argv[1];
  const int players = std::atoi(argv[2]);
  const std::string playersDir = JoinPath(tree, "players/");
  const std::string dataDir = JoinPath(tree, "data/");
  const std::string messagesDir = JoinPath(tree, "messages/");
  const int today = DecodeDateTime(Now()).DayOfYear;
  std::mt19937 draws(7);
  std::vector<std::string> roster;
  try {
    for (int i = 1; i <= players; ++i) {
      const std::string name = "Ruler " + std::to_string(i);
      roster.push_back(name);
      SavePlayer(playersDir, BenchRuler(name, i, today, draws));
      if (i % 10 == 0) {
        WriteFileAtomic(FeedFileName(messagesDir, name),
                        "|02Jan 02  3:09 PM |06Someone raided your mills.\r\n");
      }
    }
    SaveRoster(dataDir, roster);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "maint_bench_tree: %s\n", e.what());
    return 1;
  }
  return 0;
}
