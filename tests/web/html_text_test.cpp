// Player texts on a page: code page 437 to UTF-8, escapes and pipe colours.
#include "web/html_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The code point of a text holding exactly one UTF-8 character, or -1.
long OnlyCodePoint(const std::string& AUtf8) {
  // The lead byte sets the length: from 0xE0 three bytes, from 0xC0 two, below 0x80 one, while a
  // lone continuation byte gives -1. For "é" (C3 A9): 0xC3 & 0x1F = 3, then (3 << 6) | (0xA9 &
  // 0x3F) = 0xE9.
  if (AUtf8.empty()) return -1;
  const auto lead = static_cast<unsigned char>(AUtf8[0]);
  size_t length = 1;
  long code = lead;
  if (lead >= 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0x80) {
    return -1;
  }
  // The text must be exactly one character long, so trailing bytes or a second character give -1.
  if (AUtf8.size() != length) return -1;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(AUtf8[i]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

TEST(Cp437ToUtf8, EveryByteButNulIsOneDistinctPrintableCharacter) {
  std::set<long> seen;
  // Byte 0 is left out here because NUL yields no character at all, as the last check shows.
  for (int byte = 1; byte < 256; ++byte) {
    const long code = OnlyCodePoint(Cp437ToUtf8(std::string(1, static_cast<char>(byte))));
    SCOPED_TRACE(byte);
    // Every result must be printable: at least a space, not DEL and not a C1 control, so bytes 1
    // to 31 and 127 also get a visible glyph.
    EXPECT_GE(code, 0x20);
    EXPECT_NE(code, 0x7F);
    EXPECT_FALSE(code >= 0x80 && code < 0xA0) << "a C1 control character";
    if (byte >= 0x20 && byte < 0x7F) {
      EXPECT_EQ(byte, code);
    }
    seen.insert(code);
  }
  // 255 distinct code points from 255 bytes prove the mapping is one-to-one; failed decodes would
  // all collapse onto -1.
  EXPECT_EQ(255u, seen.size()) << "two bytes show the same character";
  EXPECT_EQ("", Cp437ToUtf8(std::string(3, '\0')));
}

TEST(HtmlOfText, ConvertsAndEscapesHostileText) {
  // Each case pairs board text with the markup expected. Literals such as "Stra\xE1" "e" are split
  // because a hex escape would otherwise swallow the hex digit after it. An entity already in the
  // text is escaped again, and pipe codes stay literal here.
  const struct {
    std::string Board;
    std::string Html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"onerror=x", "&quot;onerror=x"},
      {"Tom & Jerry's", "Tom &amp; Jerry&#39;s"},
      {"&amp;", "&amp;amp;"},
      {"Jos\x82", "Jos\u00e9"},
      {"\xB0\xB1\xB2\xDB", "\u2591\u2592\u2593\u2588"},
      {"Stra\xE1"
       "e",
       "Stra\u00dfe"},
      {"\x9C"
       "5 \xF8"
       "C",
       "\u00a35 \u00b0C"},
      {"\xFF", "\u00a0"},
      {"\x01\x07\x0A\x1B\x1F\x7F", "\u263a\u2022\u25d9\u2190\u25bc\u2302"},
      {std::string("a\0b", 3), "ab"},
      {"|0CRed", "|0CRed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Html, HtmlOfText(c.Board)) << c.Board;
  }
}

TEST(HtmlOfColouredText, PipeCodesBecomeSpans) {
  // A code is a pipe and two hex digits in either case: foreground, then background with its high
  // bit dropped, so 8E gives f14 b0. Text before any code is f7 b0, runs of one colour merge, and
  // a code with no text after it makes no span.
  const struct {
    std::string Board;
    std::string Html;
  } cases[] = {
      {"", ""},
      {"Plain", "<span class=\"f7 b0\">Plain</span>"},
      {"|0CHello", "<span class=\"f12 b0\">Hello</span>"},
      {"a|1Fb|4ec",
       "<span class=\"f7 b0\">a</span><span class=\"f15 b1\">b</span>"
       "<span class=\"f14 b4\">c</span>"},
      // Blink is dropped: 8E is yellow on black, FF white on light grey.
      {"|8Ey|FFw", "<span class=\"f14 b0\">y</span><span class=\"f15 b7\">w</span>"},
      // Codes with nothing after them, or the same colour again, make no span.
      {"|0C|0Ax|0A|0Ay|0C", "<span class=\"f10 b0\">xy</span>"},
      {"x|07y|87z", "<span class=\"f7 b0\">xyz</span>"},
      // Not codes: stay as text.
      {"|G1a|0", "<span class=\"f7 b0\">|G1a|0</span>"},
      {"a|", "<span class=\"f7 b0\">a|</span>"},
      {"||0Cx", "<span class=\"f7 b0\">|</span><span class=\"f12 b0\">x</span>"},
      {"|0C<b>\x82", "<span class=\"f12 b0\">&lt;b&gt;\u00e9</span>"},
      {std::string("|0C\0", 4), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Html, HtmlOfColouredText(c.Board)) << c.Board;
  }
}

// Spans use f0 to f15 but only b0 to b7, since the blink bit never reaches the background.
TEST(ColourClassesCss, HasEveryClassTheSpansUse) {
  const std::string css = ColourClassesCss();
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_NE(std::string::npos, css.find(".f" + std::to_string(colour) + "{color:#")) << colour;
  }
  for (int colour = 0; colour < 8; ++colour) {
    EXPECT_NE(std::string::npos, css.find(".b" + std::to_string(colour) + "{background-color:#"))
        << colour;
  }
  EXPECT_NE(std::string::npos, css.find(".f6{color:#a50}"));  // brown, not dark yellow
  EXPECT_NE(std::string::npos, css.find(".f14{color:#ff5}"));
}

}  // namespace
