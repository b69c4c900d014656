// The sysop's console during an editor session: after the door's E command on
// a local call (where the console is the caller's only screen) the text
// scrolls above the status line as in the door, and the status rows are
// given back blank when the editor ends.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/editor/editor_call.h"
#include "tests/support/vt_screen.h"

namespace editor_console_test {

// A local call of the sysop: DOOR.SYS names no port.
PtyRun startLocalSysopCall() {
  Caller sysop;
  sysop.name = "SYSOP";
  writeCallFiles(sysop);
  std::vector<std::string> door(35, "0");
  door[0] = "COM0:";
  door[5] = "Y";
  door[9] = "SYSOP";
  door[10] = "Testville";
  door[18] = "60";
  door[19] = "NG";
  writeCrLfFile("DOOR.SYS", door);
  PtyRunOptions o;
  o.program = builtProgram("QXJORVO");
  o.args = {"QXJORVO.CFG"};
  o.fakeTime = kEditorFakeTime;
  return startPtyRun(o);
}

TEST(EditorConsole, AfterTheECommandOnALocalCallTheTextScrollsAboveTheStatusLine) {
  EditorMarket market;
  market.d.traders = {builtTrader("SYSOP", 2500, kEditorToday)};
  market.write();
  std::filesystem::create_symlink(builtProgram("QXREPORT"), "QXREPORT");
  PtyRun run = startLocalSysopCall();
  std::string console;
  auto keep = [&] { console += takeConsoleOutput(run); };
  for (int screen = 0; screen < 2; ++screen) {
    ASSERT_TRUE(waitForConsole(run, "] To Continue...")) << consoleOutput(run);
    keep();
    typeOnConsole(run, "\r");
  }
  ASSERT_TRUE(waitForConsoleInOrder(run, "Your Command, Sir", "]? ")) << consoleOutput(run);
  keep();
  typeOnConsole(run, "E;Y\r");
  ASSERT_TRUE(waitForConsoleInOrder(run, "Enter the editor password", "? ")) << consoleOutput(run);
  keep();
  typeOnConsole(run, "HOLDFAST\r");
  // The menu three times: more lines than the 23 rows above the status line hold.
  for (int shown = 1; shown <= 3; ++shown) {
    ASSERT_TRUE(waitForConsoleInOrder(run, "[Q]uit the editor", "Editor Command")) << consoleOutput(run);
    ASSERT_TRUE(waitForConsole(run, "]? ")) << consoleOutput(run);
    keep();
    typeOnConsole(run, shown < 3 ? "?\r" : "x\r");
  }
  ASSERT_TRUE(waitForConsoleInOrder(run, "No such command here", "Menu")) << consoleOutput(run);
  ASSERT_TRUE(waitForConsole(run, "]? ")) << consoleOutput(run);
  keep();

  VtScreen screen;
  feedScreen(screen, console);
  EXPECT_EQ(screenRow(screen, 24).substr(0, 25), " Quarn Street Jorvo VK3.1");
  EXPECT_EQ(screenRow(screen, 25).substr(0, 23), " [F8]=Return to the BBS");
  EXPECT_EQ(screen.bottom, 23);
  // The newest lines are at the bottom of the text rows, each on its own row, the older ones scrolled up.
  EXPECT_EQ(screen.row, 23);
  EXPECT_EQ(screenRow(screen, 23).substr(0, 25), "Editor Command [?=Menu]? ");
  EXPECT_EQ(screenRow(screen, 21).substr(0, 40), "No such command here; ? shows the menu. ");
  EXPECT_EQ(screenRow(screen, 19).substr(0, 26), "Editor Command [?=Menu]? x");
  EXPECT_EQ(screenRow(screen, 17).substr(0, 24), "   Q - [Q]uit the editor");
  for (int row = 13; row <= 16; ++row) EXPECT_EQ(screenRow(screen, row).substr(0, 3), "   ") << row;
  EXPECT_EQ(screenRow(screen, 12), std::string("Editor menu:") + std::string(68, ' '));
  EXPECT_EQ(screenRow(screen, 1).substr(0, 26), "Editor Command [?=Menu]? ?");

  typeOnConsole(run, "q\r");
  ASSERT_TRUE(waitForConsole(run, "Leaving The ")) << consoleOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  keep();
  VtScreen last;
  feedScreen(last, console);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screenRow(last, row).find("[F8]=Return"), std::string::npos) << row << ": " << screenRow(last, row);
    EXPECT_EQ(screenRow(last, row).find("Quarn Street Jorvo VK3.1"), std::string::npos) << row;
  }
  EXPECT_EQ(screenCell(last, 23, 2).background, 40);
  EXPECT_EQ(screenCell(last, 24, 2).background, 40);
}

TEST(EditorConsole, AtTheShellTheStatusLineIsDrawnAndGivenBackBlank) {
  EditorMarket market;
  market.write();
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(waitForConsoleInOrder(run, "Enter the editor password", "? ")) << consoleOutput(run);
  std::string console = consoleOutput(run);
  ASSERT_TRUE(loggedOn(run));
  console += consoleOutput(run);
  VtScreen during;
  feedScreen(during, console);
  EXPECT_EQ(screenRow(during, 24).substr(0, 25), " Quarn Street Jorvo VK3.1");
  EXPECT_EQ(screenRow(during, 25).substr(0, 23), " [F8]=Return to the BBS");
  EXPECT_EQ(during.bottom, 23);
  quitEditor(run);
  console += consoleOutput(run);
  VtScreen after;
  feedScreen(after, console);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screenRow(after, row).find("[F8]=Return"), std::string::npos) << row << ": " << screenRow(after, row);
  }
}

}  // namespace editor_console_test
