// Where a board keeps its league bookkeeping: the directory "league" in the
// data directory, created by the first league run.
//
//   league/state         this board's bookkeeping (install id, round, the
//                        numbers sent and applied, acknowledgements)
//   league/boards        the league's boards as this board knows them
//   league/standing      the league's standing (every board's realms)
//   league/standings/    on the hub: each board's latest standing
//   league/parts/        parts of a split standing still waiting for the rest
//   league/sent/         this board's packets, kept until acknowledged
//   league/rejected/     packets refused, kept for LEAGUEREJECTDAYS days
//   league/outbox/       what callers queued for the next league run
//   league/marches/      armies away on other boards
//   league/history       the boards' totals over time (as Vrk.History holds
//                        the realms')
//   league/news          the league's news as this board's news showed it
//                        (trimmed by the nightly run as the news is)
#pragma once
#include <string>

#include "rules/names.h"

struct TLeagueDirs {
  std::string Root;  // <data>/league

  explicit TLeagueDirs(const std::string& ADataDir) : Root(JoinPath(ADataDir, "league")) {}

  std::string State() const { return JoinPath(Root, "state"); }
  std::string Boards() const { return JoinPath(Root, "boards"); }
  std::string Standing() const { return JoinPath(Root, "standing"); }
  std::string Standings() const { return JoinPath(Root, "standings"); }
  std::string Parts() const { return JoinPath(Root, "parts"); }
  std::string Sent() const { return JoinPath(Root, "sent"); }
  std::string Rejected() const { return JoinPath(Root, "rejected"); }
  std::string Outbox() const { return JoinPath(Root, "outbox"); }
  std::string Marches() const { return JoinPath(Root, "marches"); }
  std::string News() const { return JoinPath(Root, "news"); }
  std::string History() const { return JoinPath(Root, "history"); }
};
