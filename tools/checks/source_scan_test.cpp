/*
 * Checks the scanning functions on small inline texts. It checks that comments, literals, digit
 * separators and raw strings hide names and includes, that members and scope-qualified names are
 * not counted while ::Name is, and which extern declarations count as mutable globals. It also
 * checks that a header and its source form one unit of the include graph, with unresolvable
 * includes left out.
 */
#include "source_scan.h"

#include <gtest/gtest.h>

using namespace checks;

namespace {

// Renders each use as "line:name" so one vector compares lines and names together, in the order
// the uses were found.
std::vector<std::string> Names(const std::vector<TNameUse>& AUses) {
  std::vector<std::string> names;
  for (const TNameUse& use : AUses) names.push_back(std::to_string(use.Line) + ":" + use.Name);
  return names;
}

}  // namespace

TEST(SourceScan, CommentsAndLiteralsHideNamesAndIncludes) {
  const std::string text =
      "// Session in a comment\n"
      "/* #include \"a/b.h\"\n"
      "   Session */ int x = 1'000;\n"
      "const char* s = \"Session \\\" Session\"; char c = '\"';\n"
      "auto r = R\"x(Session \" )\" )x\"; int y = Session.Dir();\n";
  EXPECT_EQ(Names(NameUses(text, {"Session"})), std::vector<std::string>{"5:Session"});
  EXPECT_TRUE(QuotedIncludes(text).empty());
}

TEST(SourceScan, MembersAndOtherScopesAreNotTheGlobal) {
  const std::string text =
      "a.Session = 1; p->StdIO = 2; ns::Session x;\n"
      "::Session.Reset(); DoorSessionX = 3; StdIO = 4;\n";
  EXPECT_EQ(Names(NameUses(text, {"Session", "StdIO"})),
            (std::vector<std::string>{"2:Session", "2:StdIO"}));
}

TEST(SourceScan, ExternVariablesAreTheMutableOnes) {
  const std::string header =
      "extern TDoorSession DoorSession;\n"
      "extern std::string Version;  // extern in a comment;\n"
      "extern const std::string kChars;\n"
      "extern void (*OnHangup)();\n"
      "extern int Count(int a);\n"
      "extern \"C\" { int f(); }\n"
      "extern int Table[4];\n";
  // Left out: kChars is const, Count is a function, the extern "C" block is linkage, and the
  // extern in the comment is blanked.
  EXPECT_EQ(ExternVariables(header),
            (std::set<std::string>{"DoorSession", "Version", "OnHangup", "Table"}));
}

TEST(SourceScan, CirclesJoinAHeaderAndItsSourceAsOneUnit) {
  // a.h -> b, b.cpp -> a: a circle only when a.h and a.cpp are one unit.
  // c and d include each other through d's header; e is alone; the system
  // include and the test header resolve to nothing.
  const std::vector<TSourceFile> files = {
      {"src/x/a.h", "#include \"x/b.h\"\n#include <string>\n"},
      {"src/x/a.cpp", "#include \"x/a.h\"\n"},
      {"src/x/b.cpp", "#include \"x/b.h\"\n\n  #  include \"x/a.h\"\n"},
      {"src/x/b.h", ""},
      {"lib/c.cpp", "#include \"lib/d.h\"\n"},
      {"lib/d.h", "#include \"lib/c.h\"\n#include \"support/fixture.h\"\n"},
      {"lib/c.h", ""},
      {"src/y/e.cpp", "#include \"x/a.h\"\n"},
  };
  const TUnitGraph graph = IncludeGraph(files);
  EXPECT_EQ(Circles(graph), (std::vector<std::vector<std::string>>{{"lib/c", "lib/d"},
                                                                   {"x/a", "x/b"}}));
  EXPECT_EQ(graph.at("x/b").at("x/a").Path, "src/x/b.cpp");
  EXPECT_EQ(graph.at("x/b").at("x/a").Line, 3);
  EXPECT_EQ(graph.at("y/e").size(), 1u);
}
