// The sysop editor while maintenance waits for the market: told when the
// market closes, it may finish its change or leave; another editor started
// meanwhile is told the market is closed for maintenance.

#include <gtest/gtest.h>

#include "tests/editor/editor_call.h"

namespace maintenance_wait_test {

TEST(EditorAndMaintenance, TheEditorIsToldFinishesItsChangeAndMaintenanceRunsWhenItLeaves) {
  EditorMarket market;
  market.d.lastMarketDay = kEditorToday;
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday)};
  market.write();
  PtyRun editor = startLocalEditor();
  ASSERT_TRUE(loggedOn(editor));

  PtyRunOptions o;
  o.program = builtProgram("QXMAINT");
  o.fakeTime = "2027-03-15 23:30:00";
  PtyRun maint = startPtyRun(o);
  ASSERT_TRUE(waitForConsole(maint, "waiting up to 360 seconds...")) << consoleOutput(maint);
  ASSERT_TRUE(waitForConsoleInOrder(editor, "NOTICE! The market closes for maintenance in [5] minutes...",
                                    "Finish the change in hand or leave the editor: it ends for maintenance then."))
      << consoleOutput(editor);

  PtyRun second = startLocalEditor();
  ASSERT_TRUE(waitForConsole(second, "The stock exchange is closed for maintenance right now."))
      << consoleOutput(second);
  EXPECT_EQ(waitForExit(second), 0);

  // The notice came at the editor's prompt, which goes on waiting for its answer.
  typeOnConsole(editor, "c\r");
  ASSERT_TRUE(atConsole(editor, "Companies Command", "p"));
  ASSERT_TRUE(atConsole(editor, "Which company", "qrn"));
  ASSERT_TRUE(atConsole(editor, "New price", "40"));
  ASSERT_TRUE(atConsole(editor, "Set the price of QRN Quarn Holdings to 40.000", "y"));
  ASSERT_TRUE(waitForConsole(editor, "Written.")) << consoleOutput(editor);
  EXPECT_FALSE(maint.exited);
  ASSERT_TRUE(atConsole(editor, "Companies Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(editor, "Editor Command", "]? "));
  quitEditor(editor);

  EXPECT_EQ(waitForExit(maint), 0) << consoleOutput(maint);
  EXPECT_NE(consoleOutput(maint).find("Maintenance program complete!"), std::string::npos);
  Market files = openMarket();
  EXPECT_EQ(readMarketHeader(files).lastMarketDay, kEditorToday + 1);
  // The day's move started from the price the editor set.
  EXPECT_EQ(readCompany(files, 3).history[59], 40.0f);
  closeMarket(files);
}

}  // namespace maintenance_wait_test
