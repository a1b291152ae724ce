// Names and paths: how a ruler's name becomes a file name, which names a
// caller may play under, the names of the files every node shares, and the
// one way a directory and a file name are joined.
#pragma once
#include <cstddef>
#include <string>

// The files in the data directory that every node shares.
inline constexpr const char* kRosterFile = "VRK.PLAYERS";
inline constexpr const char* kRoundOverFile = "Vrk.Over";
inline constexpr const char* kCrowningsFile = "Vrk.Emperor";
inline constexpr const char* kEmperorsFile = "Vrk.Emperors";
inline constexpr const char* kNewsFile = "VRK.NEWS";
inline constexpr const char* kDeathsFile = "VRK.DEATHS";
inline constexpr const char* kErrorLogFile = "VRK.ERROR";
inline constexpr const char* kWallFile = "Vrk.Wall";
inline constexpr const char* kHistoryFile = "Vrk.History";
inline constexpr const char* kMailLogFile = "Vrk.Mail";
inline constexpr const char* kGambleLogFile = "Vrk.Gamble";
inline constexpr const char* kCallLogFile = "Vrk.Log";
// The honour roll's boards are this name followed by "1" to "4".
inline constexpr const char* kTopTenFilePrefix = "VRK.TOP10.";

// In the players directory: the journal of a commit of several files in
// progress. Lower case, so no player file (always upper case) has its name.
inline constexpr const char* kCommitJournalFile = "commit.journal";

// The screen files: the front page, the main menu, the help index and its
// pages (this name followed by "1" to "9"). Each is also looked for with
// ".ans" appended.
inline constexpr const char* kIntroScreen = "Vrk.Intro.80";
inline constexpr const char* kMenuScreen = "Vrk.Menu1";
inline constexpr const char* kHelpScreen = "Vrk.Help";
inline constexpr const char* kHelpPagePrefix = "Vrk.Help.";

// The configuration file's names, in the order they are looked for.
inline constexpr const char* kConfigFile = "Vrk.Config";
inline constexpr const char* kConfigFileAlt = "varkand.cfg";
// The environment variable that names the configuration file.
inline constexpr const char* kConfigEnvVar = "VARKAND_CONFIG";

// Well below the file system's limit on a name, which the temporary file of a
// save must also fit in.
inline constexpr std::size_t kMaxNameLength = 100;

// False for a name that cannot name a player file or be shown to callers:
// longer than kMaxNameLength bytes, holding a control byte (below 32, or 127)
// anywhere, or, once trimmed, empty or only dots.
bool IsUsablePlayerName(const std::string& AName);

// A ruler's name as players are told apart: trimmed and upper-cased, so
// "ann lee " and "Ann Lee" are one ruler.
std::string NormalizePlayerName(const std::string& AName);

// A name as a file name: every "/" and "\" becomes "_".
std::string SafeFileName(const std::string& AName);

// The name of a ruler's player file in the players directory: the normalised
// name, made safe. Names that differ in more than letter case and blanks may
// share one ("Joe_Bob", "joe/bob" and "Joe\Bob" all give "JOE_BOB").
std::string PlayerFileBase(const std::string& AName);
// True when the two names lead to one player file.
bool SharePlayerFile(const std::string& AName1, const std::string& AName2);
// The player file of a ruler: PlayerFileBase in the players directory.
std::string PlayerFileName(const std::string& APlayersDir, const std::string& AName);
// A ruler's combat news and mailbox: the name as given (letter case kept), made safe.
std::string FeedFileName(const std::string& AMessagesDir, const std::string& AName);
std::string MailboxFileName(const std::string& AMailDir, const std::string& AName);

// A directory as the prefix of the names in it: "/" appended, and an empty
// directory read as the current one ("./"), never as the file system's root.
std::string DirectoryPrefix(const std::string& ADir);
// A configured directory (volume prefix dropped, "\" read as "/") as a prefix.
std::string NormalisePath(const std::string& APath);
// The one way a file name is put in a directory.
std::string JoinPath(const std::string& ADir, const std::string& AName);
