#pragma once
// Code page 437, the character set of every screen text, for consoles that
// show UTF-8.

#include <string>
#include <string_view>

// The Unicode code point of a byte 128 ... 255 of code page 437.
char32_t cp437CodePoint(unsigned char byte);
// `text` with every byte above 127 replaced by its UTF-8 form; bytes below
// 128 (plain letters, control characters, escape sequences) pass unchanged.
std::string cp437ToUtf8(std::string_view text);
// Appends the UTF-8 form of code point `c` (below U+10000).
void appendUtf8(std::string& out, char32_t c);
