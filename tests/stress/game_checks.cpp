// The checks after a whole-game run: the files are whole and in their
// formats, and per ruler the records balance against what the callers saw.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "maint/leftovers.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "rules/record_store.h"
#include "stress/caller.h"
#include "stress/formats.h"
#include "stress/game.h"

namespace {

namespace fs = std::filesystem;
using TMultiset = std::map<std::string, int>;

// Holds the plan and the tool exit codes by reference and builds its own indexes from the callers'
// reports; every check reads FReports, FProcessesOf, FExecuted or FLogins, so ReadReports must run
// before any of them, as All does.
class TGameChecker {
 public:
  // Only references are kept; CheckGame makes the checker a temporary and calls All in the same
  // expression, so the plan and the exit codes outlive it.
  TGameChecker(const TGamePlan& APlan, const std::vector<int>& AToolExits)
      : FPlan(APlan), FToolExits(AToolExits) {}

  bool All(double ASeconds);

 private:
  void ReadReports();
  bool Check(const std::string& AWhat, const std::vector<std::string>& AFaults);
  std::vector<std::string> ProcessesEnded();
  std::vector<std::string> NoLeftovers();
  std::vector<std::string> PlayerFilesAndRoster();
  std::vector<std::string> LogsInFormat();
  std::vector<std::string> MailWhole();
  std::vector<std::string> WallHoldsPosts();
  std::vector<std::string> YearsAndFightsBalance();
  std::vector<std::string> PendingBalance(const std::string& ASent, const std::string& ASeen,
                                          bool AFeeds);
  std::vector<std::string> GuardsBalance();
  void ReportPerformance(double ASeconds);

  bool Executed(const std::string& AName) const { return FExecuted.count(AName) > 0; }
  // at() throws for a name no process played, so callers ask only about names taken from
  // FProcessesOf or checked against it first.
  bool Shared(const std::string& AName) const { return FProcessesOf.at(AName) > 1; }
  // False when the ruler has no player file or its bytes do not parse.
  bool LoadRecord(const std::string& AName, TVarkandPlayer& APlayer) const {
    const std::string path = PlayerFileName(FPlan.Path("players/"), AName);
    return FileExists(path) && ParsePlayerFile(ReadFileBytes(path), APlayer);
  }

  const TGamePlan& FPlan;
  const std::vector<int>& FToolExits;
  // Index i is process i, matching FPlan.NameOf(i); a process without a report file gets an empty
  // vector so the indexes stay aligned.
  std::vector<std::vector<TReportRow>> FReports;  // by caller
  // A count above 1 means one ruler was played from several nodes at once.
  std::map<std::string, int> FProcessesOf;        // name -> processes playing it
  // Times in epoch ms: the last execution of a name happened between From
  // and To; its logins started and reached the menu at these times.
  struct TSpan {
    int64_t From = 0, To = 0;
  };
  // Only the execution with the latest start is kept per name.
  std::map<std::string, TSpan> FExecuted;
  // Every login span, in caller order and then in report order.
  std::map<std::string, std::vector<TSpan>> FLogins;
};

// Calls AFn for every non-empty row whose first field is AKind, going through the reports in
// caller order and each report top to bottom.
template <typename TFn>
void ForRows(const std::vector<std::vector<TReportRow>>& AReports, const std::string& AKind,
             TFn AFn) {
  for (const auto& report : AReports) {
    for (const TReportRow& row : report) {
      if (!row.empty() && row[0] == AKind) AFn(row);
    }
  }
}

// The record's field behind a figure of the status screen.
int32_t StatIndexOf(const std::string& AField) {
  // at() throws std::out_of_range for a name outside this table, so every field StatusFields
  // yields must appear here.
  static const std::map<std::string, int32_t> index = {
      {"Acres", 5},      {"Money", 8},   {"Soldiers", 9},   {"Markets", 10},   {"Mills", 11},
      {"Shipyards", 14}, {"Nobles", 15}, {"FightsWon", 19}, {"FightsLost", 20}};
  return index.at(AField);
}

// Bare file names, sorted so the fault lists come out in a stable order; a missing directory gives
// an empty list.
std::vector<std::string> FilesIn(const std::string& ADir) {
  std::vector<std::string> names;
  if (!fs::is_directory(ADir)) return names;
  for (const auto& e : fs::directory_iterator(ADir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void TGameChecker::ReadReports() {
  for (int i = 0; i < FPlan.Options.Processes; ++i) {
    const std::string path = FPlan.Path("reports/" + std::to_string(i));
    FReports.push_back(FileExists(path) ? TReport::Parse(ReadFileBytes(path))
                                        : std::vector<TReportRow>{});
    // Counted even when the report file is missing, so a silent process still appears among the
    // rulers.
    ++FProcessesOf[FPlan.NameOf(i)];
  }
  // EXEC rows are name, start, end; a later row replaces the kept span only if it starts strictly
  // later, so of two equal starts the first seen stays.
  ForRows(FReports, "EXEC", [&](const TReportRow& r) {
    TSpan& last = FExecuted[r[1]];
    if (std::stoll(r[2]) > last.From) last = {std::stoll(r[2]), std::stoll(r[3])};
  });
  ForRows(FReports, "LOGIN", [&](const TReportRow& r) {
    FLogins[r[1]].push_back({std::stoll(r[2]), std::stoll(r[3])});
  });
}

// Prints at most 12 faults, then the remainder, then the label padded to 58 columns with its
// verdict; with 15 faults that is 12 lines, "... 3 more" and "FAILED (15)". Flushing keeps this
// output in order with the other printed lines.
bool TGameChecker::Check(const std::string& AWhat, const std::vector<std::string>& AFaults) {
  const size_t shown = std::min<size_t>(AFaults.size(), 12);
  for (size_t i = 0; i < shown; ++i) std::printf("  %s\n", AFaults[i].c_str());
  if (AFaults.size() > shown) std::printf("  ... %zu more\n", AFaults.size() - shown);
  std::printf("%-58s %s\n", AWhat.c_str(),
              AFaults.empty() ? "ok" : ("FAILED (" + std::to_string(AFaults.size()) + ")").c_str());
  std::fflush(stdout);
  return AFaults.empty();
}

std::vector<std::string> TGameChecker::ProcessesEnded() {
  std::vector<std::string> faults;
  for (int i = 0; i < FPlan.Options.Processes; ++i) {
    const TReportRow* end = nullptr;
    for (const TReportRow& r : FReports[i]) {
      // The last END row of the report decides.
      if (r[0] == "END") end = &r;
    }
    const std::string who = "caller " + std::to_string(i) + " (" + FPlan.NameOf(i) + ")";
    if (end == nullptr) {
      faults.push_back(who + ": no report");
    } else if ((*end)[1] != "0" || ((*end).size() > 3 && !(*end)[3].empty())) {
      faults.push_back(who + ": exit " + (*end)[1] + " " + ((*end).size() > 3 ? (*end)[3] : ""));
    }
  }
  // Each maintenance or utility run is named by its position in AToolExits.
  for (size_t i = 0; i < FToolExits.size(); ++i) {
    if (FToolExits[i] != 0) {
      faults.push_back("maintenance or utility run " + std::to_string(i) + " ended with " +
                       std::to_string(FToolExits[i]));
    }
  }
  return faults;
}

std::vector<std::string> TGameChecker::NoLeftovers() {
  std::vector<std::string> faults;
  for (const char* dir : {"players", "data", "messages", "mail"}) {
    for (const std::string& name : FilesIn(FPlan.Path(dir))) {
      // Only names that IsLeftoverTempName accepts count; ordinary files in these directories
      // pass.
      if (IsLeftoverTempName(name)) {
        faults.push_back(std::string(dir) + "/" + name + " left behind");
      }
    }
  }
  return faults;
}

std::vector<std::string> TGameChecker::PlayerFilesAndRoster() {
  std::vector<std::string> faults;
  const std::string playersDir = FPlan.Path("players/");
  std::map<std::string, int> onRoster;  // player file -> roster entries naming it
  for (const std::string& entry : LoadRoster(FPlan.Path("data/"))) {
    // Entries are keyed by the file name PlayerFileName gives them, so two roster entries that map
    // to one file count twice against it.
    ++onRoster[fs::path(PlayerFileName(playersDir, entry)).filename()];
  }
  for (const auto& [file, count] : onRoster) {
    if (count != 1)
      faults.push_back(file + " is on the roster " + std::to_string(count) + " times");
    if (!FileExists(playersDir + file)) faults.push_back(file + " is on the roster without a file");
  }
  // Every file present must parse and be named by the roster; together with the loop above, roster
  // and directory must match one to one.
  for (const std::string& file : FilesIn(playersDir)) {
    TVarkandPlayer p;
    if (!ParsePlayerFile(ReadFileBytes(playersDir + file), p)) {
      faults.push_back("player file " + file + " does not parse");
    }
    if (onRoster.count(file) == 0)
      faults.push_back("player file " + file + " is not on the roster");
  }
  for (const auto& [name, processes] : FProcessesOf) {
    // Dead when executed after every login had reached the menu; alive when
    // not executed, or called again after the execution. Otherwise a login
    // and the execution overlapped and either may be the case.
    bool mustLive = !Executed(name), mustDie = Executed(name);
    for (const TSpan& login : FLogins[name]) {
      if (Executed(name) && login.From > FExecuted.at(name).To) mustLive = true;
      if (Executed(name) && login.To >= FExecuted.at(name).From) mustDie = false;
    }
    const bool alive = FileExists(PlayerFileName(playersDir, name));
    if (mustLive && !alive) faults.push_back(name + " lives but has no player file");
    if (mustDie && alive) faults.push_back(name + " was executed after its last login but lives");
  }
  // Sleepers are numbered from 1 to kSleepers, and each one's file must be gone.
  for (int i = 1; i <= kSleepers; ++i) {
    if (FileExists(PlayerFileName(playersDir, SleeperName(i)))) {
      faults.push_back(SleeperName(i) + " was not weeded");
    }
  }
  return faults;
}

std::vector<std::string> TGameChecker::LogsInFormat() {
  std::vector<std::string> faults;
  auto add = [&](const std::vector<std::string>& AMore) {
    faults.insert(faults.end(), AMore.begin(), AMore.end());
  };
  // News, deaths, gambling and every feed file are checked line by line against their formats by
  // CheckLogFile.
  add(CheckLogFile(FPlan.Path("data/VRK.NEWS"), TLogKind::News));
  add(CheckLogFile(FPlan.Path("data/VRK.DEATHS"), TLogKind::Deaths));
  add(CheckLogFile(FPlan.Path("data/Vrk.Gamble"), TLogKind::Gamble));
  for (const std::string& name : FilesIn(FPlan.Path("messages"))) {
    add(CheckLogFile(FPlan.Path("messages/" + name), TLogKind::Feed));
  }
  // These two logs get no format check, only that the file ends with a complete line, and only
  // when the file exists.
  for (const char* log : {"data/Vrk.Log", "data/VRK.ERROR"}) {
    if (FileExists(FPlan.Path(log)) && !EndsWithWholeLine(ReadFileBytes(FPlan.Path(log)))) {
      faults.push_back(std::string(log) + ": the last line is not whole");
    }
  }
  return faults;
}

// Every entry is whole, and its lines are the lines one caller typed for it,
// in order: nothing of another entry has come between them.
std::vector<std::string> TGameChecker::MailWhole() {
  // A typed line reads "mail N from S line K".
  static const std::regex typed(R"(^mail (\d+) from (.+) line (\d+)$)");
  std::vector<std::string> faults;
  // AOwner is the mailbox file's name, and each entry's recipient must map to it through
  // SafeFileName; the shared log passes an empty owner, which skips that test, and is parsed
  // trimmed. Layout faults from ParseMailFile are added after the entry faults.
  auto check = [&](const std::string& APath, bool ATrimmed, const std::string& AOwner) {
    std::vector<std::string> layout;
    for (const TMailEntry& e : ParseMailFile(ReadFileBytes(APath), ATrimmed, layout)) {
      if (!AOwner.empty() && SafeFileName(e.Recipient) != AOwner) {
        faults.push_back(APath + ": an entry for " + e.Recipient);
      }
      for (size_t i = 0; i < e.Lines.size(); ++i) {
        std::smatch m, first;
        // When the first line does not match, first is empty and every line of the entry is
        // reported.
        std::regex_match(e.Lines[0], first, typed);
        const bool fits =
            std::regex_match(e.Lines[i], m, typed) && first.size() > 0 && m[1] == first[1] &&
            m[2] == first[2] && std::stoul(m[3]) == i + 1 && e.Sender.size() >= m[2].str().size() &&
            e.Sender.compare(e.Sender.size() - m[2].str().size(), std::string::npos, m[2]) == 0;
        if (!fits)
          faults.push_back(APath + ": entry of " + e.Sender + " holds \"" + e.Lines[i] + "\"");
      }
    }
    for (const std::string& f : layout) faults.push_back(APath + ": " + f);
  };
  for (const std::string& name : FilesIn(FPlan.Path("mail"))) {
    check(FPlan.Path("mail/" + name), false, name);
  }
  if (FileExists(FPlan.Path("data/Vrk.Mail"))) check(FPlan.Path("data/Vrk.Mail"), true, "");
  return faults;
}

std::vector<std::string> TGameChecker::WallHoldsPosts() {
  std::vector<std::string> faults;
  const std::string path = FPlan.Path("data/Vrk.Wall");
  // Without the Wall file the only fault reported is its absence.
  if (!FileExists(path)) return {"no Wall"};
  std::map<std::string, std::string> posted;  // body -> author
  // WALL rows are author, body; when a body was posted twice, the author of the last row read
  // wins.
  ForRows(FReports, "WALL", [&](const TReportRow& r) { posted[r[2]] = r[1]; });
  // ParseWall appends its own layout faults to faults while returning the slots.
  for (const TWallSlot& slot : ParseWall(ReadFileBytes(path), faults)) {
    // Empty slots and slots signed by Zanth Orrel have no caller behind them and are not matched.
    if (slot.Body.empty() || slot.Author == "Zanth Orrel") continue;
    const auto it = posted.find(slot.Body);
    if (it == posted.end()) {
      faults.push_back("a Wall message nobody posted: \"" + slot.Body + "\"");
    } else if (it->second != slot.Author) {
      faults.push_back("\"" + slot.Body + "\" signed " + slot.Author + ", posted by " + it->second);
    }
  }
  // Counts distinct bodies, not WALL rows.
  std::printf("  Wall posts confirmed on screen: %zu\n", posted.size());
  return faults;
}

std::vector<std::string> TGameChecker::YearsAndFightsBalance() {
  std::map<std::string, int64_t> years, won, lost;
  ForRows(FReports, "YEARS", [&](const TReportRow& r) { years[r[1]] += std::stoll(r[2]); });
  int battles = 0;
  // FIGHT rows are attacker, defender, result. "W" gives the attacker a win and the defender a
  // loss; any other result gives the reverse. The row "A B W" adds one to won[A] and to lost[B].
  ForRows(FReports, "FIGHT", [&](const TReportRow& r) {
    ++battles;
    ++(r[3] == "W" ? won[r[1]] : lost[r[1]]);
    ++(r[3] == "W" ? lost[r[2]] : won[r[2]]);
  });
  std::vector<std::string> faults;
  int64_t played = 0, balanced = 0;
  for (const auto& [name, processes] : FProcessesOf) {
    // Years are totalled for every ruler, including the executed ones that are not balanced below.
    played += years[name];
    if (Executed(name)) continue;  // a new realm starts from nothing
    TVarkandPlayer p;
    if (!LoadRecord(name, p)) continue;  // reported with the roster
    ++balanced;
    const TVarkandStats& s = p.Stats;
    if (s.YearsPlayed != years[name] || s.FightsWon != won[name] || s.FightsLost != lost[name]) {
      faults.push_back(name + ": years " + std::to_string(s.YearsPlayed) + " won " +
                       std::to_string(s.FightsWon) + " lost " + std::to_string(s.FightsLost) +
                       ", the screens say " + std::to_string(years[name]) + " / " +
                       std::to_string(won[name]) + " / " + std::to_string(lost[name]));
    }
  }
  // The number of rulers executed counts names with an EXEC row, whether or not a process played
  // them.
  std::printf("  years played %lld, army battles %d, rulers executed %zu, rulers balanced %lld\n",
              static_cast<long long>(played), battles, FExecuted.size(),
              static_cast<long long>(balanced));
  return faults;
}

// What the senders' screens promise a ruler (feed lines or mail lines) was
// shown at a login or is still waiting in the ruler's file, once each.
std::vector<std::string> TGameChecker::PendingBalance(const std::string& ASent,
                                                      const std::string& ASeen, bool AFeeds) {
  std::map<std::string, TMultiset> sent, received;
  // Both row kinds are ruler and text; received counts what logins showed, and lines still in the
  // ruler's file are added below.
  ForRows(FReports, ASent, [&](const TReportRow& r) { ++sent[r[1]][r[2]]; });
  ForRows(FReports, ASeen, [&](const TReportRow& r) { ++received[r[1]][r[2]]; });
  std::vector<std::string> faults;
  int lines = 0;
  for (auto& [name, expected] : sent) {
    // Executed rulers lost their files, and names no process played have no ruler, so neither can
    // balance.
    if (Executed(name) || FProcessesOf.count(name) == 0) continue;
    const std::string file = AFeeds ? FeedFileName(FPlan.Path("messages/"), name)
                                    : MailboxFileName(FPlan.Path("mail/"), name);
    if (FileExists(file)) {
      for (const std::string& line : SplitLines(ReadFileBytes(file))) {
        if (AFeeds) {
          // Every feed line counts by its event text; in a mailbox only lines starting with "mail
          // " count, which skips the entry framing.
          ++received[name][EventText(line)];
        } else if (line.rfind("mail ", 0) == 0) {
          ++received[name][line];
        }
      }
    }
    // The union also reports texts that were shown or wait but were never sent, as want 0.
    std::set<std::string> all;
    for (const auto& [text, n] : expected) all.insert(text);
    for (const auto& [text, n] : received[name]) all.insert(text);
    for (const std::string& text : all) {
      const int want = expected[text], got = received[name][text];
      lines += want;
      // One caller on two nodes may be shown the same lines twice.
      const bool fits = Shared(name) ? (want > 0) == (got > 0) && got >= want : want == got;
      if (!fits) {
        faults.push_back(name + ": \"" + text + "\" sent " + std::to_string(want) +
                         " times, shown or waiting " + std::to_string(got) + " times");
      }
    }
  }
  std::printf("  %s lines promised by the senders' screens: %d\n", AFeeds ? "feed" : "mail", lines);
  return faults;
}

std::vector<std::string> TGameChecker::GuardsBalance() {
  std::vector<std::string> faults;
  // The guards are the rulers of processes 0 to Guards - 1.
  for (int g = 0; g < FPlan.Guards; ++g) {
    const std::string name = FPlan.NameOf(g);
    std::map<std::string, std::map<std::string, int64_t>> status;  // moment -> field -> value
    ForRows(FReports, "STATUS", [&](const TReportRow& r) {
      // STATUS rows are ruler, moment, field, value; a repeated moment and field keeps the last
      // value read.
      if (r[1] == name) status[r[2]][r[3]] = std::stoll(r[4]);
    });
    std::map<std::string, int64_t> delta;
    int attacks = 0;
    ForRows(FReports, "DELTA", [&](const TReportRow& r) {
      if (r[1] == name) delta[r[2]] += std::stoll(r[3]), ++attacks;
    });
    int64_t gambled = 0;
    ForRows(FReports, "GAMBLE", [&](const TReportRow& r) {
      if (r[1] == name) gambled += std::stoll(r[2]);
    });
    // The three moments read below are "before", "after" and "final"; any count other than three
    // skips the ruler with one fault.
    if (status.size() != 3) {
      faults.push_back(name + ": " + std::to_string(status.size()) + " status screens, not 3");
      continue;
    }
    TVarkandPlayer p;
    if (!LoadRecord(name, p)) {
      faults.push_back(name + ": no readable record");
      continue;
    }
    for (const std::string& field : StatusFields()) {
      // For every field, after must equal before plus the attackers' deltas, final must equal
      // after plus the bets for Money only, and the file must hold final. Money 1000, deltas -300,
      // after 700, gambled 50: final and file must both be 750.
      const int64_t before = status["before"][field], after = status["after"][field];
      const int64_t final = status["final"][field];
      const int64_t wantFinal = after + (field == "Money" ? gambled : 0);
      const int64_t inFile = GetStatByIndex(p.Stats, StatIndexOf(field));
      if (after != before + delta[field] || final != wantFinal || inFile != final) {
        faults.push_back(name + " " + field + ": before " + std::to_string(before) + " + " +
                         std::to_string(delta[field]) + " by the attackers' screens, after " +
                         std::to_string(after) + ", + " +
                         std::to_string(field == "Money" ? gambled : 0) + " gambled, final " +
                         std::to_string(final) + ", file " + std::to_string(inFile));
      }
    }
    // Any GambleLimit other than 77 in the record is reported as lost.
    if (p.Stats.GambleLimit != 77) faults.push_back(name + ": the utility's GambleLimit is lost");
    std::printf("  %s: %d changes by attackers, %lld gambled\n", name.c_str(), attacks,
                static_cast<long long>(gambled));
  }
  return faults;
}

// The prompts behind the slowest answers: for each prompt with at least a
// few answers, its own 99th percentile; the slowest few are printed.
static void PrintSlowestPrompts(const std::map<std::string, std::vector<double>>& AByPrompt) {
  std::vector<std::pair<double, std::string>> slowest;
  for (const auto& [prompt, samples] : AByPrompt) {
    // Prompts with fewer than 20 samples are left out, since their 99th percentile would say
    // little.
    if (samples.size() >= 20) slowest.emplace_back(Percentile(samples, 99), prompt);
  }
  // Reverse iterators sort descending by p99; ties fall to the prompt text, also descending.
  std::sort(slowest.rbegin(), slowest.rend());
  if (slowest.size() > 5) slowest.resize(5);
  for (const auto& [p99, prompt] : slowest) {
    std::printf("  p99 %7.2f ms (%4zu keys) before \"%s\"\n", p99, AByPrompt.at(prompt).size(),
                prompt.c_str());
  }
}

void TGameChecker::ReportPerformance(double ASeconds) {
  std::vector<double> latencies;
  std::map<std::string, std::vector<double>> byPrompt;
  // LAT rows hold a latency in ms, optionally followed by the prompt it preceded; rows without a
  // prompt count only in the overall figures.
  ForRows(FReports, "LAT", [&](const TReportRow& r) {
    latencies.push_back(std::stod(r[1]));
    if (r.size() > 2) byPrompt[r[2]].push_back(latencies.back());
  });
  int64_t years = 0;
  // Totalled again here, independently of the per-ruler balance.
  ForRows(FReports, "YEARS", [&](const TReportRow& r) { years += std::stoll(r[2]); });
  double total = 0;
  for (double ms : latencies) total += ms;
  // With no samples the mean is 0 rather than a division by zero; the time below is floored at 1
  // ms for the same reason.
  const double mean = latencies.empty() ? 0 : total / static_cast<double>(latencies.size());
  std::printf("key to complete prompt: median %.2f ms, p99 %.2f ms, max %.2f ms (%zu keys)\n",
              Percentile(latencies, 50), Percentile(latencies, 99), Percentile(latencies, 100),
              latencies.size());
  // With every caller answering at once, the mean is bound to be about
  // callers / (keys per second): the time waiting for the processors.
  std::printf("  mean %.2f ms, %.0f keys per second in all\n", mean,
              static_cast<double>(latencies.size()) / std::max(ASeconds, 0.001));
  PrintSlowestPrompts(byPrompt);
  std::printf("years played: %lld in %.1f s, %.1f years per second\n",
              static_cast<long long>(years), ASeconds, years / std::max(ASeconds, 0.001));
}

bool TGameChecker::All(double ASeconds) {
  ReadReports();
  // With &= every check runs and prints even after an earlier one failed; ReadReports must come
  // first.
  bool ok = Check("every process ended with exit code 0", ProcessesEnded());
  ok &= Check("no temporary file left behind", NoLeftovers());
  ok &= Check("player files parse; roster = living rulers, once each", PlayerFilesAndRoster());
  ok &= Check("news, obituary, feed and gambling lines whole and in format", LogsInFormat());
  ok &= Check("mailboxes and mail log: whole entries, none interleaved", MailWhole());
  ok &= Check("the Wall: 20 lines, posts signed by their writers", WallHoldsPosts());
  ok &= Check("years and battles won/lost balance per ruler", YearsAndFightsBalance());
  ok &= Check("feed lines balance against the attackers' screens",
              PendingBalance("FEED", "SEEN", true));
  ok &= Check("mail lines balance against the senders' screens",
              PendingBalance("MAILSENT", "MAILSEEN", false));
  ok &= Check("online guards balance: attacks, bets, utility edit", GuardsBalance());
  // Performance is only printed and does not affect the result.
  ReportPerformance(ASeconds);
  return ok;
}

// Builds a checker over the plan and the tool exit codes and runs every check, returning true only
// when all of them passed.
bool CheckGame(const TGamePlan& APlan, double ASeconds, const std::vector<int>& AToolExits) {
  return TGameChecker(APlan, AToolExits).All(ASeconds);
}
