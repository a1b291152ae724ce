/*
 * Checks how LeagueSettingsOf turns configuration lines into league settings: whether a league is
 * enabled, its board and hub numbers, its directories resolved against the base directory, the
 * defaults and bounds of the optional keys, and the error message for each bad value. Each test
 * builds a TVarkandConfig from lines through ConfigOf, mostly the base member lines with one line
 * swapped or added by MemberWith. ErrorOf turns a thrown EVrkConfigError into its message, so the
 * error cases are compared as text.
 */
#include "league/league_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/config.h"

namespace {

// A member on board 7 whose hub is 001, so it is not the hub; the outbound directory is relative
// and the inbound one absolute.
const std::vector<std::string> kMemberLines = {"LEAGUE=Northern Realms", "LEAGUEBOARD=7",
                                               "LEAGUEHUB=001", "LEAGUEOUTBOUND=league/out",
                                               "LEAGUEINBOUND=/var/spool/binkd/in"};

TVarkandConfig ConfigOf(std::vector<std::string> ALines) {
  TVarkandConfig config;
  config.LoadFromStrings(ALines);
  return config;
}

// The lines of a member's league with one line changed or added (a key's
// first line is replaced; "KEY=" empties it).
std::vector<std::string> MemberWith(const std::string& ALine) {
  std::vector<std::string> lines = kMemberLines;
  // The key keeps its '=', so "LEAGUE=.." yields "LEAGUE=", which matches "LEAGUE=Northern Realms"
  // but not "LEAGUEBOARD=7"; "LEAGUEHUB=" replaces the hub line with an empty value.
  const std::string key = ALine.substr(0, ALine.find('=') + 1);
  for (std::string& line : lines) {
    if (line.starts_with(key)) {
      line = ALine;
      return lines;
    }
  }
  // A key no base line has, such as LEAGUERESEND, is added at the end.
  lines.push_back(ALine);
  return lines;
}

// The configuration error the lines give ("" for none).
std::string ErrorOf(const std::vector<std::string>& ALines) {
  // Only EVrkConfigError is caught; any other exception leaves the test.
  try {
    LeagueSettingsOf(ConfigOf(ALines), "/srv/bbs/varkand/");
  } catch (const EVrkConfigError& e) {
    return e.what();
  }
  return "";
}

TEST(LeagueSettings, NoLeagueKeyMeansNoLeague) {
  // Keys other than LEAGUE, LEAGUERESEND among them, give no error here when LEAGUE is absent,
  // whereas LEAGUEHUB alone is refused below.
  const TLeagueSettings settings =
      LeagueSettingsOf(ConfigOf({"BOOM=1", "LEAGUERESEND=5", "LEAGUEX=1"}), "/srv/bbs/");
  EXPECT_FALSE(settings.Enabled);
  EXPECT_FALSE(settings.IsHub());
}

TEST(LeagueSettings, AMembersSettingsWithTheirDefaults) {
  const TLeagueSettings s = LeagueSettingsOf(ConfigOf(kMemberLines), "/srv/bbs/varkand/");
  EXPECT_TRUE(s.Enabled);
  EXPECT_EQ("Northern Realms", s.Name);
  EXPECT_EQ(7, s.Board);
  // "001" is read as board 1.
  EXPECT_EQ(1, s.Hub);
  EXPECT_FALSE(s.IsHub());
  // The relative "league/out" is joined onto the base directory, the absolute inbound path is
  // kept, and both gain a trailing '/'.
  EXPECT_EQ("/srv/bbs/varkand/league/out/", s.OutboundDir);
  EXPECT_EQ("/var/spool/binkd/in/", s.InboundDir);
  EXPECT_EQ(60, s.ResendMinutes);
  EXPECT_EQ(14, s.RejectDays);
  EXPECT_EQ(20, s.ErrorLinesPerDay);
  EXPECT_EQ(1, s.MarchesPerDay);

  const TLeagueSettings hub =
      LeagueSettingsOf(ConfigOf(MemberWith("LEAGUEHUB=7")), "/srv/bbs/varkand/");
  EXPECT_TRUE(hub.IsHub());
}

TEST(LeagueSettings, TheKeysWithDefaultsTakeTheirBounds) {
  // Zero minutes is the lowest resend value accepted; 3650, 1 and 0 below sit at the edges of
  // their keys' ranges.
  const TLeagueSettings s = LeagueSettingsOf(ConfigOf(MemberWith("LEAGUERESEND=0")), "/srv/bbs/");
  EXPECT_EQ(0, s.ResendMinutes);
  std::vector<std::string> lines = kMemberLines;
  lines.insert(lines.end(), {"LEAGUEREJECTDAYS=3650", "LEAGUEERRORLINES=1", "LEAGUEMARCHES=0"});
  const TLeagueSettings t = LeagueSettingsOf(ConfigOf(lines), "/srv/bbs/");
  EXPECT_EQ(3650, t.RejectDays);
  EXPECT_EQ(1, t.ErrorLinesPerDay);
  EXPECT_EQ(0, t.MarchesPerDay);
}

TEST(LeagueSettings, EachBadValueIsAnErrorNamingItsKey) {
  const struct {
    std::vector<std::string> Lines;
    std::string Error;
  } rows[] = {
      {{"LEAGUEHUB=1"},
       "LEAGUE is not set: a league needs LEAGUE, LEAGUEBOARD, LEAGUEHUB, LEAGUEOUTBOUND and "
       "LEAGUEINBOUND"},
      {MemberWith("LEAGUEHUB="),
       "LEAGUEHUB is not set: a league needs LEAGUE, LEAGUEBOARD, LEAGUEHUB, LEAGUEOUTBOUND and "
       "LEAGUEINBOUND"},
      {MemberWith("LEAGUEINBOUND= "), "LEAGUEINBOUND is not set: a league needs"},
      {MemberWith("LEAGUE=.."), "LEAGUE cannot name a league"},
      {MemberWith("LEAGUE=Bad\x01Name"), "LEAGUE cannot name a league"},
      {MemberWith("LEAGUE=" + std::string(101, 'x')), "LEAGUE cannot name a league"},
      {MemberWith("LEAGUEBOARD=0"), "LEAGUEBOARD=0 is not a board number: write one from 1 to 999"},
      {MemberWith("LEAGUEBOARD=1000"), "LEAGUEBOARD=1000 is not a board number"},
      {MemberWith("LEAGUEBOARD=-5"), "LEAGUEBOARD=-5 is not a board number"},
      {MemberWith("LEAGUEBOARD=+5"), "LEAGUEBOARD=+5 is not a board number"},
      {MemberWith("LEAGUEHUB=one"), "LEAGUEHUB=one is not a board number"},
      {MemberWith("LEAGUEHUB=99999999999"), "LEAGUEHUB=99999999999 is not a board number"},
      {MemberWith("LEAGUEINBOUND=league/./out"),
       "LEAGUEOUTBOUND and LEAGUEINBOUND name the same directory (/srv/bbs/varkand/league/out/)"},
      {MemberWith("LEAGUERESEND=10081"),
       "LEAGUERESEND=10081 cannot be used: write a number of minutes from 0 to 10080"},
      {MemberWith("LEAGUERESEND=soon"), "LEAGUERESEND=soon cannot be used"},
      {MemberWith("LEAGUEREJECTDAYS=0"),
       "LEAGUEREJECTDAYS=0 cannot be used: write a number of days from 1 to 3650"},
      {MemberWith("LEAGUEERRORLINES=-1"), "LEAGUEERRORLINES=-1 cannot be used"},
      {MemberWith("LEAGUEMARCHES=101"), "LEAGUEMARCHES=101 cannot be used"},
  };
  // Only the start of each message is compared, so a row may give just its leading words.
  for (const auto& row : rows) {
    const std::string error = ErrorOf(row.Lines);
    EXPECT_TRUE(error.starts_with(row.Error)) << row.Error << "\n  got: " << error;
  }
}

}  // namespace
