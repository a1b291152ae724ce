// The nightly run's web pages on a prepared game: every page a strict XML
// parser accepts (xmllint), names and texts shown as typed, colours as
// classes, the charts' lines from the history, the web directory's set-up,
// a failed page that leaves the old one, and a reset day's pages.
#include <cstdio>
#include <filesystem>

#include "drivers.h"
#include "maint/maint_fixture.h"
#include "rules/config.h"
#include "support/text_search.h"

namespace {

const char* const kPages[] = {"index.html", "news.html", "deaths.html", "wall.html"};

// Whether xmllint (Debian's libxml2-utils) accepts the file as well-formed
// XML; "" when it does, else what it said.
std::string XmlProblems(const std::string& APath) {
  const std::string command = "xmllint --noout '" + APath + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "could not start xmllint";
  std::string said;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
  return ::pclose(pipe) == 0 ? "" : said.empty() ? "xmllint failed" : said;
}

bool HaveXmllint() {
  return std::system("command -v xmllint >/dev/null 2>&1") == 0;
}

}  // namespace

class WebPagesTest : public MaintTest {
 protected:
  void SetUp() override {
    MaintTest::SetUp();
    std::filesystem::create_directories(Root + "/site");
    Web = Root + "/site/web/";
    Session.Config().AssignKey("WEBDIR", Web);
  }

  // Rulers with names built to break a page, and ordinary ones.
  void PrepareGame() {
    const std::vector<std::string> names = {"<script>window.pwned=1</script>", "\"onerror=alert(1) x=\"",
                                            "Bj\x94rn & Sons", "Ann", "Bob"};
    for (size_t i = 0; i < names.size(); ++i) PutPlayer(names[i], 134, 1, 9000 - 1000 * static_cast<int64_t>(i));
    PutRoster(names);
    Put(Data + "VRK.NEWS", "|0CMay 14  9:05 PM |03<b>Ann</b> defeated Bob!\r\n");
    Put(Data + "VRK.DEATHS", "|06May 13  1:00 AM |03Baron Cid was weeded.\r\n");
    Put(Data + "Vrk.Wall", "|0EHello |09</div><script>x()</script>\n*Ann\n");
    Put(Data + "Vrk.Emperors", "Old King\n2\n");
    Put(Data + "Vrk.Emperor", "Old King on Jan 02 2025 10:00\r\n");
  }

  bool Run() {
    bool completed = false;
    LastLog = Logged([&] { completed = RunMaintenance(RunSetupOf(Session)); });
    return completed;
  }

  std::string Web, LastLog;
};

TEST_F(WebPagesTest, EveryPageParsesAndShowsNamesAsTyped) {
  PrepareGame();
  ASSERT_TRUE(Run()) << LastLog;
  for (const char* page : kPages) ASSERT_TRUE(Exists(Web + page)) << page;
  ASSERT_TRUE(Exists(Web + "varkand.css"));
  if (HaveXmllint()) {
    for (const char* page : kPages) EXPECT_EQ("", XmlProblems(Web + page)) << page;
  } else {
    std::printf("note: xmllint (libxml2-utils) is missing; the pages' parse is not checked\n");
  }
  const std::string front = Read(Web + "index.html");
  EXPECT_TRUE(Contains(front, "&lt;script&gt;window.pwned=1&lt;/script&gt;"));
  EXPECT_TRUE(Contains(front, "&quot;onerror=alert(1) x=&quot;"));
  EXPECT_TRUE(Contains(front, "Bj\xC3\xB6rn &amp; Sons"));  // code page 437's o-umlaut in UTF-8
  EXPECT_FALSE(Contains(front, "<script"));
  EXPECT_TRUE(Contains(front, "Old King"));
  const std::string news = Read(Web + "news.html");
  EXPECT_TRUE(Contains(news, "&lt;b&gt;Ann&lt;/b&gt; defeated Bob!"));
  EXPECT_TRUE(Contains(news, "class=\"f12 b0\""));
  EXPECT_FALSE(Contains(news, "|0C"));
  const std::string wall = Read(Web + "wall.html");
  EXPECT_TRUE(Contains(wall, "&lt;/div&gt;&lt;script&gt;x()&lt;/script&gt;"));
  EXPECT_TRUE(Contains(wall, "Anonymous"));
  EXPECT_FALSE(Contains(wall, "Ann"));  // an anonymous post keeps its writer's name to itself
  // One line a ruler in each chart, each of the one day recorded.
  EXPECT_EQ(10u, CountOf(front, "<g class=\"series\""));
  EXPECT_EQ(5u, CountOf(Read(Data + "Vrk.History"), "\n"));
}

TEST_F(WebPagesTest, ASecondRunOfTheDayReplacesTheDaysPoints) {
  PrepareGame();
  ASSERT_TRUE(Run()) << LastLog;
  PutPlayer("Ann", 134, 1, 123456);
  ASSERT_TRUE(Run()) << LastLog;
  const std::string history = Read(Data + "Vrk.History");
  EXPECT_EQ(5u, CountOf(history, "\n"));
  EXPECT_TRUE(Contains(history, "\t123456\t")) << history;
  EXPECT_TRUE(Contains(Read(Web + "index.html"), "123,456"));
}

TEST_F(WebPagesTest, TheWebDirectoryIsMadeOnlyWhenItsParentExists) {
  PrepareGame();
  ASSERT_FALSE(Exists(Web));
  ASSERT_TRUE(Run()) << LastLog;
  EXPECT_TRUE(Exists(Web + "index.html"));
  Session.Config().AssignKey("WEBDIR", Root + "/nowhere/web");
  EXPECT_THROW(Run(), EVrkConfigError);
  EXPECT_FALSE(Exists(Root + "/nowhere"));
}

TEST_F(WebPagesTest, APageThatCannotBeWrittenLeavesTheOldOne) {
  PrepareGame();
  ASSERT_TRUE(Run()) << LastLog;
  const std::string oldWall = Read(Web + "wall.html");
  std::filesystem::remove(Web + "news.html");
  std::filesystem::create_directories(Web + "news.html");
  Put(Data + "Vrk.Wall", "A new post on the Wall\nBob\n");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Contains(LastLog, "The web pages could not be written")) << LastLog;
  EXPECT_EQ(oldWall, Read(Web + "wall.html"));
  for (const auto& entry : std::filesystem::directory_iterator(Web)) {
    EXPECT_NE('.', entry.path().filename().string()[0]) << "a hidden file was left";
  }
}

TEST_F(WebPagesTest, AResetDayShowsTheNewRoundAndTheWinner) {
  PrepareGame();
  ASSERT_TRUE(Run()) << LastLog;
  Put(Data + "Vrk.Over", "Ann on May 14 2025 21:05\r\n");
  ASSERT_TRUE(Run()) << LastLog;
  const std::string front = Read(Web + "index.html");
  EXPECT_TRUE(Contains(front, "No realms yet.")) << front;
  EXPECT_TRUE(Contains(front, "<td class=\"name\">Ann</td>")) << front;  // in the hall of fame
  EXPECT_TRUE(Contains(front, "Old King"));
  EXPECT_EQ(0u, CountOf(front, "<g class=\"series\""));
  EXPECT_EQ("", Read(Data + "Vrk.History"));
}
