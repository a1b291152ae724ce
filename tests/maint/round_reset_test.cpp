// The round reset.
#include "maint/round_reset.h"

#include "maint/maint_fixture.h"

// With no Vrk.Over flag, the reset returns false, logs nothing and leaves the roster in place.
TEST_F(MaintTest, NoRoundEndFlagNoReset) {
  PutRoster({"Ann"});
  EXPECT_EQ("", Logged([&] { EXPECT_FALSE(RoundReset(Players, Data, Messages, Mail)); }));
  EXPECT_TRUE(Exists(Data + "VRK.PLAYERS"));
}

TEST_F(MaintTest, AnUnknownWinnerEntersNoHallOfFame) {
  // An empty flag yields the winner "(unknown)", and no Hall of Fame file is created.
  Put(Data + "Vrk.Over", "");
  PutRoster({"Ann"});
  PutPlayer("Ann", 130);
  const std::string log = Logged([&] { EXPECT_TRUE(RoundReset(Players, Data, Messages, Mail)); });
  EXPECT_EQ(
      "========================================================\n"
      "  ROUND OVER -- Resetting (winner: (unknown))\n"
      "========================================================\n"
      "  - 1 player record purged\n"
      "  - Round aggregate files deleted\n"
      "  - New round ready. Next caller starts fresh.\n"
      "\n",
      log);
  EXPECT_FALSE(Exists(Data + "Vrk.Emperors"));
  EXPECT_FALSE(Exists(Players + "ANN"));

  // The first reset deleted the roster, so this one purges 0 records. The name is split at the
  // last " on ", with the CRLF ignored.
  Put(Data + "Vrk.Over", "Lord on High on May 14 2025 21:05\r\n");
  EXPECT_TRUE(LogHas(Logged([&] { RoundReset(Players, Data, Messages, Mail); }),
                     "  - Lord on High added to Hall of Fame\n  - 0 player records purged\n"));
  EXPECT_EQ("Lord on High\n1\n", Read(Data + "Vrk.Emperors"));
}

// The roster cannot be read, so the reset stops after counting the winner
// and leaves the flag; the next run must not count the winner again.
TEST_F(MaintTest, AResetRunAgainCountsTheWinnerOnce) {
  // The flag names Alric crowned; Vrk.Emperors already counts him twice, so the count must end at
  // 3 and not 4.
  Put(Data + "Vrk.Over", "Alric on May 14 2025 21:05\r\n");
  Put(Data + "Vrk.Emperors", "Alric\n2\n");
  ::chmod((Data + "Vrk.Emperors").c_str(), 0666);
  PutRoster({"Ann"});
  ::chmod((Data + "VRK.PLAYERS").c_str(), 0);
  Logged([&] {
    // A throw of EVrkPlayerError turns into 3 and a normal return into 0, so checking for 3 proves
    // that the reset stopped on the roster.
    EXPECT_EQ(3, AsUnprivileged([&] {
                try {
                  RoundReset(Players, Data, Messages, Mail);
                } catch (const EVrkPlayerError&) {
                  return 3;
                }
                return 0;
              }));
  });
  // The count rose from 2 to 3 before the failure, and the flag is still there for the next run to
  // retry.
  EXPECT_EQ("Alric\n3\n", Read(Data + "Vrk.Emperors"));
  ASSERT_TRUE(Exists(Data + "Vrk.Over"));

  ::chmod((Data + "VRK.PLAYERS").c_str(), 0644);
  // With the roster readable again, the reset finishes and logs the crowning, yet the count stays
  // at 3, so the win recorded before the failure is not counted twice.
  const std::string log = Logged([&] { EXPECT_TRUE(RoundReset(Players, Data, Messages, Mail)); });
  EXPECT_TRUE(LogHas(log, "  - Alric added to Hall of Fame\n")) << log;
  EXPECT_EQ("Alric\n3\n", Read(Data + "Vrk.Emperors"));
  // The board is rebuilt from the counts, and the name is padded to a fixed width before the
  // crowned total.
  EXPECT_EQ(
      "  |06Varkand Hall of Fame -- Top 1\r\n \r\n"
      "|07 1|05. |02Alric                  |03crowned 3 times\r\n",
      Read(Data + "VRK.TOP10.4"));

  // The next round's win counts again.
  Put(Data + "Vrk.Over", "Alric on Jun 20 2025 08:00\r\n");
  Logged([&] { RoundReset(Players, Data, Messages, Mail); });
  EXPECT_EQ("Alric\n4\n", Read(Data + "Vrk.Emperors"));
}

// The roster holds an empty entry, a padded name with a slash, and "Ann" followed by a NUL and
// "x"; the "Ann" record and feeds must still outlive the reset.
TEST_F(MaintTest, AResetDeletesTheRealmsAndTheRoundFilesOnly) {
  Put(Data + "Vrk.Over", "Alric on May 14 2025 21:05\r\n");
  PutRoster({"Ann Lee", "", "  bob/x  ", std::string("Ann\0x", 5)});
  PutPlayer("Ann Lee", 130);
  // "bob/x" is stored as record BOB_X, and its feed and mailbox files are named "bob_x", which
  // shows how the slash in the name is mapped.
  PutPlayer("bob/x", 130);
  for (const char* dir : {"messages/", "mail/"}) {
    Put(Root + "/" + dir + "Ann Lee", "x\r\n");
    Put(Root + "/" + dir + "bob_x", "x\r\n");
    Put(Root + "/" + dir + "Ann", "x\r\n");
  }
  PutPlayer("Ann", 130);  // not on the roster: stays
  const char* kept[] = {"Vrk.Emperor", "Vrk.Log", "Vrk.Mail", "VRK.ERROR", "VRK.TOP10.3"};
  const char* deleted[] = {"VRK.NEWS",    "VRK.DEATHS",  "Vrk.Wall", "Vrk.Gamble",
                           "VRK.TOP10.1", "VRK.TOP10.2", "Vrk.Over", "VRK.PLAYERS"};
  for (const char* name : kept) Put(Data + name, "x\r\n");
  for (const char* name : deleted) {
    // Only missing files are created, so Vrk.Over and VRK.PLAYERS keep the content written above
    // that the reset reads.
    if (!Exists(Data + name)) Put(Data + name, "x\r\n");
  }
  const std::string log = Logged([&] { RoundReset(Players, Data, Messages, Mail); });
  EXPECT_TRUE(LogHas(log, "  - 4 player records purged\n")) << log;
  for (const char* name : deleted) EXPECT_FALSE(Exists(Data + name)) << name;
  for (const char* name : kept) EXPECT_TRUE(Exists(Data + name)) << name;
  EXPECT_FALSE(Exists(Players + "ANN LEE"));
  EXPECT_FALSE(Exists(Players + "BOB_X"));
  EXPECT_TRUE(Exists(Players + "ANN"));
  for (const char* dir : {"messages/", "mail/"}) {
    EXPECT_FALSE(Exists(Root + "/" + dir + "Ann Lee"));
    EXPECT_FALSE(Exists(Root + "/" + dir + "bob_x"));
    EXPECT_TRUE(Exists(Root + "/" + dir + "Ann"));
  }
}
