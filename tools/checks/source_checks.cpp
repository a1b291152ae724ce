// The build's checks of the product's sources.
//
//   source_checks circles PATH...
//     Prints every circle in the include graph between units of the sources
//     under the paths; exits 1 when there is one.
//   source_checks globals --from PATH... --in PATH... [--except PATH...]
//     Prints each use (file:line: name) of a mutable global that a header
//     under --from declares extern, in the sources under --in but those
//     named by --except, then the count per directory; exits 1 when there is
//     one.
//
// Exits 2 when the command line is wrong or a source cannot be read.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "source_scan.h"

namespace fs = std::filesystem;
using namespace checks;

namespace {

int ReportCircles(const std::vector<fs::path>& APaths) {
  const TUnitGraph graph = IncludeGraph(ReadSources(APaths));
  const auto circles = Circles(graph);
  for (const auto& circle : circles) {
    std::cout << "include circle:";
    for (const std::string& unit : circle) std::cout << ' ' << unit;
    std::cout << '\n';
    for (const std::string& from : circle) {
      for (const auto& [to, where] : graph.at(from)) {
        if (!std::binary_search(circle.begin(), circle.end(), to)) continue;
        std::cout << "  " << from << " -> " << to << " (" << where.Path << ':' << where.Line
                  << ")\n";
      }
    }
  }
  std::cout << circles.size() << " include circle(s) between " << graph.size() << " units\n";
  return circles.empty() ? 0 : 1;
}

std::set<std::string> DeclaredGlobals(const std::vector<fs::path>& AFrom) {
  std::set<std::string> names;
  for (const TSourceFile& header : ReadSources(AFrom)) {
    if (fs::path(header.Path).extension() != ".h") continue;
    names.merge(ExternVariables(header.Text));
  }
  return names;
}

bool IsExcepted(const std::string& APath, const std::vector<fs::path>& AExcept) {
  return std::any_of(AExcept.begin(), AExcept.end(), [&](const fs::path& AOther) {
    return fs::weakly_canonical(APath) == fs::weakly_canonical(AOther);
  });
}

int ReportGlobalUses(const std::vector<fs::path>& AFrom, const std::vector<fs::path>& AIn,
                     const std::vector<fs::path>& AExcept) {
  const std::set<std::string> names = DeclaredGlobals(AFrom);
  std::map<std::string, int> perDirectory;
  int total = 0;
  for (const TSourceFile& file : ReadSources(AIn)) {
    if (IsExcepted(file.Path, AExcept)) continue;
    for (const TNameUse& use : NameUses(file.Text, names)) {
      std::cout << file.Path << ':' << use.Line << ": " << use.Name << '\n';
      ++perDirectory[fs::path(file.Path).parent_path().string()];
      ++total;
    }
  }
  std::cout << "globals checked:";
  for (const std::string& name : names) std::cout << ' ' << name;
  std::cout << '\n';
  for (const auto& [directory, count] : perDirectory) {
    std::cout << directory << ": " << count << " use(s)\n";
  }
  std::cout << total << " use(s) of global state\n";
  return total == 0 ? 0 : 1;
}

// Splits the globals command's arguments by their switches; false when one
// comes before any switch or a switch is unknown.
bool SplitGlobalsArguments(const std::vector<std::string>& AArgs,
                           std::map<std::string, std::vector<fs::path>>& AOut) {
  std::vector<fs::path>* current = nullptr;
  for (const std::string& arg : AArgs) {
    if (arg == "--from" || arg == "--in" || arg == "--except") {
      current = &AOut[arg];
    } else if (current == nullptr || arg.starts_with("--")) {
      return false;
    } else {
      current->push_back(arg);
    }
  }
  return !AOut["--from"].empty() && !AOut["--in"].empty();
}

int Usage() {
  std::cerr << "usage: source_checks circles PATH...\n"
               "       source_checks globals --from PATH... --in PATH... [--except PATH...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return Usage();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    if (args[0] == "circles") return ReportCircles({rest.begin(), rest.end()});
    std::map<std::string, std::vector<fs::path>> parts;
    if (args[0] != "globals" || !SplitGlobalsArguments(rest, parts)) return Usage();
    return ReportGlobalUses(parts["--from"], parts["--in"], parts["--except"]);
  } catch (const std::exception& e) {
    std::cerr << "source_checks: " << e.what() << '\n';
    return 2;
  }
}
