// Player texts on a web page: the board's 8-bit text (code page 437, as
// the game stores it) turned into UTF-8 and escaped for HTML, and the
// game's pipe colour codes turned into spans of the stylesheet's classes.
#pragma once
#include <string>
#include <string_view>

// Every byte as the code page 437 character it shows on a caller's screen,
// in UTF-8. NUL is left out; the other control bytes become the glyphs the
// code page draws for them, so no control character reaches a page.
std::string Cp437ToUtf8(std::string_view ABoardText);

// UTF-8 text escaped for HTML text and attribute values: & < > " '.
std::string EscapeHtml(std::string_view AUtf8);

// A name or plain text of the board as page text: converted and escaped.
// Pipe codes stay as typed.
std::string HtmlOfText(std::string_view ABoardText);

// A line of the board with its pipe colour codes ("|" and two hex digits,
// a PC attribute: background high, foreground low) as spans of the classes
// "fN" (foreground 0-15) and "bN" (background 0-7); text before the first
// code is grey on black. Converted and escaped like HtmlOfText.
std::string HtmlOfColouredText(std::string_view ABoardText);

// The stylesheet rules of those classes, the 16 colours of the PC palette.
std::string ColourClassesCss();
