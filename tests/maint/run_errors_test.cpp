// A run that met errors says how many in its closing line and reports
// failure, whichever step met them.
#include "drivers.h"
#include "maint/maint_fixture.h"

// Declared first so that TErrorCase can take a reference to the fixture, while the fixture in turn
// takes TErrorCase as its parameter type.
class RunErrorsTest;

namespace {

// One step's failure: Title names the instance, Prepare builds the game, Completed is what
// RunMaintenance must return, and Closing is the text between the two rules of the last block.
struct TErrorCase {
  const char* Title;
  std::function<void(RunErrorsTest&)> Prepare;
  bool Completed;
  const char* Closing;
};

}  // namespace

// The using-declarations make the fixture's members public, so the case lambdas, which live
// outside the class, can reach them.
class RunErrorsTest : public MaintTest, public ::testing::WithParamInterface<TErrorCase> {
 public:
  using MaintTest::Data;
  using MaintTest::Players;
  using MaintTest::Put;
  using MaintTest::PutRoster;
  using MaintTest::Root;

  // A path the run cannot write a file to, even as root.
  void Block(const std::string& APath) { std::filesystem::create_directories(APath); }
  void TwoRealms() {
    PutPlayer("Ann", 130);
    PutPlayer("Bob", 131);
    PutRoster({"Ann", "Bob"});
  }
};

TEST_P(RunErrorsTest, TheClosingLineCountsTheErrors) {
  GetParam().Prepare(*this);
  // Starts as the opposite of the expected value, so a run that never assigns it fails the check
  // instead of passing by default.
  bool completed = !GetParam().Completed;
  const std::string log = Logged([&] { completed = RunMaintenance(RunSetupOf(Session)); });
  EXPECT_EQ(GetParam().Completed, completed) << log;
  // The closing block is framed by two rules of 51 '=' characters, and the check below matches it
  // whole.
  const std::string rule(51, '=');
  EXPECT_TRUE(LogHas(log, "\n" + rule + "\n  " + GetParam().Closing + "\n" + rule + "\n\n")) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunErrorsTest,
    ::testing::Values(TErrorCase{"none", [](RunErrorsTest& t) { t.TwoRealms(); }, true,
                                 "Maintenance completed successfully"},
                      TErrorCase{"a board",
                                 [](RunErrorsTest& t) {
                                   t.TwoRealms();
                                   // A directory standing where the board file should go makes
                                   // writing it fail even as root.
                                   t.Block(t.Data + "VRK.TOP10.1");
                                 },
                                 false, "Maintenance completed with 1 error"},
                      TErrorCase{"two boards",
                                 [](RunErrorsTest& t) {
                                   t.TwoRealms();
                                   t.Block(t.Data + "VRK.TOP10.1");
                                   t.Block(t.Data + "VRK.TOP10.2");
                                 },
                                 false, "Maintenance completed with 2 errors"},
                      TErrorCase{"the last emperors' board",
                                 [](RunErrorsTest& t) {
                                   t.TwoRealms();
                                   // A last-emperor line means the third board has something to
                                   // build, so blocking it matters.
                                   t.Put(t.Data + "Vrk.Emperor", "Ann on May 14\r\n");
                                   t.Block(t.Data + "VRK.TOP10.3");
                                 },
                                 false, "Maintenance completed with 1 error"},
                      TErrorCase{"a web page",
                                 [](RunErrorsTest& t) {
                                   t.TwoRealms();
                                   // Setting WEBDIR turns on the web pages, so the blocked page is
                                   // written and fails.
                                   Session.Config().AssignKey("WEBDIR", t.Root + "/web");
                                   t.Block(t.Root + "/web/news.html");
                                 },
                                 false, "Maintenance completed with 1 error"},
                      TErrorCase{"a web page on a reset day",
                                 [](RunErrorsTest& t) {
                                   // A reset day needs no realms; its closing line reads "Round
                                   // reset complete" in place of the usual text.
                                   t.Put(t.Data + "Vrk.Over", "Ann on May 14\r\n");
                                   Session.Config().AssignKey("WEBDIR", t.Root + "/web");
                                   t.Block(t.Root + "/web/index.html");
                                 },
                                 false, "Round reset complete with 1 error"},
                      TErrorCase{"an unreadable record",
                                 [](RunErrorsTest& t) {
                                   t.TwoRealms();
                                   // An empty record file for Cid sits between two valid realms
                                   // and must count as exactly one error.
                                   t.Put(t.Players + "CID", "");
                                   t.PutRoster({"Ann", "Cid", "Bob"});
                                 },
                                 false, "Maintenance completed with 1 error"},
                      TErrorCase{"the run lock",
                                 [](RunErrorsTest& t) {
                                   // The lock path is a link into a directory that does not exist,
                                   // so the lock cannot be taken; that counts as one error and
                                   // makes the run report failure.
                                   std::filesystem::create_symlink(t.Root + "/nowhere/lock",
                                                                   t.Data + ".vrk-maint.lock");
                                 },
                                 false, "Maintenance completed with 1 error"},
                      TErrorCase{
                          "a clean reset",
                          [](RunErrorsTest& t) { t.Put(t.Data + "Vrk.Over", "Ann on May 14\r\n"); },
                          true, "Round reset complete"},
                      TErrorCase{"the hall of fame on a reset day",
                                 [](RunErrorsTest& t) {
                                   t.Put(t.Data + "Vrk.Over", "Ann on May 14\r\n");
                                   t.Block(t.Data + "Vrk.Emperors");
                                 },
                                 false, "Round reset complete with 1 error"},
                      TErrorCase{"a round file the reset cannot delete",
                                 [](RunErrorsTest& t) {
                                   t.Put(t.Data + "Vrk.Over", "Ann on May 14\r\n");
                                   // A non-empty directory named VRK.NEWS cannot be deleted as a
                                   // round file.
                                   t.Block(t.Data + "VRK.NEWS/kept");
                                 },
                                 false, "Round reset complete with 1 error"}),
    [](const ::testing::TestParamInfo<TErrorCase>& AInfo) {
      std::string name;
      // Instance names may hold only letters, digits and '_', so any other character becomes '_':
      // "a board" becomes "a_board".
      for (const char* c = AInfo.param.Title; *c; ++c) name += std::isalnum(*c) ? *c : '_';
      return name;
    });
