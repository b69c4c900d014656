/*
 * Replays console output onto a grid of cells. feedScreen takes one byte at a time and stores a
 * character, moves the cursor or adds to pending, which lives in the screen so that a sequence
 * split between two calls still works. Rows and columns count from 1, while the cells are indexed
 * from 0. Control sequences it does not know are dropped without effect.
 */
#include "tests/support/vt_screen.h"

#include "platform/cp437.h"

#include <algorithm>
#include <cstdlib>

namespace {

// With the region at rows 2 to 24, row 3 moves to row 2 and so on, and row 24 becomes blank in the
// default colours; rows 1 and 25 stay.
void scrollUp(VtScreen& v) {
  for (int r = v.top; r < v.bottom; ++r) v.cells[static_cast<std::size_t>(r - 1)] = v.cells[static_cast<std::size_t>(r)];
  v.cells[static_cast<std::size_t>(v.bottom - 1)] = std::vector<VtCell>(static_cast<std::size_t>(v.columns));
}

void lineFeed(VtScreen& v) {
  // Scrolling happens only on the region's bottom row; below the region the cursor stops at the
  // last row.
  if (v.row == v.bottom) {
    scrollUp(v);
  } else if (v.row < v.rows) {
    ++v.row;
  }
}

void put(VtScreen& v, char32_t ch) {
  // Wrapping waits for the next character: after 80 characters the column is 81, and a CR arriving
  // then returns to the start of the same row.
  if (v.column > v.columns) {
    v.column = 1;
    lineFeed(v);
  }
  VtCell& cell = v.cells[static_cast<std::size_t>(v.row - 1)][static_cast<std::size_t>(v.column - 1)];
  cell = VtCell{ch, v.foreground, v.background};
  ++v.column;
}

// Empty fields become 0, so ;5 gives 0 and 5, and an empty body gives a single 0, which is what
// makes a bare m reset the colours.
std::vector<int> parameters(const std::string& body) {
  std::vector<int> out;
  std::string current;
  for (char c : body) {
    if (c == ';') {
      out.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
      current.clear();
    } else if (c >= '0' && c <= '9') {
      current += c;
    }
  }
  out.push_back(current.empty() ? 0 : std::atoi(current.c_str()));
  return out;
}

void selectGraphics(VtScreen& v, const std::vector<int>& ps) {
  for (int p : ps) {
    if (p == 0) {
      v.foreground = 37;
      v.background = 40;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      v.foreground = p;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      v.background = p;
    }
  }
}

void controlSequence(VtScreen& v, const std::string& body, char final) {
  std::vector<int> ps = parameters(body);
  // A missing or zero parameter takes the fallback, so a bare H goes to row 1, column 1.
  auto p = [&ps](std::size_t i, int fallback) { return i < ps.size() && ps[i] != 0 ? ps[i] : fallback; };
  switch (final) {
    case 'H':
    case 'f':
      v.row = std::clamp(p(0, 1), 1, v.rows);
      v.column = std::clamp(p(1, 1), 1, v.columns);
      break;
    case 'J':
      if (p(0, 0) == 2) {
        for (auto& r : v.cells) r.assign(static_cast<std::size_t>(v.columns), VtCell{U' ', v.foreground, v.background});
      }
      break;
    case 'r':
      v.top = body.empty() ? 1 : p(0, 1);
      v.bottom = body.empty() ? v.rows : p(1, v.rows);
      v.row = 1;
      v.column = 1;
      break;
    case 'm':
      selectGraphics(v, ps);
      break;
    default:
      break;
  }
}

// Handles the escape sequence in `pending`; false while it is incomplete.
bool escape(VtScreen& v) {
  const std::string& e = v.pending;
  if (e.size() < 2) return false;
  if (e[1] == '7' || e[1] == '8') {
    if (e[1] == '7') {
      v.savedRow = v.row;
      v.savedColumn = v.column;
      v.savedForeground = v.foreground;
      v.savedBackground = v.background;
    } else {
      v.row = v.savedRow;
      v.column = v.savedColumn;
      v.foreground = v.savedForeground;
      v.background = v.savedBackground;
    }
    return true;
  }
  if (e[1] != '[') return true;  // other escapes are ignored
  char last = e.back();
  // The size check matters because [ is itself in the range of final bytes and would end the
  // sequence at once.
  if (e.size() > 2 && last >= 0x40 && last <= 0x7E) {
    // ESC[12;5H is 7 bytes long, so the body is the 4 bytes 12;5.
    controlSequence(v, e.substr(2, e.size() - 3), last);
    return true;
  }
  return false;
}

}  // namespace

VtScreen::VtScreen() : cells(25, std::vector<VtCell>(80)) {}

void feedScreen(VtScreen& v, std::string_view bytes) {
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!v.pending.empty() && v.pending[0] == '\033') {
      v.pending += ch;
      if (escape(v)) v.pending.clear();
      continue;
    }
    if (!v.pending.empty()) {  // inside a UTF-8 character
      v.pending += ch;
      unsigned char lead = static_cast<unsigned char>(v.pending[0]);
      std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (v.pending.size() < need) continue;
      // For C3 B6 the lead byte leaves 3, and 3 * 64 + 0x36 gives 246, the code of ö.
      char32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
      for (std::size_t i = 1; i < need; ++i) cp = (cp << 6) | (static_cast<unsigned char>(v.pending[i]) & 0x3F);
      v.pending.clear();
      put(v, cp);
      continue;
    }
    switch (c) {
      case 27: v.pending.assign(1, static_cast<char>(27)); break;
      case '\r': v.column = 1; break;
      case '\n': lineFeed(v); break;
      case '\f': lineFeed(v); break;  // as xterm takes it
      case '\b': if (v.column > 1) --v.column; break;
      case 7: break;
      default:
        // A byte from 0x80 up starts a UTF-8 character or, with utf8 off, fills a cell with its
        // own value.
        if (c >= 0x80 && v.utf8) {
          v.pending = std::string(1, ch);
        } else if (c >= 32 || c >= 0x80) {
          put(v, c);
        }
    }
  }
}

std::string screenRow(const VtScreen& v, int n) {
  std::string out;
  for (const VtCell& cell : v.cells[static_cast<std::size_t>(n - 1)]) {
    appendUtf8(out, cell.ch);
  }
  return out;
}

const VtCell& screenCell(const VtScreen& v, int row, int column) {
  return v.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}
