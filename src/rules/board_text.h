// The text of the boards callers read from the honour roll, which the nightly
// maintenance and the league run write: CR LF lines, a heading, and one line
// a realm on the boards of the largest realms and armies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A board file's content: each line ended with CR LF.
std::string BoardFileText(const std::vector<std::string>& ALines);

// The two lines a board starts with: its title and a blank line.
std::vector<std::string> BoardHeading(const std::string& ATitle);

// A realm's line on a board of the largest realms or armies: its place, rank
// title, name and figure in fixed columns ("|07 1|05. |02Baron    Ann Lee ...
// |03    1200"). ABeside, when not empty, stands in a column of its own after
// the name (the ruler's board on the league's boards).
std::string TopBoardLine(int64_t APlace, const std::string& ATitle, const std::string& AName,
                         int64_t AValue, const std::string& ABeside = "");
