/*
 * Converts stored text to HTML by copying runs of plain bytes whole and replacing the bytes
 * between them one at a time. appendHtmlText does the work on the caller's string; htmlText wraps
 * it for callers that want a new one.
 */
#include "web/html_text.h"

#include "platform/cp437.h"

std::string htmlText(std::string_view text) {
  std::string out;
  appendHtmlText(out, text);
  return out;
}

namespace {

bool isPlain(unsigned char byte) {
  return byte >= 32 && byte < 127 && byte != '&' && byte != '<' && byte != '>' && byte != '"' && byte != '\'';
}

}  // namespace

void appendHtmlText(std::string& out, std::string_view text) {
  // Empty or all-blank text finds nothing here and appends nothing.
  const std::size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
  std::size_t k = 0;
  while (k < text.size()) {
    const std::size_t run = k;
    while (k < text.size() && isPlain(static_cast<unsigned char>(text[k]))) ++k;
    out.append(text, run, k - run);
    // Text that ends in a plain run has no byte left to replace.
    if (k == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[k++]);
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (byte >= 128)
          appendUtf8(out, cp437CodePoint(byte));
        else
          out += '?';  // a terminal's control byte has no place in a page
    }
  }
}
