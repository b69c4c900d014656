// The editor's answers as a sysop types them: yes/no questions that take only
// y or n, lines longer than the input takes, passwords with blanks, the news
// reader on a young ring, a second company of a listed name, changes that wait
// for an empty market, and unknown options on the command line.

#include <gtest/gtest.h>

#include <filesystem>

#include "market/news_ring.h"
#include "tests/editor/editor_call.h"

namespace editor_answers_test {

const std::string kCommandPrompt = "Your Command, Sir [?=Help]? ";

// Read from the file on each call and returned as the whole field, blanks at the end included, so
// compare it with padded text.
std::string editorPassword() {
  return decodeMarketHeader(recordIn(kStocksFileName, kStockRecordLength, 1)).editorPassword;
}

TEST(EditorAnswers, AYesNoQuestionTakesOnlyYOrNAndAsksAgainOtherwise) {
  EditorMarket market;
  market.write();
  PtyRun run = atMenu("l", "Logs");
  // Counted after the log-on, which adds a line of its own to the log.
  const int lines = logCount();
  ASSERT_TRUE(atConsole(run, "Logs Command", "c"));
  // "ok" and "2" are there so that neither a friendly word nor a number passes for a yes.
  for (const char* other : {"maybe", "ok", "2"}) {
    ASSERT_TRUE(atConsole(run, "Clear the sysop log", other));
    ASSERT_TRUE(waitForConsoleInOrder(run, "Please answer y or n.", "Clear the sysop log")) << consoleOutput(run);
    EXPECT_EQ(logCount(), lines) << other;
  }
  // Enter alone is the N the question shows; NO is N.
  ASSERT_TRUE(atConsole(run, "Clear the sysop log", ""));
  // Finding the menu prompt again proves that the empty answer ended the question.
  ASSERT_TRUE(atConsole(run, "Logs Command", "c"));
  ASSERT_TRUE(atConsole(run, "Clear the sysop log", "no"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Logs Command", "]? ")) << consoleOutput(run);
  // `atConsole` emptied the output before it typed "no", so what is searched here came after that
  // answer and not from the refusals above.
  EXPECT_EQ(consoleOutput(run).find("Please answer"), std::string::npos) << consoleOutput(run);
  EXPECT_EQ(logCount(), lines);
  ASSERT_TRUE(atConsole(run, "Logs Command", "c"));
  ASSERT_TRUE(atConsole(run, "Clear the sysop log", "yes"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leave(run, "Logs");
  // The count is the record number of the last line, and record 1 is the header, so 3 means that
  // two lines stand in the log.
  EXPECT_EQ(logCount(), 3);
}

TEST(EditorAnswers, ALineLongerThanTheInputTakesIsDiscardedWholeAndNotCarriedOn) {
  EditorMarket market;
  market.write();
  // Kept to show at the end that neither the long line nor the empty answer added any news.
  const std::vector<std::string> news = readNewsLines();
  PtyRun run = atMenu("m", "Market");
  ASSERT_TRUE(atConsole(run, "Market Command", "n"));
  // 600 characters: more than two lines of the input's 254.
  ASSERT_TRUE(atConsole(run, "News line", std::string(300, 'x') + std::string(300, 'y')));
  ASSERT_TRUE(waitForConsoleInOrder(run, "That line was too long and has been discarded.", "News line"))
      << consoleOutput(run);
  ASSERT_TRUE(waitForConsole(run, "]? ")) << consoleOutput(run);
  // Gives a rest of the line, or a second prompt that should not come, 100 ms to show up before
  // the output is judged.
  drainFor(run, 100);
  // Asked once again, and nothing of the line came with it.
  const std::string after = consoleOutput(run);
  // The search starts at the message, so y's echoed before it do not count.
  EXPECT_EQ(after.substr(after.find("discarded.")).find('y'), std::string::npos) << after;
  // Enter alone leaves the question without writing a line.
  ASSERT_TRUE(atConsole(run, "News line", ""));
  leave(run, "Market");
  EXPECT_EQ(readNewsLines(), news);
}

TEST(EditorAnswers, ALongPasteAtThePasswordIsOneWrongTry) {
  EditorMarket market;
  market.write();
  const int lines = logCount();
  PtyRun run = startLocalEditor();
  // Cut into pieces of 254, these 700 characters would make three answers (254, 254 and 192) and
  // use up the three tries. This prompt ends in "? " without the bracket, hence the last argument.
  ASSERT_TRUE(atConsole(run, "Enter the editor password", std::string(700, 'p'), "? "));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Wrong password!", "Enter the editor password")) << consoleOutput(run);
  ASSERT_TRUE(loggedOn(run));
  // The output was emptied when the right password was typed, so this shows that no piece of the
  // paste was still waiting to be read as another try.
  EXPECT_EQ(consoleOutput(run).find("Wrong password!"), std::string::npos) << consoleOutput(run);
  quitEditor(run);
  // Exactly two new lines: one wrong try and the log-on. Quitting adds none.
  ASSERT_EQ(logCount(), lines + 2);
  EXPECT_TRUE(isLogLine(logLine(lines + 1), "Editor: wrong password (1 of 3), SYSOP at the console"))
      << logLine(lines + 1);
  EXPECT_TRUE(isLogLine(logLine(lines + 2), "Editor: SYSOP at the console logged on")) << logLine(lines + 2);
}

TEST(EditorAnswers, APasswordWithLeadingBlanksIsStoredAndCheckedAsTyped) {
  EditorMarket market;
  market.write();
  {
    // The block ends the first session's object before the password is read from the file and a
    // second editor started.
    PtyRun run = atMenu("m", "Market");
    ASSERT_TRUE(atConsole(run, "Market Command", "w"));
    ASSERT_TRUE(waitForConsole(run, "letter case counts")) << consoleOutput(run);
    ASSERT_TRUE(atConsole(run, "New editor password", "  Two Blanks"));
    ASSERT_TRUE(atConsole(run, "The same again", "  Two Blanks"));
    ASSERT_TRUE(atConsole(run, "Change the editor password", "y"));
    ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
    leave(run, "Market");
  }
  EXPECT_EQ(editorPassword(), padText("  Two Blanks", kNameFieldLength));
  PtyRun again = startLocalEditor();
  // One lacks the blanks and the other has the wrong letter case. Two wrong tries still leave the
  // third for the right password.
  for (const char* wrong : {"Two Blanks", "  two blanks"}) {
    ASSERT_TRUE(atConsole(again, "Enter the editor password", wrong, "? "));
    ASSERT_TRUE(waitForConsole(again, "Wrong password!")) << wrong << ": " << consoleOutput(again);
  }
  ASSERT_TRUE(loggedOn(again, "  Two Blanks"));
  quitEditor(again);
}

TEST(EditorAnswers, TheNewsReaderSkipsRecordsNotYetWritten) {
  EditorMarket market;
  // Given oldest first, the reverse of the order in which the reader must show them.
  market.d.newsLines = {"03-12 Quarn Holdings opens a new yard.", "03-13 Quarn Holdings wins a contract."};
  market.write();
  PtyRun run = atMenu("l", "Logs");
  ASSERT_TRUE(atConsole(run, "Logs Command", "n"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "The news, newest first:", "Logs Command")) << consoleOutput(run);
  const std::string shown = consoleOutput(run);
  const std::size_t first = shown.find("  03-13 Quarn Holdings wins a contract.");
  const std::size_t second = shown.find("  03-12 Quarn Holdings opens a new yard.");
  ASSERT_NE(first, std::string::npos) << shown;
  ASSERT_NE(second, std::string::npos) << shown;
  EXPECT_LT(first, second);
  // After the two lines nothing but the prompt's empty line: no blank records, no More?.
  const std::string rest = shown.substr(second);
  // From the end of the second news line the six characters must be its line break, the break of
  // the empty line, and the "Lo" of "Logs Command". A blank record shown in between would push the
  // "Lo" further back.
  EXPECT_EQ(rest.substr(rest.find("\r\n")).substr(0, 6), "\r\n\r\nLo") << rest;
  EXPECT_EQ(shown.find("More?"), std::string::npos);
  leave(run, "Logs");
}

TEST(EditorAnswers, ASecondCompanyOfANameAlreadyListedIsQuestioned) {
  EditorMarket market;
  market.write();
  PtyRun run = atMenu("c", "Companies");
  ASSERT_TRUE(atConsole(run, "Companies Command", "a"));
  ASSERT_TRUE(atConsole(run, "Symbol of the new company", "qrx"));
  // The letter case differs from the listed "Quarn Holdings", so the comparison of names has to
  // ignore it.
  ASSERT_TRUE(atConsole(run, "Name of the new company", "QUARN holdings"));
  ASSERT_TRUE(waitForConsole(run, "QRN Quarn Holdings has that name already.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "List a second company of the same name", "n"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Companies Command", "]? ")) << consoleOutput(run);
  // Answering n goes back to the menu before a price is asked for.
  EXPECT_EQ(consoleOutput(run).find("Price 60 days ago"), std::string::npos) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Companies Command", "a"));
  // The same symbol is accepted again, so the attempt given up above has not reserved it.
  ASSERT_TRUE(atConsole(run, "Symbol of the new company", "qrx"));
  ASSERT_TRUE(atConsole(run, "Name of the new company", "Quarn Holdings"));
  ASSERT_TRUE(atConsole(run, "List a second company of the same name", "y"));
  ASSERT_TRUE(atConsole(run, "Price 60 days ago", "20"));
  ASSERT_TRUE(atConsole(run, "List QRX Quarn Holdings at", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  leave(run, "Companies");
  EXPECT_EQ(decodeMarketHeader(recordIn(kStocksFileName, kStockRecordLength, 1)).companyCount, 2);
}

// Resetting and deleting a trader and delisting a company wait for an empty
// market: with a caller on, that is said as soon as one is chosen.
TEST(EditorAnswers, AChangeThatWaitsForAnEmptyMarketSaysSoWhenChosen) {
  EditorMarket market;
  market.d.traders = {builtTrader("JOHN SMITH", 10000, kEditorToday)};
  market.write();
  PtyRun door = startCall(Caller{});
  ASSERT_TRUE(answer(door, "] To Continue...", ""));
  ASSERT_TRUE(answer(door, "] To Continue...", ""));
  ASSERT_TRUE(waitForLine(door, kCommandPrompt)) << lineOutput(door);
  PtyRun run = atMenu("t", "Traders");
  // Taken once both sessions are on, so that their log-ons are not counted as changes.
  const auto before = snapshotFiles();
  // The Traders entries must stay together and come first: the loop leaves that menu when it meets
  // the Companies entry, and would not find the Traders prompt a second time.
  const std::pair<const char*, const char*> waiting[] = {{"Traders", "r"}, {"Traders", "d"}, {"Companies", "d"}};
  for (const auto& [menu, key] : waiting) {
    if (std::string(menu) == "Companies") {
      ASSERT_TRUE(atConsole(run, "Traders Command", "q"));
      ASSERT_TRUE(atConsole(run, "Editor Command", "c"));
    }
    ASSERT_TRUE(atConsole(run, std::string(menu) + " Command", key));
    ASSERT_TRUE(waitForConsoleInOrder(run, "This change waits until no caller is on the market; a caller is on now.",
                                      std::string(menu) + " Command"))
        << menu << " " << key << ": " << consoleOutput(run);
    // No "Which" question may appear, neither for a trader nor for a company.
    EXPECT_EQ(consoleOutput(run).find("Which"), std::string::npos) << consoleOutput(run);
  }
  leave(run, "Companies");
  stopPtyRun(door);
  // Only the editor's own log-on and the door's are in the log; nothing else changed.
  EXPECT_EQ(wholeFile(kTradersFileName), before.at(kTradersFileName));
  EXPECT_EQ(wholeFile(kStocksFileName), before.at(kStocksFileName));
}

TEST(EditorAnswers, AnUnknownOptionIsRefusedWithAUsageLineTouchingNothing) {
  EditorMarket market;
  market.write();
  writeCallFiles(Caller{});
  const auto before = snapshotFiles();
  // The bad option is last in each list, so `args.back()` is the one the message must name. The
  // second case puts it after a valid config file name.
  const std::vector<std::vector<std::string>> refused = {{"-x"}, {"QXJORVO.CFG", "-x"}, {"--network"}};
  for (const auto& args : refused) {
    PtyRunOptions o;
    o.program = builtProgram("QXREPORT");
    o.args = args;
    PtyRun run = startPtyRun(o);
    // The program must end by itself with exit code 2, before it asks for a password.
    EXPECT_EQ(waitForExit(run), 2) << args.back();
    const std::string said = consoleOutput(run);
    EXPECT_NE(said.find("QXREPORT: unknown option '" + args.back() + "'\r\n"), std::string::npos) << said;
    EXPECT_NE(said.find("Usage: QXREPORT [--help] [--version] [CONFIGFILE [/NETWORK]]\r\n"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("password"), std::string::npos) << said;
  }
  EXPECT_TRUE(snapshotFiles() == before);
  // Neither of these two files may be left behind, as the refusal comes before any work in the
  // folder. The snapshot above does not cover them.
  EXPECT_FALSE(std::filesystem::exists("DOORPRGM.err"));
  EXPECT_FALSE(std::filesystem::exists("QXMARKET.lck"));
}

}  // namespace editor_answers_test
