#pragma once
// A small VT/ANSI screen for tests: it plays back what a program wrote to
// its console (text, CR, LF, BS, cursor positions, clearing, the scrolling
// region, colours, cursor save/restore) so tests can read rows and colours.

#include <string>
#include <string_view>
#include <vector>

struct VtCell {
  char32_t ch = U' ';
  int foreground = 37;  // SGR colour numbers (30 ... 37, 90 ... 97)
  int background = 40;  // (40 ... 47, 100 ... 107)
};

struct VtScreen {
  int rows = 25, columns = 80;
  std::vector<std::vector<VtCell>> cells;
  int row = 1, column = 1;
  int top = 1, bottom = 25;
  int foreground = 37, background = 40;
  int savedRow = 1, savedColumn = 1, savedForeground = 37, savedBackground = 40;
  bool utf8 = false;  // decode UTF-8 text; otherwise each byte is one cell
  std::string pending;  // an unfinished escape sequence or UTF-8 character

  VtScreen();
};

void feedScreen(VtScreen& v, std::string_view bytes);
// Row `n` (from 1) as text; characters above 127 as UTF-8.
std::string screenRow(const VtScreen& v, int n);
const VtCell& screenCell(const VtScreen& v, int row, int column);
