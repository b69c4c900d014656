#pragma once
// Texts from outside (company and trader names, news lines) made safe and
// readable inside a page.

#include <string>
#include <string_view>

// `text` (code page 437, as stored) without its trailing blanks, with & < > " '
// as character references, control characters as '?' and every letter above
// 127 as its UTF-8 form.
std::string htmlText(std::string_view text);
// The same appended to `out`, for the long tables.
void appendHtmlText(std::string& out, std::string_view text);
