// Player texts on a web page: code page 437 to UTF-8, HTML escapes and the
// pipe colour codes as spans.
#include "web/html_text.h"

#include <string>

#include "platform/text.h"

namespace {

// The character code page 437 shows for each byte. NUL has none; the
// other control bytes are the glyphs the PC draws for them.
// clang-format off
constexpr char16_t kCp437[256] = {
    /* 00 */ 0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    /* 08 */ 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    /* 10 */ 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    /* 18 */ 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    /* 20 */ 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    /* 28 */ 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    /* 30 */ 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    /* 38 */ 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    /* 40 */ 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    /* 48 */ 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    /* 50 */ 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    /* 58 */ 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    /* 60 */ 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    /* 68 */ 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    /* 70 */ 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    /* 78 */ 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    /* 80 */ 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    /* 88 */ 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    /* 90 */ 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    /* 98 */ 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    /* A0 */ 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    /* A8 */ 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    /* B0 */ 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    /* B8 */ 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    /* C0 */ 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    /* C8 */ 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    /* D0 */ 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    /* D8 */ 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    /* E0 */ 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    /* E8 */ 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    /* F0 */ 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    /* F8 */ 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

void AppendUtf8(std::string& AOut, char16_t ACode) {
  if (ACode < 0x80) {
    AOut.push_back(static_cast<char>(ACode));
  } else if (ACode < 0x800) {
    AOut.push_back(static_cast<char>(0xC0 | (ACode >> 6)));
    AOut.push_back(static_cast<char>(0x80 | (ACode & 0x3F)));
  } else {
    AOut.push_back(static_cast<char>(0xE0 | (ACode >> 12)));
    AOut.push_back(static_cast<char>(0x80 | ((ACode >> 6) & 0x3F)));
    AOut.push_back(static_cast<char>(0x80 | (ACode & 0x3F)));
  }
}

// A run of text in one attribute: a span of its colour classes, or
// nothing when the run shows no character.
void AppendColouredRun(std::string& AOut, int AAttr, std::string_view ABoardText) {
  const std::string html = HtmlOfText(ABoardText);
  if (html.empty()) return;
  AOut += "<span class=\"f" + std::to_string(AAttr & 0x0F) + " b" +
          std::to_string((AAttr >> 4) & 0x07) + "\">" + html + "</span>";
}

constexpr const char* kPcPalette[16] = {"#000", "#00a", "#0a0", "#0aa", "#a00", "#a0a",
                                        "#a50", "#aaa", "#555", "#55f", "#5f5", "#5ff",
                                        "#f55", "#f5f", "#ff5", "#fff"};

constexpr int kPlainAttr = 0x07;  // light grey on black

}  // namespace

std::string Cp437ToUtf8(std::string_view ABoardText) {
  std::string out;
  out.reserve(ABoardText.size());
  for (const char c : ABoardText) {
    const char16_t code = kCp437[static_cast<unsigned char>(c)];
    if (code != 0) AppendUtf8(out, code);
  }
  return out;
}

std::string EscapeHtml(std::string_view AUtf8) {
  std::string out;
  out.reserve(AUtf8.size());
  for (const char c : AUtf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string HtmlOfText(std::string_view ABoardText) {
  return EscapeHtml(Cp437ToUtf8(ABoardText));
}

// Pipe codes read as the screens read them: a value above 127 loses its
// blink bit; a bar without two hex digits after it is text. Codes that
// leave the colour as it was do not split the run.
std::string HtmlOfColouredText(std::string_view ABoardText) {
  const std::string text(ABoardText);
  std::string out;
  std::string run;
  int attr = kPlainAttr;
  for (size_t i = 0; i < text.size(); ++i) {
    const int code = PipeCodeAt(text, i);
    if (code < 0) {
      run.push_back(text[i]);
      continue;
    }
    const int newAttr = code & 0x7F;
    if (newAttr != attr) {
      AppendColouredRun(out, attr, run);
      run.clear();
      attr = newAttr;
    }
    i += 2;
  }
  AppendColouredRun(out, attr, run);
  return out;
}

std::string ColourClassesCss() {
  std::string css;
  for (int colour = 0; colour < 16; ++colour) {
    css += ".f" + std::to_string(colour) + "{color:" + kPcPalette[colour] + "}\n";
  }
  for (int colour = 0; colour < 8; ++colour) {
    css += ".b" + std::to_string(colour) + "{background-color:" + kPcPalette[colour] + "}\n";
  }
  return css;
}
