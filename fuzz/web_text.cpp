// Player texts on a web page: whatever the bytes (a name, a Wall post, a
// news line), the HTML made of them is UTF-8 with no control character,
// and once the colour spans are taken out it holds no markup at all.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "web/html_text.h"

namespace {

// Whether AText is well-formed UTF-8 without control characters (TAB aside).
bool CleanUtf8(std::string_view AText) {
  for (size_t i = 0; i < AText.size();) {
    const auto lead = static_cast<unsigned char>(AText[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > AText.size()) return false;
    if (length == 1 && (lead < 0x20 || lead == 0x7F) && lead != '\t') return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(AText[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

// AHtml without its colour spans; "" with a mark when a span is not one of
// ours or the spans do not pair up.
std::string WithoutSpans(const std::string& AHtml, bool& AWellFormed) {
  std::string text;
  int open = 0;
  for (size_t i = 0; i < AHtml.size();) {
    if (AHtml.compare(i, 13, "<span class=\"") == 0) {
      const size_t end = AHtml.find("\">", i);
      if (end == std::string::npos) break;
      for (size_t k = i + 13; k < end; ++k) {
        const char c = AHtml[k];
        if (!(c == 'f' || c == 'b' || c == ' ' || (c >= '0' && c <= '9'))) AWellFormed = false;
      }
      ++open;
      i = end + 2;
    } else if (AHtml.compare(i, 7, "</span>") == 0) {
      if (--open < 0) AWellFormed = false;
      i += 7;
    } else {
      text += AHtml[i++];
    }
  }
  if (open != 0) AWellFormed = false;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = AsText(data, size);
  const std::string plain = HtmlOfText(bytes);
  FUZZ_CHECK(CleanUtf8(plain));
  FUZZ_CHECK(plain.find_first_of("<>\"'") == std::string::npos);
  const std::string coloured = HtmlOfColouredText(bytes);
  FUZZ_CHECK(CleanUtf8(coloured));
  bool wellFormed = true;
  const std::string text = WithoutSpans(coloured, wellFormed);
  FUZZ_CHECK(wellFormed);
  FUZZ_CHECK(text.find_first_of("<>\"'") == std::string::npos);
  return 0;
}
