// Reading the product's C++ sources for the build's checks: their quoted
// includes, the include graph between units, its circles, and the uses of
// chosen global names. A unit is a header and its source file of one stem in
// one directory ("platform/files" for platform/files.h and files.cpp).
#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace checks {

// A source file as read: its path (as listed) and its text.
struct TSourceFile {
  std::string Path;
  std::string Text;
};

// A place in a source file.
struct TSourceLine {
  std::string Path;
  int Line = 0;
};

// The .h and .cpp files under each directory (recursively), sorted by path.
// A path that names a file is taken as it is.
std::vector<TSourceFile> ReadSources(const std::vector<std::filesystem::path>& APaths);

// The text with comments and the contents of string and character literals
// blanked out (quotes and line breaks kept), so that what is left is code
// and every line stays on its line.
std::string CodeOnly(const std::string& AText);

// A quoted include: the name between the quotes and its line (from 1).
struct TInclude {
  std::string Name;
  int Line = 0;
};
std::vector<TInclude> QuotedIncludes(const std::string& AText);

// The unit a file belongs to: its directory's name and its stem.
std::string UnitOf(const std::string& APath);

// The include graph between units: for each unit, the units it includes and
// where (the first include line for each). An include resolves to the file
// whose path ends with the included name; others (system and test headers)
// are left out, and so is a unit's include of itself.
using TUnitGraph = std::map<std::string, std::map<std::string, TSourceLine>>;
TUnitGraph IncludeGraph(const std::vector<TSourceFile>& AFiles);

// Every circle: each group of two or more units that reach one another,
// its units sorted; the groups in order of their first unit.
std::vector<std::vector<std::string>> Circles(const TUnitGraph& AGraph);

// The names of the mutable variables a header declares "extern" (not the
// const ones, nor functions).
std::set<std::string> ExternVariables(const std::string& AHeaderText);

// The uses of the given names in code: each place an identifier equals one
// of them and is not a member or another scope's name (after ".", "->" or
// "X::"). Comments and literals do not count.
struct TNameUse {
  int Line = 0;
  std::string Name;
};
std::vector<TNameUse> NameUses(const std::string& AText, const std::set<std::string>& ANames);

}  // namespace checks
