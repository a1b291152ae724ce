/*
 * Checks how TVarkandConfig reads its key=value lines. It covers built-in defaults, numbers with
 * inline comments and int32 limits, quoted text, indexed keys such as PATH.n, and unknown keys
 * kept as extras or Arexx snippets. It also covers loading from a file with mixed line ends,
 * binary bytes and huge lines, and the wording of load errors. Most cases go through Load, which
 * feeds lines to a fresh config so each case starts from the defaults.
 */
#include "rules/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/rules_fixture.h"

namespace {

TVarkandConfig Load(const std::vector<std::string>& lines) {
  TVarkandConfig config;
  config.LoadFromStrings(lines);
  return config;
}

// Before any load, Loaded() is false and the fields hold defaults. Loading just "BOOM=1" makes
// Loaded() true, leaves the other defaults such as AFEED 30 in place, and does not count BOOM as
// an extra.
TEST(Config, DefaultsAndBoom) {
  TVarkandConfig config;
  EXPECT_FALSE(config.Loaded());
  EXPECT_EQ(20, config.SFeed);
  EXPECT_EQ("220", config.Death);
  EXPECT_EQ(std::string(24, '0'), config.Closed);
  config = Load({"BOOM=1"});
  EXPECT_TRUE(config.Loaded());
  EXPECT_EQ(30, config.AFeed);
  EXPECT_EQ(0, config.ExtraCount());
}

TEST(Config, IntegerValues) {
  struct {
    std::vector<std::string> lines;
    int32_t sfeed;
  } cases[] = {
      {{"SFEED = 25 /* bushels */"}, 25},
      {{"SFEED=2/*x*/5"}, 25},
      {{"SFEED=25", "SFEED=abc"}, 25},
      {{"SFEED=25", "SFEED="}, 25},
      {{"SFEED=10 /* unclosed"}, 10},
      {{"sfeed=7", "SFEED=8"}, 8},
      {{"SFEED=-3"}, -3},
      {{"SFEED=99999999999"}, 20},
      {{"SFEED=2147483647"}, 2147483647},
      {{"SFEED=2147483648"}, 20},
      {{"SFEED=-2147483648"}, -2147483647 - 1},
      {{"SFEED=1 2"}, 20},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sfeed, Load(c.lines).SFeed) << c.lines.back();
}

TEST(Config, TextValuesAndQuotes) {
  // One pair of single quotes is stripped, so '' gives an empty value and '1.0 beta' keeps its
  // space. Double quotes stay, and a lone quote is plain text. Spaces around the key are ignored,
  // and the index "02" reads as 2.
  EXPECT_EQ("", Load({"VER=x", "VER="}).Ver);
  EXPECT_EQ("1.0 beta", Load({"VER='1.0 beta'"}).Ver);
  EXPECT_EQ("", Load({"VER=x", "VER=''"}).Ver);
  EXPECT_EQ("\"1.0\"", Load({"VER=\"1.0\""}).Ver);
  EXPECT_EQ("'", Load({"VER='"}).Ver);
  EXPECT_EQ("/srv/bbs/screens", Load({"  path.6 = /srv/bbs/screens"}).Path[6]);
  EXPECT_EQ("x", Load({" Path.02 =x"}).Path[2]);
}

TEST(Config, CompoundKeysOutOfRangeBecomeExtras) {
  // RANK.16 and PATH.-1 are out of range, FOO has no indexed field, and X is not a number. Each
  // line is kept whole as an extra, found again in any case, and none counts as a snippet.
  auto config = Load({"RANK.16=King", "PATH.-1=a", "FOO.3=b", "PATH.X=c"});
  for (const auto& rank : config.Rank) EXPECT_EQ("", rank);
  EXPECT_EQ("King", config.GetExtra("rank.16"));
  EXPECT_EQ("a", config.GetExtra("PATH.-1"));
  EXPECT_EQ("b", config.GetExtra("FOO.3"));
  EXPECT_EQ("c", config.GetExtra("PATH.X"));
  EXPECT_TRUE(config.ArexxSnippets().empty());
}

TEST(Config, ExtrasAndSnippets) {
  // The value runs from the first "=", so "Other=a=b" keeps "a=b". "=5", "plain words" and the
  // comment-only line add nothing. "; note=x" is not taken as a comment and becomes key "; NOTE".
  // That leaves three extras: MYKEY, OTHER and "; NOTE". The snippet list keeps "MyKey=min(3,4)"
  // as first written even though "mykey=z" later replaced the value.
  auto config = Load({"HARV=int(acres*1.5)", "MyKey=min(3,4)", "Other=a=b", "mykey=z", "=5",
                      "plain words", "/* only a comment */", "; note=x"});
  EXPECT_EQ("int(acres*1.5)", config.Harv);
  EXPECT_EQ("z", config.GetExtra("MYKEY"));
  EXPECT_EQ("a=b", config.GetExtra("OTHER"));
  EXPECT_EQ("x", config.GetExtra("; NOTE"));
  EXPECT_EQ(3, config.ExtraCount());
  std::vector<std::string> expected = {"Harv=int(acres*1.5)", "MyKey=min(3,4)", "Other=a=b"};
  EXPECT_EQ(expected, config.ArexxSnippets());
}

TEST(Config, HelperFunctions) {
  EXPECT_EQ("ab", StripInlineComments("a/*1*/b/*2*/"));
  EXPECT_EQ("a", StripInlineComments("a/*"));
  EXPECT_EQ("a*/", StripInlineComments("a*/"));
  std::string base;
  int32_t index = -9;
  EXPECT_TRUE(SplitCompound("PATH.+3", base, index));
  EXPECT_EQ("PATH", base);
  EXPECT_EQ(3, index);
  EXPECT_FALSE(SplitCompound(".3", base, index));
  EXPECT_EQ("", base);
  EXPECT_TRUE(LooksLikeArexx("RANDOM(5)"));
  EXPECT_FALSE(LooksLikeArexx("maximum"));
  EXPECT_EQ(12, StrToIntSafe("  12 ", 0));
}

class ConfigFileTest : public RulesTest {};

TEST_F(ConfigFileTest, LineEndsBinaryAndHugeLines) {
  std::string huge(2 * 1024 * 1024, 'x');
  std::string binary("\0\xff\x01=\x02\r", 6);
  // CR, CRLF and LF all end a line. Neither the 2 MiB key nor the line of NUL and high bytes stops
  // the lines after it, and the last line is read without a line end.
  std::string path = WriteFile(
      "Vrk.Config", "SFEED=5\rAFEED=6\r\nKILL1=7\n" + huge + "=1\n" + binary + "\nBOOM=1");
  TVarkandConfig config;
  config.LoadFromFile(path);
  EXPECT_EQ(5, config.SFeed);
  EXPECT_EQ(6, config.AFeed);
  EXPECT_EQ(7, config.Kill1);
  EXPECT_TRUE(config.Loaded());
  EXPECT_EQ("1", config.GetExtra(huge));
}

// Ten megabytes of comments on one line: removed in one pass, not one at a time.
TEST_F(ConfigFileTest, LineFullOfComments) {
  std::string comments;
  for (int i = 0; i < 2'500'000; ++i) comments += "/**/";
  std::string path = WriteFile("Vrk.Config", "SFEED=4" + comments + "2\nBOOM=1\n");
  TVarkandConfig config;
  config.LoadFromFile(path);
  EXPECT_EQ(42, config.SFeed);
  EXPECT_EQ("a/b*c", StripInlineComments("a/*x*//b/**/*c"));
}

TEST_F(ConfigFileTest, MissingFile) {
  TVarkandConfig config;
  try {
    config.LoadFromFile(Path("none"));
    FAIL();
  } catch (const EVrkConfigError& e) {
    EXPECT_EQ("Config file not found: " + Path("none"), std::string(e.what()));
  }
}

TEST_F(ConfigFileTest, UnreadableFileNamesIt) {
  std::string path = WriteFile("Vrk.Config", "BOOM=1\n");
  // If the file is still readable after chmod 0, the process runs as root and the test is skipped.
  ASSERT_EQ(0, ::chmod(path.c_str(), 0));
  if (::access(path.c_str(), R_OK) == 0)
    GTEST_SKIP() << "running as root: permissions not enforced";
  TVarkandConfig config;
  try {
    config.LoadFromFile(path);
    FAIL();
  } catch (const EVrkConfigError& e) {
    // The message ends with the system's error text after the path.
    EXPECT_EQ("Error reading " + path + ": Permission denied", std::string(e.what()));
  }
}

TEST(Config, ShippedFileHasEveryKey) {
  TVarkandConfig config;
  // The shipped file must hold only known keys and name ranks 0 to 3 and curses 1 to 3. Its SFEED,
  // CURSSEV and CLOSED must equal the built-in defaults.
  config.LoadFromFile(std::string(VARKAND_SOURCE_DIR) + "/data/Vrk.Config");
  EXPECT_TRUE(config.Loaded());
  EXPECT_EQ(0, config.ExtraCount());
  EXPECT_TRUE(config.ArexxSnippets().empty());
  for (int rank = 0; rank <= 3; ++rank) EXPECT_NE("", config.Rank[rank]);
  for (int curse = 1; curse <= 3; ++curse) EXPECT_NE("", config.Curse[curse]);
  TVarkandConfig defaults;
  EXPECT_EQ(defaults.SFeed, config.SFeed);
  EXPECT_EQ(defaults.CursSev, config.CursSev);
  EXPECT_EQ(defaults.Closed, config.Closed);
}

}  // namespace
