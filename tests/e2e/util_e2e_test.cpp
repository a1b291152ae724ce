// The sysop utility driven through pipes, as a sysop's script or console
// would: "varkand -util" with whole lines on standard input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "platform/files.h"
#include "rules/names.h"
#include "rules/player.h"
#include "support/records.h"

namespace fs = std::filesystem;

namespace {

// The main menu's prompt; the tests compare whole outputs, so it must match the utility's text
// byte for byte.
const std::string kPrompt = "Util (?=menu): ";
// Opens with a line feed because every edit prompt comes after an empty line, which the expected
// strings carry along.
const std::string kEditPrompt = "\nEdit (?=menu): ";
const std::string kPressEnter = "Press Enter to continue... ";
// Printed when standard input ends at a prompt; it ends a run without "Goodbye." and without
// saving.
const std::string kEndOfInput = "\n(end of input)\n";
// Shown once after the banner and again for each "?"; RunAfterBanner cuts the output after its
// first copy and the prompt.
const std::string kMainMenu =
    "\n=== Varkand Sysop Utility ===\n"
    "  P. Player editor\n"
    "  R. Roster viewer\n"
    "  C. Config viewer\n"
    "  S. Server stats (file sizes, counts)\n"
    "  ?. Show this menu\n"
    "  Q. Quit\n"
    "\n";
// The line of 48 equals signs above and below the headings of the roster, configuration and stats
// screens.
const std::string kRule(48, '=');
// The last two lines of the edit menu; tests cut after them to skip the dump and menu shown when a
// player is picked.
const std::string kEditMenuEnd = "  X. Cancel without saving\n  ?. Show this menu\n";
const std::string kName = "Ann Lee";
const std::string kMenuPrompt = "Your command (? for menu): ";

bool Contains(const std::string& AText, const std::string& APart) {
  return AText.find(APart) != std::string::npos;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int CountOf(const std::string& AText, const std::string& APart) {
  int count = 0;
  for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) {
    ++count;
  }
  return count;
}

// What follows the first occurrence of AMark in AText (the whole text when
// it does not occur, which the comparison then shows).
std::string After(const std::string& AText, const std::string& AMark) {
  const size_t at = AText.find(AMark);
  return at == std::string::npos ? AText : AText.substr(at + AMark.size());
}

// The configuration lines that make another harness use AGame's files.
std::string PathsOf(const TDoorHarness& AGame) {
  // Only paths 1, 2, 3, 5 and 6 are written, each ending in a slash; the config viewer shows them
  // back under those numbers.
  return "PATH.1=" + AGame.Path("players/") + "\nPATH.2=" + AGame.Path("data/") +
         "\nPATH.3=" + AGame.Path("messages/") + "\nPATH.5=" + AGame.Path("mail/") +
         "\nPATH.6=" + AGame.Path("screens/") + "\n";
}

// One run of the utility on the game's files, with its own configuration.
class TUtilRun {
 public:
  // The run gets its own harness and configuration file, so ConfigPath names that file and not the
  // game's; the utility starts at once on pipes.
  explicit TUtilRun(const TDoorHarness& AGame, const std::string& AExtraConfig = "")
      : FDoor(VARKAND_BINARY) {
    FDoor.WriteConfig(PathsOf(AGame) + AExtraConfig);
    FDoor.Start({"-util"}, TDoorStdio::Pipes);
  }
  void Send(const std::string& AInput) { FDoor.Send(AInput); }
  bool Expect(const std::string& AText) { return FDoor.Expect(AText); }
  // Sends the rest of the input, ends it, and returns everything shown.
  std::string Finish(const std::string& AInput = "") {
    FDoor.Send(AInput);
    FDoor.Close();
    // Closing the input first lets the utility reach its end; the reading then collects the rest
    // of its output, and every run also checks exit code 0.
    FDoor.ReadFor(10000);
    EXPECT_EQ(0, FDoor.WaitExit());
    return FDoor.Seen();
  }
  // The configuration this run wrote, which the banner and config viewer show.
  std::string ConfigPath() const { return FDoor.Path("Vrk.Config"); }

 private:
  TDoorHarness FDoor;
};

// Sends AKeys to a caller's door and answers its questions until AUntil is
// shown; returns the plain text shown meanwhile.
std::string PlayUntil(TDoorHarness& ADoor, const std::string& AKeys, const std::string& AUntil) {
  // A missing mark is recorded as a failure, but the shown text is still returned so the test goes
  // on and shows it.
  const TAnswered answered = AnswerUntil(ADoor, AKeys, AUntil);
  EXPECT_TRUE(answered.Found) << "no \"" << AUntil << "\" in time";
  return answered.Shown;
}

// The money a year's accounts end with: "You now have <n> dollars."
int64_t MoneyAfterTheYear(const std::string& AYear) {
  const std::string mark = "You now have ";
  // rfind takes the last mark, so the closing line of the year's accounts counts; stoll reads the
  // digits and stops at " dollars", so "You now have 1234 dollars." gives 1234.
  const size_t at = AYear.rfind(mark);
  // INT64_MIN marks a missing line, which the test's comparison with the saved money then shows.
  if (at == std::string::npos) return INT64_MIN;
  return std::stoll(AYear.substr(at + mark.size()));
}

// Game holds the files; each Run starts a new utility on them through TUtilRun, so every case
// begins from a fresh process.
class UtilEndToEnd : public ::testing::Test {
 protected:
  std::string PlayersDir() const { return Game.Path("players/"); }
  std::string PlayerFile(const std::string& AName = kName) const {
    return PlayerFileName(PlayersDir(), AName);
  }

  void WriteRoster(const std::vector<std::string>& ANames) {
    std::string text;
    for (const std::string& name : ANames) text += name + "\n";
    Game.WriteFile("data/VRK.PLAYERS", text);
  }
  // Fixed header texts and 5000 acres by default, which the tests find again as "Acres is
  // currently 5000" and in the header screens.
  static TVarkandPlayer Realm(const std::string& AName, int64_t AAcres = 5000) {
    TVarkandPlayer p;
    InitNewPlayer(p);
    p.Name = AName;
    p.FirstPlay = "Mar 01";
    p.LastPlay = "Mar 14 73";
    p.LastTime = " 3:09PM";
    p.Stats.Acres = AAcres;
    return p;
  }
  void WriteRealm(const std::string& AName = kName, int64_t AAcres = 5000) {
    SavePlayer(PlayersDir(), Realm(AName, AAcres));
  }
  // The player file as SavePlayer writes APlayer.
  static std::string FileText(const TVarkandPlayer& APlayer) {
    // Three header lines and the stats line; 37 numbers, for indices 4 to 40 (40 - 4 + 1), which
    // the load error of a broken file names.
    return APlayer.FirstPlay + "\n" + APlayer.LastPlay + "\n" + APlayer.LastTime + "\n" +
           BuildStatsLine(APlayer.Stats) + "\n";
  }

  std::string Run(const std::string& AInput) { return TUtilRun(Game).Finish(AInput); }
  // What the utility shows after the banner for AInput.
  std::string RunAfterBanner(const std::string& AInput) {
    // Dropping the banner removes the temporary paths it shows, so the cases can compare fixed
    // text.
    return After(Run(AInput), kMainMenu + kPrompt);
  }

  TDoorHarness Game{VARKAND_BINARY};  // holds the files; never started
};

// The banner names this run's configuration file and the game's players directory, then the menu
// and prompt; end of input follows at once.
TEST_F(UtilEndToEnd, EmptyInputEndsAtTheFirstPrompt) {
  TUtilRun run(Game);
  const std::string banner = "\nVarkand Sysop Utility\nConfig: " + run.ConfigPath() +
                             "\nPlayers dir: " + PlayersDir() + "\n" + kMainMenu + kPrompt;
  EXPECT_EQ(banner + kEndOfInput, run.Finish());
}

// Leading spaces are skipped and the first character chooses; empty lines only repeat the prompt,
// and "9" is unknown, after which end of input comes with no goodbye.
TEST_F(UtilEndToEnd, ChoicesGoByTheirFirstCharacter) {
  struct {
    const char* input;
    std::string shown;
  } cases[] = {
      {"quit\n", "Goodbye.\n"},
      {"q\n", "Goodbye.\n"},
      {"  QUIT please  \n", "Goodbye.\n"},
      {"\n  \nq\n", kPrompt + kPrompt + "Goodbye.\n"},
      {"x\nQ\n", "(unknown -- ? for menu)\n" + kPrompt + "Goodbye.\n"},
      {"?\nq", kMainMenu + kPrompt + "Goodbye.\n"},  // the last line without its line feed
      {"9\n", "(unknown -- ? for menu)\n" + kPrompt + kEndOfInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(c.shown, RunAfterBanner(c.input));
  }
}

// Each case stops the input at a different prompt; one of them has already changed Acres to 7, yet
// the file keeps its bytes.
TEST_F(UtilEndToEnd, EndOfInputAtAnyPromptEndsWithoutSaving) {
  WriteRoster({kName});
  WriteRealm();
  const std::string before = ReadFileBytes(PlayerFile());
  struct {
    const char* input;
    std::string lastPrompt;
  } cases[] = {
      {"P\n", "Pick a number (1-1), or type a name (Enter to cancel): "},
      {"P\n1\nN\n5\n7\n", kEditPrompt},  // with a change made
      {"P\n1\nN\n", "Which field index (4-40)? "},
      {"P\n1\nN\n5\n", "New value (Enter to cancel)? "},
      {"P\n1\nH\n", "Which field (F/L/T, Enter to cancel)? "},
      {"P\n1\nH\nF\n", "New FirstPlay (current: Mar 01): "},
      {"P\n1\nN\n5\n7\nX\n", "Discard your changes? (y/N): "},
      {"R\n", kPressEnter + "\n" + kPrompt},  // Press Enter just returns
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string seen = Run(c.input);
    const std::string ending = c.lastPrompt + kEndOfInput;
    // Guards substr against an output shorter than the expected ending.
    ASSERT_GE(seen.size(), ending.size()) << seen;
    EXPECT_EQ(ending, seen.substr(seen.size() - ending.size()));
  }
  EXPECT_EQ(before, ReadFileBytes(PlayerFile()));
}

// The entry "12" tests numbers against names: "3" picks it by position, and "12" is beyond the
// three entries, so it is matched as a name.
TEST_F(UtilEndToEnd, PickingFromTheRoster) {
  const std::vector<std::string> names = {kName, "Bob", "12"};
  WriteRoster(names);
  for (const std::string& name : names) WriteRealm(name);
  const std::string list =
      "\n--- Roster ---\n   1. Ann Lee\n   2. Bob\n   3. 12\n\n"
      "Pick a number (1-3), or type a name (Enter to cancel): ";
  struct {
    const char* answer;
    const char* edits;  // empty: nobody is picked
  } cases[] = {
      {"2", "Bob"},
      {"bOB", "Bob"},
      {"  ann lee  ", "Ann Lee"},
      {"3", "12"},
      {"12", "12"},  // no number 12 on the roster, so it is a name
      {"7", ""},
      {"0", ""},
      {"-1", ""},
      {"99999999999999999999999", ""},
      {"Bo", ""},
      {"+2x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // X leaves the editor without a question when nothing changed; when nobody was picked, X
    // reaches the main prompt and is an unknown choice there.
    const std::string after = After(Run(std::string("P\n") + c.answer + "\nX\nQ\n"), list);
    if (*c.edits) {
      const std::string name = c.edits;
      // Position 0: the header dump follows the pick at once.
      EXPECT_EQ(0u, after.find("\nHeader fields:\n  Name        : " + name + "\n")) << after;
      EXPECT_TRUE(Contains(after, "\n--- Edit " + name + " ---\n")) << after;
      EXPECT_TRUE(Contains(after, kEditPrompt + kPrompt + "Goodbye.\n")) << after;  // X left
    } else {
      EXPECT_EQ(
          "Not found in roster.\n" + kPrompt + "(unknown -- ? for menu)\n" + kPrompt + "Goodbye.\n",
          after);
    }
  }
  // An empty answer cancels back to the main prompt.
  EXPECT_EQ(kPrompt + "Goodbye.\n", After(Run("P\n\nQ\n"), list));  // Enter cancels
}

TEST_F(UtilEndToEnd, PlayersThatCannotBeEdited) {
  EXPECT_EQ("No players in the roster.\n" + kPrompt + kEndOfInput, RunAfterBanner("P\n"));

  // A roster name that reaches outside the players directory names no file.
  const std::string outside = Game.WriteFile("OUTSIDE", FileText(Realm("x")));
  // Two lines where four lines and 37 numbers are needed, so loading fails with that message.
  Game.WriteFile("players/BROKEN", "Mar 01\n1 2 3\n");
  // A directory where the player file would be, so it is not a regular file.
  fs::create_directories(PlayerFile("Dee"));  // cannot be read, even by root
  // "Cy" has no file, and "../OUTSIDE" would lead out of the players directory.
  WriteRoster({"Cy", "../OUTSIDE", "Broken", "Dee"});
  struct {
    const char* pick;
    std::string shown;
  } cases[] = {
      {"cy", "Could not load player \"Cy\".\n"},
      {"2", "Could not load player \"../OUTSIDE\".\n"},
      {"3", "Could not load player \"Broken\".\n" + PlayerFile("Broken") +
                ": not a player file (four lines and 37 numbers)\n"},
      {"4", "Could not load player \"Dee\".\n" + PlayerFile("Dee") + ": not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pick);
    // The empty line answers the Press Enter prompt after the failure.
    const std::string seen = Run(std::string("P\n") + c.pick + "\n\nQ\n");
    EXPECT_EQ(c.shown + kPressEnter + "\n" + kPrompt + "Goodbye.\n",
              After(seen, "or type a name (Enter to cancel): "));
  }
  // None of the failed loads wrote anything: the outside file and the broken file keep their
  // bytes, and no file appears for Cy.
  EXPECT_EQ(FileText(Realm("x")), ReadFileBytes(outside));
  EXPECT_EQ("Mar 01\n1 2 3\n", ReadFileBytes(PlayerFile("Broken")));
  EXPECT_FALSE(fs::exists(PlayerFile("Cy")));
}

TEST_F(UtilEndToEnd, EditorScreens) {
  WriteRoster({kName});
  WriteRealm();
  // "?" shows the edit menu again, "D" dumps, and "Q" is no edit choice, so it is unknown before
  // the input ends.
  const std::string seen = Run("P\n1\n?\nD\nQ\n");
  std::string dump =
      "\nHeader fields:\n"
      "  Name        : Ann Lee\n"
      "  FirstPlay   : Mar 01\n"
      "  LastPlay    : Mar 14 73\n"
      "  LastTime    :  3:09PM\n"
      "\nNumeric stats:\n";
  const TVarkandPlayer realm = Realm(kName);
  // The dump is built with the same labels and values the utility uses, in its "%2d. %-18s : %lld"
  // layout.
  for (int32_t i = kFirstStatIndex; i <= kLastStatIndex; ++i) {
    char line[80];
    std::snprintf(line, sizeof line, "  %2d. %-18s : %lld\n", i, StatLabel(i).c_str(),
                  static_cast<long long>(GetStatByIndex(realm.Stats, i)));
    dump += line;
  }
  dump += "\n";
  const std::string menu =
      "\n--- Edit Ann Lee ---\n"
      "  N. Edit a numeric stat by index (4-40)\n"
      "  H. Edit header fields (FirstPlay/LastPlay/LastTime)\n"
      "  D. Dump current values\n"
      "  S. Save and return\n"
      "  X. Cancel without saving\n"
      "  ?. Show this menu\n";
  // Order: the dump and menu on picking, the menu for "?", the dump for "D", the unknown "Q", then
  // end of input.
  EXPECT_EQ(dump + menu + kEditPrompt + menu + kEditPrompt + dump + kEditPrompt +
                "(unknown -- ? for menu)\n" + kEditPrompt + kEndOfInput,
            After(seen, "(Enter to cancel): "));
  EXPECT_TRUE(Contains(dump, "  40. (reserved)         : 0\n"));
}

TEST_F(UtilEndToEnd, RejectedEditsLeaveTheFileUntouched) {
  WriteRoster({kName});
  WriteRealm();
  const std::string file = PlayerFile();
  const std::string before = ReadFileBytes(file);
  // The inode and modification time prove the file was not written at all: replacing it with a new
  // file changes the inode, rewriting it in place changes the time.
  struct stat statBefore {};
  ASSERT_EQ(0, ::stat(file.c_str(), &statBefore));

  const std::string index = "Which field index (4-40)? ";
  const std::string range = "Out of range. Valid indices are 4..40.\n";
  const std::string acres = "Acres is currently 5000.\nNew value (Enter to cancel)? ";
  const std::string headers =
      "\n  F. FirstPlay  [Mar 01]\n  L. LastPlay   [Mar 14 73]\n  T. LastTime   [ 3:09PM]\n"
      "Which field (F/L/T, Enter to cancel)? ";
  // 4294967301 is 2^32 + 5; cut to 32 bits it would become index 5 (Acres). 9223372036854775808 is
  // one above INT64_MAX, and "12 3" has text after its number; each of them is rejected.
  struct {
    const char* input;
    std::string shown;
  } steps[] = {
      {"N\n3\n", index + range},
      {"N\n41\n", index + range},
      {"N\n-5\n", index + range},
      {"N\n4294967301\n", index + range},  // not taken for 5 in 32 bits
      {"N\n99999999999999999999\n", index},
      {"N\n\n", index},
      {"N\nfive\n", index},
      {"N\n5\nabc\n", index + acres + "(no change)\n"},
      {"N\n5\n\n", index + acres + "(no change)\n"},
      {"N\n5\n9223372036854775808\n", index + acres + "(no change)\n"},
      {"N\n5\n12 3\n", index + acres + "(no change)\n"},
      {"H\nZ\n", headers + "(no change)\n"},
      {"H\nF\n\n", headers + "New FirstPlay (current: Mar 01): "},
      {"H\n\n", headers},
      {"x\n", ""},  // no changes, so X leaves at once
  };
  // All steps go in one run, and each starts at the edit prompt, hence kEditPrompt in front of
  // each expected part.
  std::string input = "P\n1\n";
  std::string shown;
  for (const auto& step : steps) {
    input += step.input;
    shown += kEditPrompt + step.shown;
  }
  // The last step's x leaves without a question, since every step was rejected, and Q quits from
  // the main menu.
  EXPECT_EQ(shown + kPrompt + "Goodbye.\n", After(Run(input + "Q\n"), kEditMenuEnd));
  // A rejected value followed by S finds nothing to save.
  EXPECT_EQ(kEditPrompt + "(no changes -- nothing to save)\n" + kPrompt + "Goodbye.\n",
            After(Run("P\n1\nN\n5\nabc\nS\nQ\n"), "(no change)\n"));

  EXPECT_EQ(before, ReadFileBytes(file));
  struct stat statAfter {};
  ASSERT_EQ(0, ::stat(file.c_str(), &statAfter));
  EXPECT_EQ(statBefore.st_ino, statAfter.st_ino);  // not even rewritten
  EXPECT_EQ(statBefore.st_mtim.tv_nsec, statAfter.st_mtim.tv_nsec);
}

// The pick is by name, without regard to case or surrounding spaces; the saved file differs from
// the original only in Acres.
TEST_F(UtilEndToEnd, SavingChangesJustTheTypedField) {
  WriteRoster({kName});
  WriteRealm();
  const std::string seen = Run("P\nann lee\nN\n5\n123\nS\nQ\n");
  EXPECT_EQ(
      "Which field index (4-40)? Acres is currently 5000.\n"
      "New value (Enter to cancel)? Acres set to 123.\n" +
          kEditPrompt + "Saved Ann Lee.\n" + kPrompt + "Goodbye.\n",
      After(seen, kEditMenuEnd + kEditPrompt));
  TVarkandPlayer expected = Realm(kName);
  expected.Stats.Acres = 123;
  EXPECT_EQ(FileText(expected), ReadFileBytes(PlayerFile()));
}

TEST_F(UtilEndToEnd, ExtremeValuesAndHeaderTexts) {
  WriteRoster({kName});
  WriteRealm();
  // Index 32 is Luck, 34 Gamble Limit, 8 Money, 4 Rank and 40 the reserved field; the extremes of
  // a 64-bit value, a leading plus sign and surrounding spaces are all accepted.
  const std::string seen =
      Run("P\n1\n"
          "N\n32\n-9223372036854775808\n"
          "N\n34\n+7\n"
          "N\n8\n  9223372036854775807  \n"
          "N\n4\n2\n"   // the lowest index
          "N\n40\n5\n"  // and the highest
          "H\nt\n11:00PM\n"
          "H\nL\nApr\r27 117\n"  // a carriage return would split the file's line
          "H\nFirst\n  Jan 02  \n"
          "S\nQ\n");
  EXPECT_TRUE(Contains(seen, "Luck set to -9223372036854775808.\n")) << seen;
  EXPECT_TRUE(Contains(seen, "Gamble Limit set to 7.\n")) << seen;
  EXPECT_TRUE(Contains(seen, "Money set to 9223372036854775807.\n")) << seen;
  // The LastPlay text with a carriage return is refused and the field keeps its value.
  EXPECT_TRUE(Contains(seen, "New LastPlay (current: Mar 14 73): (no change)\n")) << seen;
  EXPECT_TRUE(Contains(seen, "  T. LastTime   [11:00PM]\n")) << seen;  // shown as changed
  EXPECT_TRUE(Contains(seen, "Saved Ann Lee.\n")) << seen;

  // The header texts are saved trimmed ("  Jan 02  " becomes "Jan 02"); "t" and "First" choose
  // fields by their first letter, in any case.
  TVarkandPlayer expected = Realm(kName);
  expected.FirstPlay = "Jan 02";
  expected.LastTime = "11:00PM";
  expected.Stats.Luck = INT64_MIN;
  expected.Stats.GambleLimit = 7;
  expected.Stats.Money = INT64_MAX;
  expected.Stats.Rank = 2;
  expected.Stats.Reserved40 = 5;
  EXPECT_EQ(FileText(expected), ReadFileBytes(PlayerFile()));
}

// Only "y" discards: "n", "yes" and an empty line each return to the editor, which asks again at
// the next X.
TEST_F(UtilEndToEnd, CancellingAskedOnlyAfterAChange) {
  WriteRoster({kName});
  WriteRealm();
  const std::string before = ReadFileBytes(PlayerFile());
  const std::string discard = "Discard your changes? (y/N): ";
  const std::string seen = Run("P\n1\nN\n5\n1\nX\nn\nX\nyes\nX\n\nX\ny\nQ\n");
  EXPECT_EQ(kEditPrompt + discard + kEditPrompt + discard + kEditPrompt + discard + kEditPrompt +
                discard + "Changes discarded.\n" + kPrompt + "Goodbye.\n",
            After(seen, "Acres set to 1.\n"));
  EXPECT_EQ(before, ReadFileBytes(PlayerFile()));
}

// Between the sysop's load and save, a game (or a weeding run) writes the
// file; the save keeps that and puts exactly the typed values on top.
TEST_F(UtilEndToEnd, SaveKeepsWhatTheFileGainedMeanwhile) {
  struct {
    const char* what;
    int64_t fileAcres;  // the file meanwhile; < 0: the file is deleted
    int64_t fileMoney;
    const char* typed;  // the sysop's Acres
    std::string result;
    int64_t acres, money;  // the file afterwards
  } cases[] = {
      {"another field moved", 5000, 7777, "123", "Saved Ann Lee.", 123, 7777},
      {"the same field moved", 6000, 5000, "123", "Saved Ann Lee.", 123, 5000},
      {"typed what was loaded", 6000, 7777, "5000", "Saved Ann Lee.", 5000, 7777},
      {"the file was deleted", -1, 0, "123",
       "Save failed: player file " + PlayerFileName(PlayersDir(), kName) + " no longer exists", 0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRoster({kName});
    WriteRealm();
    TUtilRun run(Game);
    run.Send("P\n1\n");
    // Waiting for the edit prompt makes sure the utility loaded the file before the test changes
    // it.
    ASSERT_TRUE(run.Expect(kEditPrompt));
    TVarkandPlayer meanwhile = Realm(kName, c.fileAcres);
    // The changed LastPlay shows that the header lines on disk are kept as well.
    meanwhile.LastPlay = "Mar 15 74";
    meanwhile.Stats.Money = c.fileMoney;
    // A negative acre count in a case means the file is deleted instead.
    if (c.fileAcres < 0) {
      DeleteFile(PlayerFile());
    } else {
      SavePlayer(PlayersDir(), meanwhile);
    }
    const std::string seen = run.Finish(std::string("N\n5\n") + c.typed + "\nS\nQ\n");
    EXPECT_TRUE(Contains(seen, kEditPrompt + c.result + "\n" + kPrompt + "Goodbye.\n")) << seen;
    if (c.fileAcres < 0) {
      EXPECT_FALSE(fs::exists(PlayerFile()));  // not brought back
      continue;
    }
    // The expected file is the one written meanwhile with just Acres replaced; with 5000 typed
    // over the file's 6000, the typed 5000 wins although it equals the loaded value.
    TVarkandPlayer expected = meanwhile;
    expected.Stats.Acres = c.acres;
    expected.Stats.Money = c.money;
    EXPECT_EQ(FileText(expected), ReadFileBytes(PlayerFile()));
  }
}

TEST_F(UtilEndToEnd, RosterViewer) {
  const std::string header = "\n" + kRule + "\n  Player Roster\n" + kRule + "\n";
  // An empty roster shows "(empty)" and no total.
  EXPECT_EQ(header + "(empty)\n" + kPressEnter + "\n" + kPrompt + "Goodbye.\n",
            RunAfterBanner("r\n\nq\n"));
  WriteRoster({kName, "|0CRed Baron", ""});
  // Roster entries are printed as stored, colour codes and empty lines included.
  EXPECT_EQ(header + "    1. Ann Lee\n    2. |0CRed Baron\n    3. \n\n3 player(s) total\n" +
                kPressEnter + "\n" + kPrompt + "Goodbye.\n",
            RunAfterBanner("R\nanything\nQ\n"));
}

TEST_F(UtilEndToEnd, ConfigViewer) {
  // PATH.6 comes after the one PathsOf wrote, and the viewer shows "screens", so the later line is
  // the one used.
  TUtilRun run(Game,
               "VER='1.0 beta'\nRESET=0\nACTIVEARMY=25\nNUKEDAYS=30\nSFEED=21\nKILL2=70\n"
               "DEATH=300\nPATH.6=screens\n");
  const std::string seen = run.Finish("C\n\nQ\n");
  // AFeed, Kill1, Kill3, the events and the harvest are not set here, so the viewer shows the
  // values the utility uses without them.
  EXPECT_EQ("\n" + kRule + "\n  Varkand Configuration\n" + kRule + "\n" +
                "  Config path     : " + run.ConfigPath() +
                "\n"
                "  Game version    : 1.0 beta\n"
                "  Reset on Emperor: 0  (0=No, 1=Yes)\n"
                "  Active army     : 25\n"
                "  Events enabled  : 27\n"
                "  NukeDays        : 30\n"
                "  SFeed (serf)    : 21  (bushels/serf to feed)\n"
                "  AFeed (army)    : 30  (bushels/soldier to feed)\n"
                "  Kill1/2/3       : 37 / 70 / 27\n"
                "  HarvPerAcre     : 1\n"
                "  Death threshold : 300\n"
                "\nPaths:\n"
                "  Path[1] (players) : " +
                Game.Path("players/") + "\n  Path[2] (data)    : " + Game.Path("data/") +
                "\n  Path[3] (mes)     : " + Game.Path("messages/") +
                "\n  Path[5] (mail)    : " + Game.Path("mail/") +
                "\n  Path[6] (scripts) : screens\n" + kPressEnter + "\n" + kPrompt + "Goodbye.\n",
            After(seen, kMainMenu + kPrompt));
}

TEST_F(UtilEndToEnd, ServerStats) {
  // "Ann Lee\n" is 8 bytes and "Bob\n" 4, which gives the 12 bytes shown.
  WriteRoster({kName, "Bob"});  // 12 bytes
  WriteRealm(kName);
  WriteRealm("Bob");
  // The hidden file and the file in a subdirectory are not counted, so two player files remain.
  Game.WriteFile("players/.hidden", "x");
  Game.WriteFile("players/sub/CY", "x");
  Game.WriteFile("messages/BOB", "feed\r\n");
  Game.WriteFile("data/VRK.NEWS", "0123456789");
  Game.WriteFile("data/Vrk.Emperor", "");
  // With the mail directory gone, the count is 0 files, not an error.
  fs::remove_all(Game.Path("mail"));
  // The empty Vrk.Emperor shows "0 bytes", the files never written show "(absent)".
  EXPECT_EQ("\n" + kRule + "\n  Server Stats\n" + kRule +
                "\n"
                "  Roster size       : 2 players\n"
                "  Player files      : 2 files\n"
                "  Combat feeds (mes): 1 files\n"
                "  Mailboxes (mail)  : 0 files\n"
                "\nData directory files:\n"
                "  VRK.PLAYERS  : 12 bytes\n"
                "  VRK.NEWS     : 10 bytes\n"
                "  VRK.DEATHS   : (absent)\n"
                "  Vrk.Wall     : (absent)\n"
                "  Vrk.Mail     : (absent)\n"
                "  Vrk.Emperor  : 0 bytes  (chronological log)\n"
                "  Vrk.Emperors : (absent)  (Hall of Fame)\n"
                "  Vrk.Over     : (absent)  (round-end flag)\n" +
                kPressEnter + "\n" + kPrompt + "Goodbye.\n",
            RunAfterBanner("S\n\nQ\n"));
}

TEST_F(UtilEndToEnd, HostileLines) {
  WriteRoster({kName});
  WriteRealm();
  const std::string before = ReadFileBytes(PlayerFile());
  // A line of 1 MiB and a line with a NUL, an escape sequence and DEL go to every kind of prompt.
  const std::string huge(1 << 20, 'z');
  const std::string binary("\x01\xff\x00\x1b[2J\x7f", 7);
  const std::string seen =
      Run("z" + huge + "\n" + binary + "\n" + "P\n" + huge + "\n" + "P\n" + binary + "\n" +
          "P\n../players/ANN LEE\n" + "P\n1\n" + huge + "\nN\n" + huge + "\nN\n5\n" + huge +
          "\nN\n-" + huge + "\nH\nL\n" + binary + "\nX\ny\nQ\n");
  // The huge line starts with z and the binary one with \x01; both are unknown main choices.
  EXPECT_TRUE(Contains(seen, kPrompt + "(unknown -- ? for menu)\n" + kPrompt +
                                 "(unknown -- ? for menu)\n" + kPrompt))
      << seen.substr(0, 2000);
  // Three: the huge name, the binary name and the path reaching into the players directory.
  EXPECT_EQ(3, CountOf(seen, "Not found in roster.\n"));
  EXPECT_TRUE(Contains(seen, kEditPrompt + "(unknown -- ? for menu)\n")) << seen.substr(0, 2000);
  EXPECT_TRUE(
      Contains(seen, "Acres is currently 5000.\nNew value (Enter to cancel)? (no change)\n"));
  EXPECT_TRUE(Contains(seen, "Changes discarded.\n" + kPrompt + "Goodbye.\n"));
  EXPECT_EQ(before, ReadFileBytes(PlayerFile()));
}

// The game's save at the end of the year keeps the sysop's change made
// during it.
TEST_F(UtilEndToEnd, SysopSavesWhileACallerPlaysAYear) {
  const std::string caller = "Tester";  // the caller of Door32Sys
  WriteRoster({caller});
  WriteRealm(caller);
  TDoorHarness node(VARKAND_BINARY);
  node.WriteConfig(PathsOf(Game));
  // The socket of the connected caller goes into the drop file, which the door reads through -D.
  const int socket = node.ConnectCaller();
  node.Start({"-D" + node.WriteFile("node1/door32.sys", Door32Sys(2, socket))});
  PlayUntil(node, "", kMenuPrompt);
  // The door stops at the investment question while the year is under way; the sysop's save
  // happens here.
  PlayUntil(node, "C", "Which investment");  // the year so far is counted and saved

  EXPECT_TRUE(Contains(TUtilRun(Game).Finish("P\n" + caller + "\nN\n34\n77\nS\nQ\n"),
                       "Gamble Limit set to 77.\n" + kEditPrompt + "Saved Tester.\n"));

  // The rest of the year is answered up to the menu; the money it ends with must be the one in the
  // file.
  const int64_t money = MoneyAfterTheYear(PlayUntil(node, "\r", kMenuPrompt));
  node.Send("Qy");
  EXPECT_EQ(0, node.WaitExit());
  TVarkandPlayer saved;
  // The game's own save came last, yet it keeps the sysop's 77 next to its own year count and
  // money.
  ASSERT_TRUE(ReadRecord(PlayersDir(), caller, saved));
  EXPECT_EQ(77, saved.Stats.GambleLimit);
  EXPECT_EQ(1, saved.Stats.YearsPlayed);
  EXPECT_EQ(money, saved.Stats.Money);
}

}  // namespace
