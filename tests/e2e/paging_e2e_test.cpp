// Long lists through the built door: a caller on a 24-line screen is asked
// "-- More --" before the list runs off the top.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "e2e/harness.h"

namespace {

const std::string STATS =
    "0 5000 1000 10000 5000 20 0 0 0 0 0 2 0 0 15 0 0 0 4 8 0 30 20 0 10 0 0 0 0 0 5 3 1 0 0 0 0";
const std::string COMMAND_PROMPT = "Your command (? for menu): ";
// The prompt as the caller reads it, colours left out.
const std::string MORE = "-- More -- (Q=quit, any other key=continue): ";

std::string RulerName(int AIndex) {
  return "Ruler " + std::to_string(AIndex);
}

TEST(PagingE2E, FortyRulersPageAtTheMorePrompt) {
  TDoorHarness door(VARKAND_BINARY);
  std::string roster;
  for (int i = 1; i <= 40; ++i) {
    roster += RulerName(i) + "\n";
    std::string file = RulerName(i);
    for (char& c : file) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    door.WriteFile("players/" + file, "Mar 01\nMar 02 61\n 9:00AM\n" + STATS + "\n");
  }
  door.WriteFile("data/VRK.PLAYERS", roster);
  const int fd = door.ConnectCaller();
  door.Start({"-D" + door.WriteFile("node1/door32.sys", Door32Sys(2, fd))});
  ASSERT_TRUE(door.Expect("Press any key")) << door.Seen();
  door.Send(" ");
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();

  // The blank line, the heading and 20 rulers fill the first page.
  door.Send("l");
  ASSERT_TRUE(door.Expect("-- More --")) << door.Seen();
  std::string page = StripAnsi(door.Seen());
  page = page.substr(page.rfind("--- Varkand Rulers ---"));
  EXPECT_NE(std::string::npos, page.find(RulerName(20) + " ")) << page;
  EXPECT_EQ(std::string::npos, page.find(RulerName(21) + " ")) << page;
  door.Send(" ");
  ASSERT_TRUE(door.Expect(RulerName(40) + " ")) << door.Seen();
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();

  // Q at the prompt ends the list and goes back to the menu.
  door.Send("l");
  ASSERT_TRUE(door.Expect("-- More --")) << door.Seen();
  door.Send("q");
  ASSERT_TRUE(door.Expect(COMMAND_PROMPT)) << door.Seen();
  std::string rest = StripAnsi(door.Seen());
  rest = rest.substr(rest.rfind(MORE));
  EXPECT_EQ(std::string::npos, rest.find(RulerName(21) + " ")) << rest;

  door.Send("q");
  ASSERT_TRUE(door.Expect("Really quit Varkand?")) << door.Seen();
  door.Send("\r");
  EXPECT_EQ(0, door.WaitExit());
}

}  // namespace
