#include "game/info/history.h"

#include <gtest/gtest.h>

#include "game/dialogue/paging.h"
#include "game/info/price_ring.h"

namespace history_table_test {

TEST(HistoryTable, LabelsKeepTheirRightmostSixteenCharacters) {
  EXPECT_EQ(historyRowLabel(1), "   Today's Quote");
  EXPECT_EQ(historyRowLabel(2), "      2 days ago");
  EXPECT_EQ(historyRowLabel(59), "     59 days ago");
}

TEST(HistoryTable, HeadersForTheIndexAndACompany) {
  EXPECT_EQ(joinedText(historyHeaderLine("Close")), "   Date Of Quote      Close      Change");
  EXPECT_EQ(joinedText(historyDashLine(7)), "   -------------     -------     ------");
  EXPECT_EQ(joinedText(historyHeaderLine("Last")), "   Date Of Quote      Last      Change");
  EXPECT_EQ(joinedText(historyDashLine(6)), "   -------------     ------     ------");
  EXPECT_EQ(historyHeaderLine("Last")[0].colour, 5);
  EXPECT_EQ(historyDashLine(6)[0].colour, 0);
}

TEST(HistoryTable, RowsShowValueAndChange) {
  struct Case {
    int row;
    float value, change;
    int width;
    const char* text;
  } cases[] = {
      {1, 12.5f, 0.125f, 7, "   Today's Quote       12.50      +.125"},
      {2, 12.5f, 0, 6, "      2 days ago      12.50         NC"},
      {3, 9.75f, -1.25f, 6, "      3 days ago       9.75     -1.250"},
      {4, 30, 10.25f, 7, "      4 days ago       30.00     10.250"},  // sign cut off
  };
  for (const Case& c : cases)
    EXPECT_EQ(joinedText(historyRow(c.row, c.value, c.change, c.width)), c.text) << c.row;
}

TEST(PriceRing, SlotBeforeOneIsSixty) {
  EXPECT_EQ(previousSlot(1), 60);
  EXPECT_EQ(previousSlot(60), 59);
  EXPECT_EQ(previousSlot(2), 1);
}

// Which rows of a listing end a page, for a counter rule and a number of rows.
static std::vector<int> pauseRows(PageCounter counter, int rows) {
  std::vector<int> pauses;
  for (int row = 1; row <= rows; ++row)
    if (counter.countLine()) {
      pauses.push_back(row);
      counter.restart();
    }
  return pauses;
}

TEST(PageCounter, ListingsPauseAtTheirDocumentedRows) {
  // History tables start at 8: after 15 rows, then every 19.
  EXPECT_EQ(pauseRows({8, 23, 4}, 59), (std::vector<int>{15, 34, 53}));
  // News starts at 4: pages of 19.
  EXPECT_EQ(pauseRows({4, 23, 4}, 100), (std::vector<int>{19, 38, 57, 76, 95}));
  // Rankings start at 5: 18 on the first page, 19 after.
  EXPECT_EQ(pauseRows({5, 23, 4}, 40), (std::vector<int>{18, 37}));
  // Instructions: every 21 lines of the file.
  EXPECT_EQ(pauseRows({1, 22, 1}, 42), (std::vector<int>{21, 42}));
}

}  // namespace history_table_test
