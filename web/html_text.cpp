#include "web/html_text.h"

#include "platform/cp437.h"

std::string htmlText(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
  std::string out;
  out.reserve(text.size() + 8);
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (byte >= 128)
          appendUtf8(out, cp437CodePoint(byte));
        else if (byte < 32 || byte == 127)
          out += '?';  // a terminal's control byte has no place in a page
        else
          out += ch;
    }
  }
  return out;
}
