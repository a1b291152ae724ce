/*
 * Checks the drop-file readers for DOOR32.SYS, DOOR.SYS, DORINFO*.DEF and INFO.* files, the choice
 * of reader by file name, and that a file that cannot be read leaves the drop info as it was. Each
 * case writes its text to a file, runs one reader on a fresh TDoorDropInfo and compares every
 * field the readers may set in one described line. A stray change to any field therefore fails the
 * case. Line numbers given to Lines count from 1.
 */
#include "doorkit/dropfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "support/door_fixture.h"
#include "support/drop_file_lines.h"

namespace {

using namespace std::string_literals;

class DropFileTest : public DoorTest {
 protected:
  // Every field a reader may set, in one line.
  static std::string Described(const TDoorDropInfo& d) {
    // Unset fields show their defaults: baud 38400, and record 1 for DOOR32.SYS and DOOR.SYS but 0
    // for the other two readers, as the cases below expect.
    return "type=" + std::to_string(d.ComType) + " com=" + std::to_string(d.ComNum) +
           " baud=" + std::to_string(d.Baud) + " rec=" + std::to_string(d.RecPos) + " real='" +
           d.RealName + "' alias='" + d.Alias + "' access=" + std::to_string(d.Access) +
           " secs=" + std::to_string(d.MaxSeconds) + (d.Emulation == etANSI ? " ANSI" : " ASCII") +
           " node=" + std::to_string(d.Node) + " fairy=" + std::to_string(d.Fairy) +
           " clean=" + std::to_string(d.Clean);
  }

  static std::string Lines(int ACount, const std::map<int, std::string>& AGiven) {
    return DropFileLines(ACount, AGiven);
  }

  struct TCase {
    const char* what;
    std::string content;
    std::string expected;
  };

  // Every case rewrites the same file name, so the reader never sees an earlier case's text.
  void CheckReader(const char* AFileName, void (*ARead)(TDoorDropInfo&, const std::string&),
                   const std::vector<TCase>& ACases) {
    for (const auto& c : ACases) {
      TDoorDropInfo info;
      ARead(info, WriteFile(AFileName, c.content));
      EXPECT_EQ(c.expected, Described(info)) << c.what;
    }
  }
};

TEST_F(DropFileTest, Door32Sys) {
  CheckReader(
      "door32.sys", ReadDoor32Sys,
      {
          {"complete",
           "2\r\n5\r\n57600\r\nX\r\n12\r\nTest User\r\nTester\r\n20\r\n45\r\n1\r\n3\r\n",
           "type=2 com=5 baud=57600 rec=12 real='Test User' alias='Tester' access=20 secs=2700 "
           "ANSI node=3 fairy=0 clean=0"},
          {"two lines, LF only", "2\n5\n",
           "type=2 com=5 baud=38400 rec=1 real='' alias='' access=0 secs=0 ANSI node=0 fairy=0 "
           "clean=0"},
          {"blank before a number, blank after one",
           Lines(11, {{6, " Ann "}, {9, " 45"}, {10, "0"}, {11, "3 "}}),
           "type=0 com=-1 baud=38400 rec=1 real=' Ann ' alias='' access=0 secs=2700 ASCII node=0 "
           "fairy=0 clean=0"},
          {"time beyond 32 bits of seconds, kind beyond a byte",
           Lines(11, {{1, "258"}, {2, "4"}, {9, "99999999"}}),
           "type=0 com=4 baud=38400 rec=1 real='' alias='' access=0 secs=2147483647 ANSI node=0 "
           "fairy=0 clean=0"},
          {"binary and one huge line", "\0\xff\x01junk"s + std::string(1 << 20, '9') + "\n-7\n",
           "type=0 com=-7 baud=38400 rec=1 real='' alias='' access=0 secs=0 ANSI node=0 fairy=0 "
           "clean=0"},
      });
}

TEST_F(DropFileTest, DoorSys) {
  CheckReader(
      "DOOR.SYS", ReadDoorSys,
      {
          {"complete",
           Lines(52, {{1, "COM12:"},
                      {4, "3"},
                      {5, "19200"},
                      {10, "Ann Smith"},
                      {15, "50"},
                      {18, "1800"},
                      {20, "gr"},
                      {26, "7"},
                      {36, "Ann"}}),
           "type=1 com=12 baud=19200 rec=7 real='Ann Smith' alias='Ann' access=50 secs=1800 ANSI "
           "node=3 fairy=0 clean=0"},
          {"COM0 is local", Lines(52, {{1, "COM0:"}, {20, "NG"}}),
           "type=0 com=0 baud=38400 rec=1 real='' alias='' access=0 secs=0 ASCII node=0 fairy=0 "
           "clean=0"},
          {"port line too short, GR with a blank", Lines(52, {{1, "CO"}, {20, "GR "}}),
           "type=0 com=0 baud=38400 rec=1 real='' alias='' access=0 secs=0 ASCII node=0 fairy=0 "
           "clean=0"},
          {"empty file", "",
           "type=0 com=0 baud=38400 rec=1 real='' alias='' access=0 secs=0 ASCII node=0 fairy=0 "
           "clean=0"},
      });
}

TEST_F(DropFileTest, DorinfoDef) {
  CheckReader(
      "DORINFO1.DEF", ReadDorinfoDef,
      {
          {"complete, empty last name",
           Lines(13, {{4, "COM2"},
                      {5, "2400 BAUD,N,8,1"},
                      {7, "TESTER"},
                      {10, "1"},
                      {11, "30"},
                      {12, "60"}}),
           "type=1 com=2 baud=2400 rec=0 real='TESTER' alias='TESTER' access=30 secs=3600 ANSI "
           "node=0 fairy=0 clean=0"},
          {"speed without a space, last name given, COM0",
           Lines(13, {{4, "COM0"}, {5, "19200"}, {7, "Ann"}, {8, "Lee"}, {10, "0"}}),
           "type=0 com=0 baud=38400 rec=0 real='Ann Lee' alias='Ann' access=0 secs=0 ASCII "
           "node=0 fairy=0 clean=0"},
          {"two lines", "BBS\nSysop\n",
           "type=0 com=0 baud=38400 rec=0 real='' alias='' access=0 secs=0 ANSI node=0 fairy=0 "
           "clean=0"},
      });
}

TEST_F(DropFileTest, InfoFile) {
  CheckReader(
      "INFO.1", ReadInfoFile,
      {
          {"complete",
           Lines(14, {{1, "5"},
                      {2, "3"},
                      {4, "fairy yes"},
                      {5, "10"},
                      {6, "Ali"},
                      {7, "Ann"},
                      {8, "Lee"},
                      {9, "7"},
                      {10, "9600"},
                      {12, "telnet"},
                      {14, "Clean Mode On"}}),
           "type=2 com=7 baud=9600 rec=5 real='Ann Lee' alias='Ali' access=0 secs=600 ANSI "
           "node=0 fairy=1 clean=1"},
          {"WC5, ASCII", Lines(14, {{2, "1"}, {7, "Ann"}, {12, "WC5"}}),
           "type=3 com=0 baud=38400 rec=0 real='Ann' alias='' access=0 secs=0 ASCII node=0 "
           "fairy=0 clean=0"},
          {"LOCAL", Lines(14, {{12, "LOCAL"}}),
           "type=0 com=0 baud=38400 rec=0 real='' alias='' access=0 secs=0 ANSI node=0 fairy=0 "
           "clean=0"},
          {"short file: an unknown kind is serial", "1\n",
           "type=1 com=0 baud=38400 rec=1 real='' alias='' access=0 secs=0 ANSI node=0 fairy=0 "
           "clean=0"},
      });
}

TEST_F(DropFileTest, ReaderIsChosenByNameWithoutRegardToCase) {
  // Every line "7": each reader leaves its own mark.
  const std::string sevens = [] {
    std::string s;
    for (int i = 0; i < 52; ++i) s += "7\n";
    return s;
  }();
  auto readerUsed = [](const TDoorDropInfo& d) {
    if (d.ComType == 7) return "DOOR32.SYS";
    if (d.Node == 7) return "DOOR.SYS";
    if (d.ComType == 1) return "INFO";
    if (d.RealName == "7 7") return "DORINFO";
    return "none";
  };
  struct {
    const char* path;
    bool accepted;
    const char* reader;
  } cases[] = {
      {"bbs/node1/door32.sys", true, "DOOR32.SYS"},
      {"bbs/node2/Door.Sys", true, "DOOR.SYS"},
      {"door.sys.d/dorinfo1.def", true, "DOOR.SYS"},
      {"node3/dorinfo3.def", true, "DORINFO"},
      {"node4/info.2", true, "INFO"},
      {"node5/chain.txt", false, "none"},
  };
  // The name's case does not matter ("Door.Sys" picks DOOR.SYS); a name matching no format is
  // refused, and the untouched info shows "none".
  for (const auto& c : cases) {
    TDoorDropInfo info;
    EXPECT_EQ(c.accepted, ReadDropFile(info, WriteFile(c.path, sevens))) << c.path;
    EXPECT_STREQ(c.reader, readerUsed(info)) << c.path;
  }
}

// A missing file, a directory and a file without read permission each make ReadDropFile return
// false. They leave the alias and the default ComNum 0 as they were, and calling a reader directly
// on a missing file changes nothing either.
TEST_F(DropFileTest, UnreadableFileChangesNothing) {
  TDoorDropInfo info;
  info.Alias = "kept";
  EXPECT_FALSE(ReadDropFile(info, Path("missing/door32.sys")));
  ReadDoor32Sys(info, Path("missing/door32.sys"));

  WriteFile("dir/door.sys/placeholder", "x");
  EXPECT_FALSE(ReadDropFile(info, Path("dir/door.sys")));

  if (::geteuid() != 0) {  // root reads anything
    std::string locked = WriteFile("locked/DORINFO1.DEF", "a\nb\nc\nCOM2\n");
    // Mode 0 removes read permission, so opening the file fails for a non-root user.
    ASSERT_EQ(0, ::chmod(locked.c_str(), 0));
    EXPECT_FALSE(ReadDropFile(info, locked));
  }
  EXPECT_EQ("kept", info.Alias);
  EXPECT_EQ(0, info.ComNum);
}

}  // namespace
