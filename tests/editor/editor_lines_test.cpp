// What the editor writes at its limits: sysop log lines that keep every value
// at the longest trader name, and screens that fit an 80-column terminal with
// the longest names and large values.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/editor/editor_call.h"

namespace editor_lines_test {

// Both tests open the editor on the market of longNamesMarket(), where the names are as long as
// they get and the amounts are large. The first changes a trader's cash at the console and then
// reads the last two sysop log lines. The second plays a script of prompts and answers over the
// caller's line, gathers everything received in one string, and measures it line by line. Each
// script step waits for its prompt before it types, so the order of the steps has to follow the
// editor's menus.
const std::string kLongName = "BARTHOLOMEW Q VANDERSLOOT";      // 25 characters, the field's width
const std::string kLongCompany = "Consolidated Quarn Shipyards";  // 28 characters

// The trader is record 2 and the first company, QRN, is record 3; the position, the option and the
// message refer to them by these numbers. The prices with eighths are exact as floats, so
// 12345.125 can be looked for digit by digit on the screens.
MarketDescription longNamesMarket() {
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.companies = {builtCompany("QRN", kLongCompany, 12345.125f), builtCompany("ZAP", "Zapata Wireless", 12.5f)};
  d.companies[0].sharesOutstanding = 12345600;
  d.traders = {builtTrader(kLongName, 7125.62f, kEditorToday)};
  d.positions = {builtPosition(2, 3, 32000, 12345.125f)};
  d.options = {builtOption(2, 3, 32000, 4, 12345, "CA", 1234.5f)};
  d.messages = {builtMessage(2, "03-01 Margin call #1 for $500")};
  // Six characters of date and 66 of text give a news line of 72 characters.
  d.newsLines = {"03-13 " + std::string(66, 'n')};
  return d;
}

TEST(EditorLines, ACashChangeAtTheLongestNameKeepsBothValuesInTheLog) {
  EditorMarket market;
  market.d = longNamesMarket();
  market.write();
  PtyRun run = startLocalEditor();
  ASSERT_TRUE(loggedOn(run));
  typeOnConsole(run, "t\r");
  ASSERT_TRUE(atConsole(run, "Traders Command", "c"));
  ASSERT_TRUE(atConsole(run, "record number or part of name", "2"));
  ASSERT_TRUE(atConsole(run, "New cash balance", "12345.67"));
  // The value that is stored, to the cent.
  ASSERT_TRUE(atConsole(run, "Set the cash of " + kLongName + " (2) to 12345.67", "y"));
  ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
  ASSERT_TRUE(atConsole(run, "Traders Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);
  // Taken after the editor has ended: the two newest lines are then those of the cash change,
  // since leaving adds no line of its own.
  const int last = logCount();
  // "Editor: cash of ", the name of 25 and " (2) from" make 50 characters. The old balance with
  // its blank would make 58, more than the 55 a log line has room for, so it moves to a second
  // line.
  EXPECT_TRUE(isLogLine(logLine(last - 1), "Editor: cash of " + kLongName + " (2) from")) << logLine(last - 1);
  EXPECT_TRUE(isLogLine(logLine(last), "Editor:   7125.62 to 12345.67")) << logLine(last);
}

// Every line the caller's line gets, as text: the answers echoed, CR LF between.
std::vector<std::string> linesOf(const std::string& output) {
  // Splits at each CR LF; what follows the last one is kept too, even when it is empty. "a", CR
  // LF, "b" gives "a" and "b", so an unfinished prompt at the end is measured as well.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = output.find("\r\n"); at != std::string::npos; at = output.find("\r\n", start)) {
    lines.push_back(output.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(output.substr(start));
  return lines;
}

TEST(EditorLines, EveryScreenFitsEightyColumnsWithTheLongestNames) {
  EditorMarket market;
  market.d = longNamesMarket();
  market.write();
  writeCallFiles(Caller{});
  PtyRun run = startHandedOverEditor();
  std::string shown;
  // The output is moved into `shown` before the answer is typed, so the next step waits for new
  // text and cannot match an old prompt. It is added on failure too, which lets the message show
  // the session so far.
  auto at = [&](const std::string& piece, const std::string& text, const std::string& end = "]? ") {
    const bool there = waitForLineInOrder(run, piece, end);
    shown += takeLineOutput(run);
    typeOnLine(run, text + "\r");
    return there ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << piece << ":\n" << shown;
  };
  struct Step {
    std::string piece, text, end = "]? ";
  };
  // Each question that would change the market is answered with n, and the new password is left
  // empty, so the long values are still there for the screens that follow. The delisting of QRN
  // goes from the company straight back to the menu prompt, without a question to confirm.
  const std::vector<Step> script = {
      {"Enter the editor password", "HOLDFAST", "? "},
      {"Editor Command", "?"},
      {"Editor Command", "t"},
      {"Traders Command", "?"},
      {"Traders Command", "l"},
      {"Traders Command", "s"},
      {"record number or part of name", "2"},
      {"Traders Command", "c"},
      {"record number or part of name", "2"},
      {"New cash balance", "-999999999.99"},
      {"Set the cash of", "n"},
      {"Traders Command", "r"},
      {"record number or part of name", "2"},
      {"Reset", "n"},
      {"Traders Command", "d"},
      {"record number or part of name", "2"},
      {"Delete", "n"},
      {"Traders Command", "m"},
      {"record number or part of name", "2"},
      {"Message to", std::string(68, 'm')},
      {"Send this message", "n"},
      {"Traders Command", "q"},
      {"Editor Command", "c"},
      {"Companies Command", "?"},
      {"Companies Command", "l"},
      {"Companies Command", "s"},
      {"Which company", "qrn"},
      {"More?", "n", "? "},
      {"Companies Command", "n"},
      {"Which company", "qrn"},
      {"New name for", "Consolidated Quarn Dockyards"},
      {"Rename", "n"},
      {"Companies Command", "y"},
      {"Which company", "qrn"},
      {"New symbol for", "qrx"},
      {"Give", "n"},
      {"Companies Command", "p"},
      {"Which company", "qrn"},
      {"New price", "12345.875"},
      {"Set the price of", "n"},
      {"Companies Command", "d"},
      {"Which company", "qrn"},
      {"Companies Command", "q"},
      {"Editor Command", "m"},
      {"Market Command", "?"},
      {"Market Command", "s"},
      {"Market Command", "p"},
      {"New prime rate step", "12"},
      {"Change the prime rate step", "n"},
      {"Market Command", "w"},
      {"New editor password", ""},
      {"Market Command", "q"},
      {"Editor Command", "l"},
      {"Logs Command", "?"},
      {"Logs Command", "r"},
      {"Logs Command", "n"},
      {"Logs Command", "q"},
      {"Editor Command", "q"}};
  for (const Step& step : script) ASSERT_TRUE(at(step.piece, step.text, step.end));
  ASSERT_TRUE(waitForLine(run, "Returning to")) << lineOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
  shown += takeLineOutput(run);
  // The screens were all there, with the long values in them.
  for (const std::string& seen : {std::string("12345.125"), kLongCompany, kLongName, std::string("12345600")}) {
    EXPECT_NE(shown.find(seen), std::string::npos) << seen;
  }
  // What the editor prints must fit; an answer typed after a prompt goes on as the sysop types it.
  int longest = 0;
  for (const std::string& line : linesOf(shown)) {
    // A form feed starts a new screen, so only the text behind the last one stands on this row.
    std::string text = line.find('\f') == std::string::npos ? line : line.substr(line.rfind('\f') + 1);
    // Cuts the typed answer off but keeps the prompt: "Editor Command [?=Menu]? t" is measured up
    // to the blank before the t. The question mark inside the brackets has no blank behind it and
    // does not match.
    if (const std::size_t prompt = text.rfind("? "); prompt != std::string::npos) text.resize(prompt + 2);
    longest = std::max(longest, static_cast<int>(text.size()));
    // One less than 80, because a character in the last column can make a terminal wrap.
    EXPECT_LE(text.size(), 79u) << text;
  }
  EXPECT_GE(longest, 70);  // the widest rows are there and were measured
}

}  // namespace editor_lines_test
