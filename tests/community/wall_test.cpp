/*
 * Tests the Varkand Wall, a board of WALL_SLOTS messages kept in data/Vrk.Wall as alternating body
 * and author lines. DoWall lists the slots from the last down to slot 0 between a heading and a
 * closing rule, pausing at More prompts. Depending on WallAccess, it then asks whether to write
 * and whether to sign anonymously. A new message goes into slot 0, the rest move down one and the
 * last is dropped. WallTest queues keys and runs DoWall; WriteWall writes slots through
 * WallFileText, and ParseWall reads the file back into slots.
 */
#include "community/wall.h"

#include "support/feature_fixture.h"
#include "platform/files.h"
#include "year/text_in_order.h"

namespace {

const std::string RULE = "|09     -----------------------------------------|07\r\n";
const std::string HEADING = "\r\n|0F                   The Varkand Wall|07\r\n" + RULE;
const std::string WRITE_QUESTION = "|05Write on The Varkand Wall? |0C(|0Ay|0C/|0AN|0C)|07: ";
const std::string ANONYMOUS_QUESTION = "|02Write Anonymously? |0C(|0Ay|0C/|0AN|0C)|07: ";
const std::string POSTED = "\r\n|0AYour message has been posted to The Varkand Wall.|07\r\n";

// Filler text of one repeated character.
std::string Line(char AChar, size_t ALength) {
  return std::string(ALength, AChar);
}

class WallTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    SetUpCaller();
    // Access 3 asks both the write and the anonymous question.
    P.Stats.WallAccess = 3;
  }

  std::string Wall(const std::string& AKeys) {
    Io.Type(AKeys);
    DoWall(Call(), P);
    return Output();
  }
  std::string WallFile() { return ReadFileBytes(Path("data/Vrk.Wall")); }
  void WriteWall(const TWallSlots& ASlots) { WriteFile("data/Vrk.Wall", WallFileText(ASlots)); }
};

// With no file, the default message fills slot 0. Every other slot gets an empty body and the
// author "Nobody", and the file is written even though access 1 only reads.
TEST_F(WallTest, AMissingWallIsCreatedWithTheDefaultMessage) {
  P.Stats.WallAccess = 1;
  std::string out = Wall("");
  ASSERT_TRUE(Contains(out, HEADING));
  EXPECT_EQ(HEADING + "|07Live long and conquer!\r\n    |03- |09Zanth Orrel|07\r\n\r\n" + RULE,
            out.substr(out.find(HEADING)));
  std::string expected = "Live long and conquer!\nZanth Orrel\n";
  for (int i = 1; i < WALL_SLOTS; ++i) expected += "\nNobody\n";
  EXPECT_EQ(expected, WallFile());
}

TEST_F(WallTest, AShortWallFileFillsTheFirstSlots) {
  // CR LF, LF and a lone CR all end a line. The seventh line "four" has no author line and gets
  // "Nobody", and slots past it stay empty.
  WriteFile("data/Vrk.Wall", "one\r\nAnn\r\ntwo\nBob\nthree\rCy\rfour\n");
  TWallSlots slots = ParseWall(ReadFileBytes(Path("data/Vrk.Wall")));
  EXPECT_EQ("Cy", slots[2].Author);
  EXPECT_EQ("four", slots[3].Body);
  EXPECT_EQ("Nobody", slots[3].Author);
  EXPECT_EQ("", slots[4].Body);
  P.Stats.WallAccess = 1;
  EXPECT_TRUE(TextInOrder(
      Wall(""), {HEADING + "|07four\r\n    |03- |09Nobody|07\r\n\r\n",
                 "|07three\r\n    |03- |09Cy|07\r\n\r\n", "|07two\r\n    |03- |09Bob|07\r\n\r\n",
                 "|07one\r\n    |03- |09Ann|07\r\n\r\n" + RULE}));
}

// Ten full messages fill about three screens: a 300-character message
// takes four rows. Q stops the listing; the rule line and the question to
// write still follow.
TEST_F(WallTest, ALongWallPagesByScreenRows) {
  // 300 characters is the longest body accepted (see MessageLengths); slot i is filled with letter
  // 'a' + i.
  TWallSlots slots;
  for (int i = 0; i < WALL_SLOTS; ++i) slots[i] = {Line(static_cast<char>('a' + i), 300), "Bob"};
  WriteWall(slots);
  const std::string more = "|0E-- More -- ";
  // Two spaces answer the two More prompts, and n declines to write.
  std::string out = Wall("  n");
  EXPECT_EQ(2u, CountOf(out, more));
  EXPECT_TRUE(TextInOrder(out, {"|07" + Line('j', 300), Line('h', 300), more, Line('g', 300),
                                Line('d', 300), more, "    |03- |09Bob", Line('c', 300),
                                "|07" + Line('a', 300) + "\r\n    |03- |09Bob|07\r\n\r\n" + RULE +
                                    "\r\n" + WRITE_QUESTION}));

  // q at the first More stops the listing; the prompt is blanked with 60 spaces, and the rule and
  // write question still follow.
  out = Wall("qn");
  EXPECT_EQ(1u, CountOf(out, more));
  EXPECT_FALSE(Contains(out, Line('g', 300)));
  EXPECT_TRUE(Contains(out, "\r" + std::string(60, ' ') + "\r" + RULE + "\r\n" + WRITE_QUESTION));
}

// An author starting with "*" was anonymous. Below access 4 it shows as "Anonymous"; at 4 and up
// the stored "*Bob" shows. The write question starts at access 2, and the anonymous question is
// asked at 3 but not at 2, 4 or 9. Each key string answers exactly what is asked, leaving no
// input.
TEST_F(WallTest, AccessDecidesTheQuestionsAndTheAnonymousSignature) {
  TWallSlots slots;
  slots[0] = {"a secret from the shadows", "*Bob"};
  slots[1] = {"signed and proud of it", "Cy"};
  WriteWall(slots);
  struct {
    int64_t access;
    std::string keys;
    std::string signature;
    bool asksToWrite, asksAnonymous;
  } cases[] = {{1, "", "|09Anonymous|07", false, false},
               {2, "n", "|09Anonymous|07", true, false},
               {3, "yy\r", "|09Anonymous|07", true, true},
               {4, "n", "|09*Bob|07", true, false},
               {9, "n", "|09*Bob|07", true, false}};
  for (const auto& c : cases) {
    P.Stats.WallAccess = c.access;
    std::string out = Wall(c.keys);
    EXPECT_TRUE(Contains(out, "|07a secret from the shadows\r\n    |03- " + c.signature + "\r\n"))
        << c.access;
    EXPECT_TRUE(Contains(out, "    |03- |09Cy|07\r\n")) << c.access;
    EXPECT_EQ(c.asksToWrite, Contains(out, RULE + "\r\n" + WRITE_QUESTION)) << c.access;
    EXPECT_EQ(c.asksAnonymous, Contains(out, ANONYMOUS_QUESTION)) << c.access;
    EXPECT_TRUE(Io.Input.empty()) << c.access;
  }
}

// Lines are joined by single spaces. "123456789" (9 characters) is too short. Five lines of 72
// make 5×72+4 = 364, over 300, and the editor stops after the fifth line, leaving "zz\r" unread.
// 4×72+8+4 = 300 is accepted.
TEST_F(WallTest, MessageLengths) {
  const std::string l72 = Line('x', 72);
  const std::string l8 = Line('y', 8);
  struct {
    std::string name, typed, line;
    bool posted;
    std::string leftOver;  // typed keys the editor never reads
  } cases[] = {
      {"nine characters", "123456789\r\r", "|0CMessage too short, Entry Aborted.|07\r\n", false,
       ""},
      {"nothing typed", "\r", "|0CMessage too short, Entry Aborted.|07\r\n", false, ""},
      {"five lines of 72 make 364",
       l72 + "\r" + l72 + "\r" + l72 + "\r" + l72 + "\r" + l72 + "\rzz\r",
       "|0CMessage too long, Entry Aborted.|07\r\n", false, "zz\r"},
      {"exactly 300", l72 + "\r" + l72 + "\r" + l72 + "\r" + l72 + "\r" + l8 + "\r\r\r",
       "|07" + l72 + " " + l72 + " " + l72 + " " + l72 + " " + l8 + "\r\n", true, ""},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty wall, so slot 0 has a body only if posted.
    WriteWall(TWallSlots());
    std::string out = Wall("yn" + c.typed);
    EXPECT_TRUE(Contains(out, c.line)) << c.name;
    EXPECT_EQ(c.posted, Contains(out, POSTED)) << c.name;
    EXPECT_EQ(c.posted ? 300u : 0u, ParseWall(WallFile())[0].Body.size()) << c.name;
    EXPECT_EQ(c.leftOver, std::string(Io.Input.begin(), Io.Input.end())) << c.name;
    Io.Input.clear();
  }
}

// yy chooses to write anonymously. After n at the preview, the editor restarts without asking
// about anonymity again, and the post is signed "*Ann Lee". Typed |0E codes are stored as typed,
// and the default message moves to slot 1.
TEST_F(WallTest, APreviewAnsweredNoStartsAgainAndKeepsTheAnonymousChoice) {
  std::string out = Wall("yyfirst try here\r\rnsecond try|0E here\r\r\r");
  EXPECT_TRUE(TextInOrder(
      out,
      {"\r\n|07Enter a message for the Varkand Wall (Press Return on a blank line to end):|07\r\n"
       "|03: |0F",
       "\r\n" + RULE + "|07first try here\r\n    |03- |09Anonymous|07\r\n" + RULE +
           "|03Does this look OK? |0C(|0AY|0C/|0An|0C)|07: ",
       "|07Enter a message", "|07second try|0E here\r\n    |03- |09Anonymous|07\r\n", POSTED}));
  TWallSlots slots = ParseWall(WallFile());
  EXPECT_EQ("second try|0E here", slots[0].Body);
  EXPECT_EQ("*Ann Lee", slots[0].Author);
  EXPECT_EQ("Live long and conquer!", slots[1].Body);
}

// Slot i holds "message number WALL_SLOTS - i", so slot 0 has the highest number. After the post,
// the new message by Ann Lee (access 2 asks no anonymous question) takes slot 0, and "message
// number 1" is gone.
TEST_F(WallTest, TheEleventhPostDropsTheOldest) {
  TWallSlots slots;
  for (int i = 0; i < WALL_SLOTS; ++i) {
    slots[i] = {"message number " + std::to_string(WALL_SLOTS - i), "Writer"};
  }
  WriteWall(slots);
  P.Stats.WallAccess = 2;
  // Ten messages run past one page: a key at the prompt shows the rest.
  EXPECT_TRUE(Contains(Wall(" ythe newest message\r\r\r"), POSTED));
  std::vector<std::string> lines = SplitLines(WallFile());
  ASSERT_EQ(20u, lines.size());
  EXPECT_EQ("the newest message", lines[0]);
  EXPECT_EQ("Ann Lee", lines[1]);
  EXPECT_EQ("message number 10", lines[2]);
  EXPECT_EQ("message number 2", lines[18]);
}

TEST_F(WallTest, ControlBytesNeitherBreakTheFileNorReachTheScreen) {
  // A Wall file edited by hand with an escape sequence, a bell and a lone bar.
  WriteFile("data/Vrk.Wall", "a\x1b[2Jb\x07|c\x7f\nEve\x1b[H\n");
  P.Stats.WallAccess = 2;
  // Control bytes read from the file become spaces on screen and in the rewritten file, while
  // typed control bytes are dropped; the lone "|" is kept either way.
  std::string out = Wall("ytyped\x01\x02 and\x1f |\r\r\r");
  EXPECT_TRUE(Contains(out, "|07a [2Jb |c \r\n    |03- |09Eve [H|07\r\n"));
  std::vector<std::string> lines = SplitLines(WallFile());
  ASSERT_EQ(20u, lines.size());
  EXPECT_EQ("typed and |", lines[0]);
  EXPECT_EQ("a [2Jb |c ", lines[2]);
  EXPECT_EQ("Eve [H", lines[3]);
}

TEST_F(WallTest, AWallThatCannotBeWrittenIsReported) {
  // A directory at the wall path makes both creating and saving fail. Each error is shown, the
  // default message is still displayed, and nothing is posted.
  EnsureDirectory(Path("data/Vrk.Wall"));
  std::string out = Wall("ynsomething to say\r\r\r");
  EXPECT_TRUE(TextInOrder(out, {HEADING + "|0CCould not create Vrk.Wall: ",
                                "|07Live long and conquer!\r\n", "|0CFailed to save: "}));
  EXPECT_FALSE(Contains(out, POSTED));
}

}  // namespace
