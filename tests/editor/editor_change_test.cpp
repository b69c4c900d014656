// The wrapper every change of the editor goes through: a change that wrote is
// logged and told, one that found the market changed is neither.

#include "editor/editor_change.h"

#include <gtest/gtest.h>

#include "tests/editor/editor_call.h"
#include "tests/support/fake_door.h"

namespace editor_change_test {

// An editor session on a fake door with the market open.
struct EditorOnFakeDoor {
  EditorMarket market;
  FakeDoor door;
  EditorState e{door.s};
  EditorOnFakeDoor() {
    market.write();
    e.game.market = openMarket();
  }
  ~EditorOnFakeDoor() { closeMarket(e.game.market); }
};

TEST(EditorChange, AWrittenChangeIsLoggedAndToldARefusedOneIsNeither) {
  EditorOnFakeDoor editor;
  EditorState& e = editor.e;
  FakeDoor& door = editor.door;
  const int lines = logCount();

  EXPECT_TRUE(applyEditorChange(e, "prime rate step from 8 to 9", [](Market& m) {
    IndexRecord ix = readIndexRecord(m);
    ix.primeRateStep = 9;
    writeIndexRecord(m, ix);
    return std::string();
  }));
  EXPECT_EQ(door.takeLine(), "Written.\r\n");
  ASSERT_EQ(logCount(), lines + 1);
  EXPECT_EQ(logLine(lines + 1).substr(14), padText(" - Editor: prime rate step from 8 to 9", kLineTextLength - 14));

  const std::string stocks = wholeFile(kStocksFileName);
  EXPECT_FALSE(applyEditorChange(e, "never logged", [](Market&) { return std::string("Someone holds it now."); }));
  EXPECT_EQ(door.takeLine(), "\aSomeone holds it now. Nothing was written.\r\n\r\n");
  EXPECT_EQ(logCount(), lines + 1);
  EXPECT_EQ(wholeFile(kStocksFileName), stocks);
}

TEST(EditorChange, TheCachedCountsAreReadAgainBeforeEachChange) {
  EditorOnFakeDoor editor;
  // Another program raised the owner count since the editor opened the market.
  RecordFile owners = openRecordFile(kOwnersFileName, kOwnerRecordLength, OpenMode::existing);
  writeRecordBytes(owners, 3, encodeSharePosition(builtPosition(2, 3, 100, 35)));
  writeCountHeader(owners, 3);
  closeRecordFile(owners);
  std::int16_t seen = 0;
  applyEditorChange(editor.e, "", [&](Market& m) {
    seen = ownerHighest(m);
    return std::string();
  });
  EXPECT_EQ(seen, 3);
}

// Every word of a log text is kept, in order, and no line is longer than the
// room behind the log's date and time (55 of its 72 characters).
TEST(EditorChange, LogTextsAreBrokenAtWordsIntoLinesThatFit) {
  const std::string name25 = "BARTHOLOMEW Q VANDERSLOOT";
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {"Editor: "}},
      {"sysop log switched off", {"Editor: sysop log switched off"}},
      // Exactly the room: one line.
      {std::string(47, 'a'), {"Editor: " + std::string(47, 'a')}},
      {std::string(47, 'a') + " b", {"Editor: " + std::string(47, 'a'), "Editor:   b"}},
      {"cash of " + name25 + " (32767) from -999999999.99 to 1000000000.00",
       {"Editor: cash of " + name25 + " (32767) from", "Editor:   -999999999.99 to 1000000000.00"}},
      // A word longer than a line goes on in pieces; doubled blanks are one.
      {"x  " + std::string(60, 'w'),
       {"Editor: x", "Editor:   " + std::string(45, 'w'), "Editor:   " + std::string(15, 'w')}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = editorLogLines(c.text);
    EXPECT_EQ(lines, c.lines) << c.text;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 55u) << line;
  }
}

}  // namespace editor_change_test
