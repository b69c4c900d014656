// The wrapper every change of the editor goes through: a change that wrote is
// logged and told, one that found the market changed is neither.

#include "editor/editor_change.h"

#include <gtest/gtest.h>

#include "tests/editor/editor_call.h"
#include "tests/support/fake_door.h"

namespace {

// An editor session on a fake door with the market open.
struct EditorOnFakeDoor {
  EditorMarket market;
  FakeDoor door;
  EditorState e{door.s};
  EditorOnFakeDoor() {
    market.write();
    e.game.market = openMarketFiles();
  }
  ~EditorOnFakeDoor() { closeMarketFiles(e.game.market); }
};

TEST(EditorChange, AWrittenChangeIsLoggedAndToldARefusedOneIsNeither) {
  EditorOnFakeDoor editor;
  EditorState& e = editor.e;
  FakeDoor& door = editor.door;
  const int lines = logCount();

  EXPECT_TRUE(applyEditorChange(e, "prime rate step from 8 to 9", [](MarketFiles& m) {
    IndexRecord ix = readIndexRecord(m);
    ix.primeRateStep = 9;
    writeIndexRecord(m, ix);
    return std::string();
  }));
  EXPECT_EQ(door.takeLine(), "Written.\r\n");
  ASSERT_EQ(logCount(), lines + 1);
  EXPECT_EQ(logLine(lines + 1).substr(14), padText(" - Editor: prime rate step from 8 to 9", kLineTextLength - 14));

  const std::string stocks = wholeFile(kStocksFileName);
  EXPECT_FALSE(applyEditorChange(e, "never logged", [](MarketFiles&) { return std::string("Someone holds it now."); }));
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
  applyEditorChange(editor.e, "", [&](MarketFiles& m) {
    seen = m.ownerHighest;
    return std::string();
  });
  EXPECT_EQ(seen, 3);
}

}  // namespace
