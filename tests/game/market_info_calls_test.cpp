// Whole calls of the game door for the market information commands: a small
// market is written, the caller logs on over the line and types commands.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

namespace market_info_calls_test {

constexpr const char* kCommandPrompt = "Your Command, Sir [?=Help]? ";
constexpr const char* kPagePrompt = "More?  [Y]es  [n]o  [ns]Nonstop? ";
constexpr const char* kCaller = "JOHN SMITH";
constexpr const char* kCallTime = "2026-03-14 10:00:00";  // day 73 of a market started that day
// 31 + 28 + 14 = 73, the day of the year of kCallTime, so the two must change together. The tests
// give buying and joining days relative to it, which makes the expected day counts easy to follow.
constexpr int kToday = 73;

int countOf(const std::string& text, const std::string& needle) {
  int n = 0;
  // The search goes on one character after each match, not after its end, so overlapping matches
  // would count separately. The headers and prompts counted here cannot overlap themselves.
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The market of every call: the caller is trader record 2.
struct InfoMarket : MarketDescription {
  // The caller is added first and so gets record 2; traders added by a test follow from record 3.
  // Having joined on day 1, the caller shows 72 days in the rankings.
  InfoMarket() { traders.push_back(builtTrader(kCaller, 10000, kToday, 1)); }

  // Companies AAX, ABX, ... named "Company 1", ... at 20.
  void addCompanies(int count) {
    // The second letter runs fastest: company 26 is AZX and company 27 is BAX. Letters last for 26
    // * 26 = 676 companies. The first one added is company record 3, which is the number that
    // positions and options refer to.
    for (int i = 0; i < count; ++i) {
      std::string symbol = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26), 'X'};
      companies.push_back(builtCompany(symbol, "Company " + std::to_string(i + 1), 20));
    }
  }
};

// Waits for `prompt`, clears what came so far and types `text` and Enter.
::testing::AssertionResult reply(PtyRun& run, const std::string& prompt, const std::string& text) {
  // Waiting comes before clearing, so the prompt is consumed here. Without that, a second wait for
  // the same text, as for the two "To Continue" prompts of the log-on, would be satisfied by the
  // first one.
  if (!waitForLine(run, prompt))
    return ::testing::AssertionFailure() << "no \"" << prompt << "\"; got:\n" << lineOutput(run);
  takeLineOutput(run);
  typeOnLine(run, text + "\r");
  return ::testing::AssertionSuccess();
}

// Types `text`, then returns what the line showed up to and including `until`.
std::string typeUntil(PtyRun& run, const std::string& text, const std::string& until) {
  // The old output has to go before the keys are sent; otherwise an earlier prompt with the same
  // text would end the wait at once. The previous prompt must therefore have been waited for
  // already. A timeout is reported here but does not stop the test, and what did arrive is still
  // returned.
  takeLineOutput(run);
  typeOnLine(run, text + "\r");
  EXPECT_TRUE(waitForLine(run, until)) << "no \"" << until << "\"; got:\n" << lineOutput(run);
  return takeLineOutput(run);
}

// One logged-on call in its own folder. The order of the members matters: the folder exists before
// it becomes the current directory, and on the way out the destructor stops the door first, then
// the old directory is restored, and the folder goes last.
struct InfoCall {
  ScratchFolder folder{"info"};
  CurrentDirectoryGuard here{folder.path};
  PtyRun run;

  // What command() waits for. It differs for an ANSI caller, so tests use command() and not
  // kCommandPrompt when they only want to get back to the command prompt.
  std::string prompt = kCommandPrompt;

  // Logs the caller on and leaves the door waiting at the command prompt with the line output
  // emptied, so a test's first comparison starts with the echo of its own command.
  explicit InfoCall(const InfoMarket& market, const std::function<void()>& adjustFiles = {}, bool ansi = false) {
    buildMarket(folder.path, market);
    // This runs between writing the market and starting the door, the one moment when a test can
    // alter the files before the log-on reads them. An empty function is skipped.
    if (adjustFiles) adjustFiles();
    Caller caller;
    caller.name = kCaller;
    caller.fakeTime = kCallTime;
    caller.ansi = ansi;
    // Colour sequences stand between the parts of the prompt, so its plain text never arrives in
    // one piece. This tail does, and its "Help" tells it from the symbol prompts, which have
    // "List" in the same place.
    if (ansi) prompt = "Help\x1b[0;37;40m]? ";
    run = startCall(caller);
    EXPECT_TRUE(reply(run, "] To Continue...", ""));   // the opening screen
    EXPECT_TRUE(reply(run, "] To Continue...", ""));   // after the broker's messages
    EXPECT_TRUE(waitForLine(run, prompt)) << lineOutput(run);
    takeLineOutput(run);
  }
  ~InfoCall() { stopPtyRun(run); }

  // A command and its answers, up to the next command prompt.
  std::string command(const std::string& text) { return typeUntil(run, text, prompt); }
};

// The lines of `text` (split at CR LF) from the first that starts with `first`, `count` of them.
std::vector<std::string> linesFrom(const std::string& text, const std::string& first, int count) {
  // Empty lines count as lines too, and a last line without CR LF is taken up to the end of the
  // text. The result may be shorter than asked for, so callers check its size before they index
  // it.
  std::vector<std::string> lines;
  // Looking for the CR LF as well makes `first` match at the start of a line only. A match at the
  // very beginning of the text is not found, which does no harm because the echo of the answer
  // comes first.
  std::size_t at = text.find("\r\n" + first);
  if (at == std::string::npos) return lines;
  at += 2;
  while (static_cast<int>(lines.size()) < count && at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}


// `text` padded with blanks to `width`.
std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// The symbol and name of company `n` (1, 2, ...) of addCompanies.
std::string symbolOf(int n) {
  // The counterpart of the symbols made in addCompanies, but counted from 1: symbolOf(1) is AAX
  // and symbolOf(27) is BAX.
  return {static_cast<char>('A' + (n - 1) / 26), static_cast<char>('A' + (n - 1) % 26), 'X'};
}
// This has to give the same text as addCompanies, since expected rows are built from it.
std::string nameOf(int n) { return "Company " + std::to_string(n); }

const std::string kQuotesHeaders =
    "Sym    High      Lo      Last    Change   ShsOut   Company Name\r\n"
    "---   ------   ------   ------   ------   ------   ------------\r\n";
// Quote rows of companies `from` ... `to` of addCompanies, all at 20 without a change.
std::string flatQuoteRows(int from, int to) {
  // The name is padded to 28 because the door sends the whole name field, trailing blanks
  // included. No shares are held in these companies, so the share column is 0.
  std::string rows;
  for (int n = from; n <= to; ++n)
    rows += symbolOf(n) + "    20.00    20.00    20.00       NC       0    " + padded(nameOf(n), 28) + "\r\n";
  return rows;
}

// The history table's row label of day `n` (1 is today).
std::string dayLabel(int n) {
  // Today's label is already 16 characters wide, so it needs no cutting.
  if (n == 1) return "   Today's Quote";
  // Six blanks and "2 days ago" are exactly 16 characters. With a two-digit day the text has 17,
  // and cutting from the left drops one blank, so the labels stay aligned on the right.
  std::string text = "      " + std::to_string(n) + " days ago";
  return text.substr(text.size() - 16);
}
std::string historyHeaders(const std::string& column, int width) {
  // The dashes follow the width of the value column: 7 under "Close" for the index and 6 under
  // "Last" for a company. The heading keeps the same blanks in both tables.
  return "   Date Of Quote      " + column + "      Change\r\n" + "   -------------     " + std::string(width, '-') +
         "     ------\r\n";
}
// History rows of days `from` ... `to` at `value` (already right-aligned to its column) without a change.
std::string flatHistoryRows(int from, int to, const std::string& value) {
  std::string rows;
  // The blanks between the columns are fixed, so `value` must fill its column: "  41.00" has 7
  // characters for the index, " 20.00" has 6 for a company.
  for (int n = from; n <= to; ++n) rows += dayLabel(n) + "     " + value + "         NC\r\n";
  return rows;
}

// The quote block as the information commands show it.
std::string quoteBlock(const std::string& symbol, const std::string& name, const std::string& high,
                       const std::string& low, const std::string& current, const std::string& shares = " 0") {
  // The labels end at the colon, so the blank in front of each number belongs to the value passed
  // in, as in " 20". The empty line at the end is part of the block.
  return "   " + symbol + "   " + padded(name, 28) + "\r\n" + "   60 Day Hi:" + high + "   60 Day Lo:" + low +
         "   Current:" + current + "\r\n" + "   Shares Outstanding:" + shares + "\r\n\r\n";
}

// The colour sequences of the door's colour numbers, as an ANSI caller receives them.
const std::string c0 = "\x1b[0;37;40m", c1 = "\x1b[1;34;40m", c2 = "\x1b[1;32;40m", c3 = "\x1b[1;36;40m",
                  c4 = "\x1b[1;31;40m", c5 = "\x1b[1;35;40m", c6 = "\x1b[1;33;40m", c7 = "\x1b[1;37;40m",
                  c8 = "\x1b[1;30;47m";
// An answer as an ANSI caller sees it: each key echoed in colour 3, then the end of the line and an empty line.
std::string typedInColour(const std::string& text) {
  // Each key gets its own colour sequence, even when the colour stays the same. An empty answer
  // has no keys and leaves just the line end: colour 3, CR CR LF, colour 0 and the empty line.
  std::string echo;
  for (char key : text) echo += c3 + key;
  return echo + c3 + "\r\r\n" + c0 + "\r\n";
}
// Built from the colour strings above, which must stay defined before it: constants in one source
// file are initialised from top to bottom.
const std::string kCommandPromptInColour =
    c0 + "Your Command, Sir [" + c6 + "?" + c0 + "=" + c6 + "Help" + c0 + "]? ";
// The last colour change comes before "]Nonstop? ", so that tail arrives unbroken and can be
// waited for even by an ANSI caller.
const std::string kPagePromptInColour =
    c0 + "More?  [" + c6 + "Y" + c0 + "]es  [" + c6 + "n" + c0 + "]o  [" + c6 + "ns" + c0 + "]Nonstop? ";
// `middle` is the part of the question that differs between commands, such as "chart" or "obtain
// report on". The tail from "List" on is the same for all of them, and the tests wait for that.
std::string symbolPromptInColour(const std::string& middle) {
  return c0 + "Enter [" + c6 + "symbol" + c0 + "] of stock to " + middle + " [" + c6 + "?" + c0 + "=" + c6 + "List" +
         c0 + "]? ";
}
// The quote lines of AAX, "Company 1", at 20 with the 60-day low `low`, in colour.
std::string aaxQuoteLinesInColour(const std::string& low) {
  // The colour sequence comes before the blank of each number, not between blank and digits. The
  // high and the current price are fixed at 20; the low varies because one test gives the company
  // an earlier price of 19.
  return c7 + "   AAX  " + c8 + " " + padded("Company 1", 28) + "\r\n" + c0 + "   60 Day Hi:" + c2 + " 20" + c0 +
         "   60 Day Lo:" + c4 + " " + low + c0 + "   Current:" + c7 + " 20\r\n" + c0 + "   Shares Outstanding:" + c1 +
         " 0\r\n";
}
// The same as the quote block, with its empty line.
std::string aaxQuoteInColour(const std::string& low) { return aaxQuoteLinesInColour(low) + c0 + "\r\n"; }

TEST(QuotesCall, PausesAfterNineteenCompaniesButNeverAfterTheLast) {
  InfoMarket m;
  // 38 companies are exactly two pages of 19, so the second page ends together with the list. A
  // pause placed after each full page without looking ahead would show up there.
  m.addCompanies(38);
  m.currentSlot = 1;  // yesterday is slot 60
  // The list holds the earlier prices, and its first value fills all older slots. With 20 before
  // today's 20.125 the change is +.125, and the price column shows 20.12.
  m.companies[0] = builtCompany("AAX", "Company 1", 20.125f, {20});
  // The 25 of the earlier days becomes the 60-day high and yesterday's price at once, which gives
  // a change of -5.000.
  m.companies[1] = builtCompany("ABX", "Company 2", 20, {25});
  m.companies[1].sharesOutstanding = 500;
  InfoCall call(m);
  std::string first = typeUntil(call.run, "C", kPagePrompt);
  EXPECT_EQ(countOf(first, "Sym    High      Lo      Last"), 1);
  // The whole page is compared, including the empty line before the page prompt, so a stray blank
  // or line end fails the test as well.
  EXPECT_EQ(first, typed("C") + kQuotesHeaders +
                       "AAX    20.12    20.00    20.12    +.125       0    Company 1                   \r\n"
                       "ABX    25.00    20.00    20.00   -5.000     500    Company 2                   \r\n"
                       "ACX    20.00    20.00    20.00       NC       0    Company 3                   \r\n" +
                       flatQuoteRows(4, 19) + "\r\n" + kPagePrompt);
  EXPECT_EQ(first.find("Company 20 "), std::string::npos);
  // An empty answer at the page prompt means yes. command() then runs to the command prompt, so an
  // unwanted second pause would make this wait time out.
  std::string rest = call.command("");
  EXPECT_EQ(countOf(rest, kPagePrompt), 0) << rest;
  EXPECT_EQ(countOf(rest, "Sym    High      Lo      Last"), 1);
  EXPECT_EQ(rest, typed("") + kQuotesHeaders + flatQuoteRows(20, 38) + kCommandPrompt);
}

TEST(MarketStatisticsCall, IndexLinesAndHistoryPages) {
  InfoMarket m;
  // One company, so the index is its price: slot 2 today 40.5, slots 1 and 60 at 40, older 41.
  m.currentSlot = 2;
  // The earlier prices run from oldest to newest: yesterday (slot 1) is 40, the day before (slot
  // 60) is 40, and 41 fills the rest. Each row's change is taken against the row below it, so the
  // third day shows 40 - 41 = -1.000.
  m.companies.push_back(builtCompany("AAX", "Company 1", 40.5f, {41, 40, 40}));
  m.primeRateStep = 9;
  m.totalMarketValue = 12500;
  InfoCall call(m);
  // The first page has room for 15 days only, because the statistics lines come before the table;
  // the pages after it hold 19.
  std::string first = typeUntil(call.run, "D", kPagePrompt);
  EXPECT_EQ(first, typed("D") +
                       "Market Statistics:\r\n   60 Day Hi: 41   60 Day Lo: 40\r\n"
                       "   Prime Rate: 11.50   Total Market Value: $ 12500.00\r\n\r\n"
                       "   Date Of Quote      Close      Change\r\n"
                       "   -------------     -------     ------\r\n"
                       "   Today's Quote       40.50      +.500\r\n"
                       "      2 days ago       40.00         NC\r\n"
                       "      3 days ago       40.00     -1.000\r\n" +
                       flatHistoryRows(4, 15, "  41.00") + "\r\n" + kPagePrompt);
  EXPECT_EQ(first.find("     16 days ago"), std::string::npos);
  std::string second = typeUntil(call.run, "", kPagePrompt);
  EXPECT_EQ(second, typed("") + historyHeaders("Close", 7) + flatHistoryRows(16, 34, "  41.00") + "\r\n" + kPagePrompt);
  EXPECT_EQ(second.find("     35 days ago"), std::string::npos);
  // After "ns" the remaining 25 rows come in one go, where a pause would otherwise have followed
  // day 53. The table stops at day 59: the price of day 60 serves only to work out the change of
  // the row above it.
  std::string rest = call.command("ns");
  EXPECT_EQ(countOf(rest, kPagePrompt), 0);
  EXPECT_EQ(rest, typed("ns") + historyHeaders("Close", 7) + flatHistoryRows(35, 59, "  41.00") + kCommandPrompt);
  EXPECT_EQ(rest.find("     60 days ago"), std::string::npos);
}

TEST(AnalysisCall, ListNotFoundAndNoLeadBackToTheSymbolPrompt) {
  InfoMarket m;
  m.addCompanies(3);
  InfoCall call(m);
  const std::string ask = "Enter [symbol] of stock to analyze [?=List]? ";
  std::string list = typeUntil(call.run, "A", ask);
  EXPECT_EQ(list, typed("A") + ask);
  // The list ends with the symbol question again, so the caller can look up a symbol and type it
  // without giving the command anew.
  list = typeUntil(call.run, "?", ask);
  EXPECT_EQ(list, typed("?") + "     AAX    " + padded("Company 1", 28) + "\r\n" + "     ABX    Company 2" +
                      std::string(19, ' ') + "\r\n" + "     ACX    " + padded("Company 3", 28) + "\r\n\r\n" + ask);
  // The message shows the symbol in capitals although it was typed in small letters.
  std::string missing = typeUntil(call.run, "zzz", ask);
  EXPECT_EQ(missing, typed("zzz") + "Ticker Symbol [ZZZ] Not Found!\r\n\r\n" + ask);
  // Small letters, blanks around the symbol and the semicolon after it do not keep ABX from being
  // found. The echo still shows the answer as it was typed.
  std::string table = typeUntil(call.run, " abx ;", kPagePrompt);
  EXPECT_EQ(table, typed(" abx ;") + quoteBlock("ABX", "Company 2", " 20", " 20", " 20") +
                       "   Date Of Quote      Last      Change\r\n"
                       "   -------------     ------     ------\r\n"
                       "   Today's Quote      20.00         NC\r\n" +
                       flatHistoryRows(2, 15, " 20.00") + "\r\n" + kPagePrompt);
  // "n" ends the table but not the command: the door asks for the next symbol. It takes an empty
  // answer there to get back to the command prompt.
  std::string back = typeUntil(call.run, "n", ask);
  EXPECT_EQ(back.find("days ago"), std::string::npos) << back;
  EXPECT_EQ(back, typed("n") + ask);
  EXPECT_EQ(call.command(""), typed("") + kCommandPrompt);
}

TEST(ChartCall, ScaleOverSixteenDaysAndShadedBars) {
  InfoMarket m;
  m.addCompanies(1);
  // Today (slot 3) 20, slot 2 at 10, slots 1 and 60 ... 49 at 15; slot 48, fifteen
  // days back, at 5 widens the scale without a row; slot 47 and older at 0 are outside it.
  m.currentSlot = 3;
  // Oldest first: the 0 fills slot 47 and everything older, 5 is slot 48, thirteen times 15 covers
  // slots 49 to 60 and slot 1, and the 10 added last is yesterday in slot 2.
  std::vector<float> earlier = {0, 5};
  earlier.insert(earlier.end(), 13, 15);
  earlier.push_back(10);
  m.companies[0] = builtCompany("AAX", "Company 1", 20, earlier);
  InfoCall call(m);
  const std::string ask = "Enter [symbol] of stock to chart [?=List]? ";
  typeUntil(call.run, "G", ask);
  // The scale runs from half a point below the lowest price to half a point above the highest. A
  // bar is the distance from the bottom in steps: (20 - 4.5) / .5 = 31, (10 - 4.5) / .5 = 11 and
  // (15 - 4.5) / .5 = 21.
  std::string chart = typeUntil(call.run, "AAX", ask);
  // Scale 4.5 ... 20.5: range 16, step .5.
  std::vector<std::string> rows = linesFrom(chart, "   Date Of Quote", 18);
  // Heading, rule, 15 days and the closing empty line make 18, so day n is found in rows[n + 1].
  // The size is asserted because the lines below index up to 17.
  ASSERT_EQ(rows.size(), 18u) << chart;
  EXPECT_EQ(rows[1], "   -------------");
  EXPECT_EQ(rows[2], "   Today's Quote  " + std::string(31, '\xB2') + " 20.00");
  EXPECT_EQ(rows[3], "      2 days ago  " + std::string(11, '\xB0') + " 10.00");
  EXPECT_EQ(rows[4], "      3 days ago  " + std::string(21, '\xB1') + " 15.00");
  EXPECT_EQ(rows[5], "      4 days ago  " + std::string(21, '\xB2') + " 15.00");
  EXPECT_EQ(rows[16], "     15 days ago  " + std::string(21, '\xB1') + " 15.00");
  EXPECT_EQ(rows[17], "");
  std::string bars;
  for (int row = 3; row <= 15; ++row) {
    const char shades[] = {'\xB1', '\xB2', '\xB0'};  // rows 3, 4, 5, 6 ...: medium, dark, light, medium ...
    bars += dayLabel(row) + "  " + std::string(21, shades[row % 3]) + " 15.00\r\n";
  }
  // The quote block shows a low of 0, since it looks at all 60 days, while the chart's scale
  // leaves those old zeros out.
  EXPECT_EQ(chart, typed("AAX") + quoteBlock("AAX", "Company 1", " 20", " 0", " 20") +
                       "   Date Of Quote\r\n   -------------\r\n" + "   Today's Quote  " + std::string(31, '\xB2') +
                       " 20.00\r\n" + "      2 days ago  " + std::string(11, '\xB0') + " 10.00\r\n" + bars + "\r\n" +
                       ask);
  call.command("");
}

TEST(ChartCall, ColoursOfARowForAnAnsiCaller) {
  InfoMarket m;
  m.addCompanies(1);
  InfoCall call(m, {}, true);
  // As with the command prompt, an ANSI caller's symbol prompt is recognised by the part after its
  // last colour change but one.
  typeUntil(call.run, "G", "List\x1b[0;37;40m]? ");
  // The console is emptied so that the block characters looked for below can only come from the
  // chart.
  takeConsoleOutput(call.run);
  std::string chart = typeUntil(call.run, "AAX", "List\x1b[0;37;40m]? ");
  // Flat prices: scale 19.5 ... 20.5, step .125, bars of 4.
  std::string bars;
  for (int row = 3; row <= 15; ++row) {
    const char shades[] = {'\xB1', '\xB2', '\xB0'};
    // Here too the bar is distance over step: (20 - 19.5) / .125 = 4. Label, bar and price each
    // start with their own colour.
    bars += c0 + dayLabel(row) + "  " + c2 + std::string(4, shades[row % 3]) + " " + c3 + "20.00\r\n";
  }
  EXPECT_EQ(chart, typedInColour("AAX") + aaxQuoteInColour("20") + c5 + "   Date Of Quote\r\n" + c0 +
                       "   -------------\r\n" +
                       "\x1b[0;37;40m   Today's Quote  \x1b[1;32;40m\xB2\xB2\xB2\xB2 \x1b[1;36;40m20.00\r\n"
                       "\x1b[0;37;40m      2 days ago  \x1b[1;32;40m\xB0\xB0\xB0\xB0 \x1b[1;36;40m20.00\r\n" +
                       bars + c0 + "\r\n" + symbolPromptInColour("chart"));
  // The sysop's console shows the same bars as block characters (its terminal may lag behind the line).
  EXPECT_TRUE(waitForConsole(call.run, "\u2591\u2591\u2591\u2591 ")) << consoleOutput(call.run);
  // No second wait is needed: today's row has the dark bar and comes before the row with the light
  // bar that was just waited for.
  EXPECT_NE(consoleOutput(call.run).find("\u2593\u2593\u2593\u2593 "), std::string::npos);
  call.command("");
}

TEST(PortfolioCall, LongAndShortTablesThenTheOptions) {
  InfoMarket m;
  m.addCompanies(3);  // all at 20
  // Companies are given by record number: 3 is AAX, 4 is ABX and 5 is ACX. A negative quantity is
  // a short position. The rows keep the order of the records within each table.
  m.positions = {
      builtPosition(2, 3, 200, 18, kToday - 10),    // long, bought cheaper
      builtPosition(3, 3, 100, 18),                 // another trader's
      builtPosition(2, 4, -300, 25, kToday - 5),    // short, sold dearer
      builtPosition(2, 5, 0, 20),                   // covered: listed nowhere
      builtPosition(2, 5, 100, 0, kToday - 1000),   // cost 0: the return shows 0.00
  };
  // Gives trader record 3 an owner, so the second position belongs to a real trader and must still
  // stay out of the caller's portfolio.
  m.traders.push_back(builtTrader("OTHER TRADER"));
  InfoCall call(m);
  std::string out = call.command("P");
  // A 3 percent fee is counted on both sides. Long: value 200 * 20 * .97 = 3880, cost 200 * 18 *
  // 1.03 = 3708, return 172 / 3708 = 4.638 percent. Short: repurchase 300 * 20 * 1.03 = 6180,
  // proceeds 300 * 25 * .97 = 7275, return 1095 / 6180 = 17.718 percent. Both returns are cut
  // after two decimals, not rounded.
  EXPECT_EQ(out, typed("P") +
                     "   Long Positions\r\n"
                     "   Sym    Shares     Last     $ Value     $Cost     Days    Return\r\n"
                     "   ---    ------    ------    -------    -------    ----    ------\r\n"
                     "   AAX      200      20.00      3880       3708      10       4.63\r\n"
                     "   ACX      100      20.00      1940          0     000       0.00\r\n"  // 1000 days: 000
                     "\r\n"
                     "   Short Positions\r\n"
                     "   Sym    Shares     Last     $ Repur     $Sold     Days    Return\r\n"
                     "   ---    ------    ------    -------    -------    ----    ------\r\n"
                     "   ABX      300      20.00      6180       7275       5      17.71\r\n"
                     "\r\n"
                     "   Your options portfolio is empty!\r\n" + kCommandPrompt);
}

TEST(PortfolioCall, EmptyPortfolio) {
  InfoMarket m;
  m.addCompanies(1);
  InfoCall call(m);
  std::string out = call.command("P");
  // Stocks and options each report their own emptiness, and no table headings appear.
  EXPECT_EQ(out, typed("P") + "   Your stock portfolio is empty!\r\n\r\n   Your options portfolio is empty!\r\n" +
                     kCommandPrompt);
}

TEST(ExchangeReportCall, HoldersOfOneCompanyAndOfNone) {
  InfoMarket m;
  m.addCompanies(2);
  // Set by hand to agree with the positions below: 500 long and 200 short leave 300. The market
  // value in the report is 300 * 20 = 6000.00.
  m.companies[0].sharesOutstanding = 300;
  m.traders.push_back(builtTrader("JANE DOE"));
  // The last position has no shares left and must appear under neither heading.
  m.positions = {builtPosition(2, 3, 500, 20), builtPosition(3, 3, -200, 20), builtPosition(3, 3, 0, 20)};
  m.options = {builtOption(3, 3, 1000, 4, 20, "CA", 1), builtOption(2, 3, 300, 12, 30, "PU", 1),
               builtOption(2, 4, 0, 4, 20, "CA", 1)};  // none left: not listed
  InfoCall call(m);
  const std::string ask = "Enter [symbol] of stock to obtain report on [?=List]? ";
  EXPECT_EQ(typeUntil(call.run, "X", ask), typed("X") + ask);
  std::string report = typeUntil(call.run, "AAX", ask);
  const std::string dashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";
  const std::string john = padText(kCaller, 25), jane = padText("JANE DOE", 25);
  // Each of the four headings comes with an empty line before it, and holders are shown with their
  // names padded to 25 characters.
  EXPECT_EQ(report, typed("AAX") + dashes + "\r\n"
                        "   AAX   Company 1" + std::string(19, ' ') + "\r\n"
                        "   60 Day Hi: 20   60 Day Lo: 20   Current: 20\r\n"
                        "   Shares Outstanding: 300   Market Value: $6000.00\r\n"
                        "\r\n   Long Positions\r\n"
                        "       500 shares owned by " + john + "\r\n"
                        "\r\n   Short Positions\r\n"
                        "       200 shares shorted by " + jane + "\r\n"
                        "\r\n   Call Options\r\n"
                        "      1000 APR  20 call options owned by " + jane + "\r\n"
                        "\r\n   Put Options\r\n"
                        "       300 DEC  30 put options owned by " + john + "\r\n" +
                        dashes + "\r\n\r\n" + ask);
  // ABX has only an option record with a quantity of 0, so all four headings are left out, and
  // with no shares outstanding the market value is left out too.
  std::string none = typeUntil(call.run, "ABX", ask);
  EXPECT_EQ(none, typed("ABX") + dashes + "\r\n"
                      "   ABX   Company 2" + std::string(19, ' ') + "\r\n"
                      "   60 Day Hi: 20   60 Day Lo: 20   Current: 20\r\n"
                      "   Shares Outstanding: 0\r\n" + dashes + "\r\n\r\n" + ask);
  EXPECT_EQ(call.command(""), typed("") + kCommandPrompt);
}

// Columns 1-6 rank, 10-34 name, 39-47 net worth, 52-55 days, 59-67 rate.
std::string rankRow(const char* rank, const std::string& name, const char* worth, const char* days,
                    const char* rate) {
  // Only the name is padded here. The other texts must arrive at their full widths, 6 for the
  // rank, 9 for the net worth, 4 for the days and 9 for the rate, or the columns shift.
  return std::string(rank) + "   " + padText(name, 25) + "    " + worth + "    " + days + "   " + rate;
}

TEST(RankingsCall, TiesInRecordOrderNegativeRatesLast) {
  InfoMarket m;
  m.addCompanies(1);
  // The caller gets the same rate and net worth as TIED LATER in record 5, so nothing but the
  // record order can decide between them.
  m.traders[0].returnRate = 5;
  m.traders[0].netWorth = 10100;
  m.traders.push_back(builtTrader("LOW ONE", 9000, kToday, 63));
  m.traders.back().returnRate = -12.5f;
  // A record without a name gets its dot while the door ranks, but no row and no place in the
  // chain of links.
  m.traders.push_back(builtTrader(""));  // a free record
  m.traders.push_back(builtTrader("TIED LATER", 10100, kToday, 1));
  m.traders.back().returnRate = 5;
  m.traders.push_back(builtTrader("ZERO", 10000, kToday, kToday));
  InfoCall call(m);
  std::string out = call.command("R");
  // The days are counted from the joining day: 73 - 1 = 72, 73 - 73 = 0 and 73 - 63 = 10.
  EXPECT_EQ(out, typed("R") + "Ranking Players..." "....." "\r\n\r\n"  // one dot per record 2 ... 6
                     "   Trader Rankings For 03-14-2026 -> Based On Annual Rate Of Return\r\n"
                     "   Rank   Investor                     NetWorth    Days         ROR\r\n"
                     "   ====   =========================   ==========   ====   =========\r\n" +
                     rankRow("     1", kCaller, " 10100.00", "  72", "     5.00") + "\r\n" +
                     rankRow("     2", "TIED LATER", " 10100.00", "  72", "     5.00") + "\r\n" +
                     rankRow("     3", "ZERO", " 10000.00", "   0", "     0.00") + "\r\n" +
                     rankRow("     4", "LOW ONE", "  9000.00", "  10", "   -12.50") + "\r\n" + kCommandPrompt);
  // The links are left in the trader file: 2 -> 5 -> 6 -> 3 -> end.
  auto next = [&call](int r) {
    // Reads the record from the file on disk while the door is still running; the command prompt
    // has come back by then, so the ranking is finished.
    return decodeTraderRecord(*readBuiltRecord(call.folder.path, kTradersFileName, kTraderRecordLength, r))
        .nextRanked;
  };
  EXPECT_EQ(next(2), 5);
  EXPECT_EQ(next(5), 6);
  EXPECT_EQ(next(6), 3);
  // -1 marks the end of the chain.
  EXPECT_EQ(next(3), -1);
}

TEST(RankingsCall, FirstPageHoldsEighteenAndAFullLastPageEndsWithoutAPause) {
  InfoMarket m;
  m.addCompanies(1);
  for (int i = 2; i <= 37; ++i) {
    m.traders.push_back(builtTrader("TRADER " + std::to_string(i), 10000, kToday, 1));
    // The rates fall with the number, so TRADER n lands on rank n, and the caller with a rate of 0
    // is first. That lets the expected rows be made from the rank alone.
    m.traders.back().returnRate = -static_cast<float>(i);
  }
  // 37 traders: 18 on the first page, 19 on the second, which ends the list on its line 23.
  InfoCall call(m);
  const std::string headers =
      "   Rank   Investor                     NetWorth    Days         ROR\r\n"
      "   ====   =========================   ==========   ====   =========\r\n";
  auto rows = [](int from, int to) {
    std::string text;
    for (int rank = from; rank <= to; ++rank) {
      std::string rate = rank == 1 ? "0.00" : "-" + std::to_string(rank) + ".00";
      std::string rankText = std::to_string(rank);
      // Rank and rate are right-aligned to 6 and 9 characters here because rankRow takes them
      // ready-made.
      text += rankRow((std::string(6 - rankText.size(), ' ') + rankText).c_str(),
                      rank == 1 ? kCaller : "TRADER " + std::to_string(rank), " 10000.00", "  72",
                      (std::string(9 - rate.size(), ' ') + rate).c_str()) +
              "\r\n";
    }
    return text;
  };
  std::string first = typeUntil(call.run, "R", kPagePrompt);
  // Three dots belong to the message itself and 37 follow for the trader records, 2 to 38.
  EXPECT_EQ(first, typed("R") + "Ranking Players" + std::string(3 + 37, '.') + "\r\n\r\n" +
                       "   Trader Rankings For 03-14-2026 -> Based On Annual Rate Of Return\r\n" + headers +
                       rows(1, 18) + "\r\n" + kPagePrompt);
  EXPECT_NE(first.find("    18   TRADER 18 "), std::string::npos) << first;
  EXPECT_EQ(first.find("    19   "), std::string::npos);
  std::string rest = call.command("");
  EXPECT_EQ(countOf(rest, kPagePrompt), 0) << rest;
  EXPECT_EQ(countOf(rest, "   Rank   Investor"), 1);
  // The title line is shown once, above the first page, and takes the place of one row there:
  // hence 18 rows and then 19.
  EXPECT_EQ(countOf(rest, "Trader Rankings For"), 0);
  EXPECT_EQ(rest, typed("") + headers + rows(19, 37) + kCommandPrompt);
}

TEST(NewsCall, ReadsTheRingBackwardsInPagesOfNineteen) {
  InfoMarket m;
  m.addCompanies(1);
  // Records 2 to 101 fill the ring completely, and each line names its record, so a wrong step
  // shows up in the text.
  for (int r = 2; r <= 101; ++r) m.newsLines.push_back("news of record " + std::to_string(r));
  InfoCall call(m, [] {
    // The newest line in record 2: the one before it is record 101.
    RecordFile news = openRecordFile(kNewsFileName, kLogLineRecordLength, OpenMode::existing);
    // Record 1 is the header that says where the newest line is. Pointing it at 2 puts the wrap
    // right after the first line shown.
    writeRecordBytes(news, 1, encodeLineFileHeader(2));
    closeRecordFile(news);
  });
  // Record `from` down to `to` (one before 2 is 101), each line as the caller receives it.
  auto newsLines = [](int from, int to) {
    std::string text;
    // The loop has no condition of its own: it leaves after adding record `to`, so `to` is
    // included and must lie between 2 and 101. The step goes from 2 to 101 and otherwise down by
    // one.
    for (int r = from;; r = r == 2 ? 101 : r - 1) {
      text += "  " + padText("news of record " + std::to_string(r), 72) + "\r\n";
      if (r == to) break;
    }
    return text;
  };
  auto title = [](int page) {
    return "The Quarn Street Jorvo Financial News for 03-14-2026 Page " + std::to_string(page) + "\r\n";
  };
  std::string first = typeUntil(call.run, "N", kPagePrompt);
  // Record 2 and then 101 down to 84 are 1 + 18 = 19 lines.
  EXPECT_EQ(first, typed("N") + title(1) + newsLines(2, 84) + "\r\n" + kPagePrompt);
  std::vector<std::string> lines = linesFrom(first, "The Quarn Street", 21);
  // Title, 19 lines and the empty line before the page prompt.
  ASSERT_EQ(lines.size(), 21u) << first;
  EXPECT_EQ(lines[0], "The Quarn Street Jorvo Financial News for 03-14-2026 Page 1");
  EXPECT_EQ(lines[1], "  " + padText("news of record 2", 72));
  EXPECT_EQ(lines[2], "  " + padText("news of record 101", 72));
  EXPECT_EQ(lines[19], "  " + padText("news of record 84", 72));
  EXPECT_EQ(lines[20], "");
  std::string second = typeUntil(call.run, "", kPagePrompt);
  EXPECT_EQ(second, typed("") + title(2) + newsLines(83, 65) + "\r\n" + kPagePrompt);
  // Capitals work like the small "ns" in the statistics test. The remaining lines, records 64 down
  // to 3, are 62, which with two pages of 19 makes the full 100.
  std::string rest = call.command("NS");
  EXPECT_EQ(countOf(rest, kPagePrompt), 0);
  // The page after the pause still gets its title; only the pauses stop.
  EXPECT_EQ(countOf(rest, "Financial News"), 1);
  EXPECT_EQ(rest, typed("NS") + title(3) + newsLines(64, 3) + kCommandPrompt);
  // The listing stops once it has gone round the ring and does not begin again with the newest
  // line.
  EXPECT_EQ(rest.find("  news of record 2 "), std::string::npos);
}

TEST(PagedListingsCall, NoAtThePagePromptEndsTheListing) {
  struct Case {
    const char* command;
    const char* notShown;  // what the next page would begin with
  } cases[] = {{"C", "Company 20 "}, {"N", "Page 2"}, {"D", "     16 days ago"}};
  for (const Case& c : cases) {
    InfoMarket m;
    m.addCompanies(21);
    InfoCall call(m);
    // Reaching the page prompt shows that there is more to come, so the text missing afterwards is
    // missing because of the "n".
    typeUntil(call.run, c.command, kPagePrompt);
    std::string rest = call.command("n");
    EXPECT_EQ(rest.find(c.notShown), std::string::npos) << c.command << ":\n" << rest;
  }
}

void writeHelp(int lines) {
  // Written in binary, so the CR LF stays as given on any platform. The name is relative: it lands
  // in the call's folder, which is the current directory while an InfoCall lives, and replaces a
  // file already there.
  std::ofstream out("QXHELP.doc", std::ios::binary);
  for (int i = 1; i <= lines; ++i) out << "help line " << i << "\r\n";
}
// Lines `from` ... `to` of writeHelp's file as the caller receives them.
std::string helpLines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "help line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(InstructionsCall, OnlyYShowsThemAndTheTwentyFirstLinePauses) {
  InfoMarket m;
  m.addCompanies(1);
  InfoCall call(m);
  // 21 lines are exactly one page. Unlike the quotes and rankings, the instructions do pause after
  // a full last page.
  writeHelp(21);  // after the call's files are copied
  const std::string ask = "Do you want instructions [y/N]? ";
  std::string asked = typeUntil(call.run, "Z", ask);
  EXPECT_EQ(asked, typed("Z") + "Instructions...\r\n" + ask);
  // Only a single y counts as yes; the whole word is treated like no and leads straight back to
  // the command prompt.
  std::string none = call.command("yes");
  EXPECT_EQ(none.find("help line"), std::string::npos) << none;
  EXPECT_EQ(none, typed("yes") + kCommandPrompt);
  // H asks the same question as Z.
  EXPECT_EQ(typeUntil(call.run, "H", ask), typed("H") + "Instructions...\r\n" + ask);
  std::string page = typeUntil(call.run, "y", kPagePrompt);
  EXPECT_EQ(page, typed("y") + helpLines(1, 21) + "\r\n" + kPagePrompt);
  // Nothing is left after the pause, so the answer brings just the closing prompt, which waits for
  // Enter before the command prompt returns.
  std::string end = typeUntil(call.run, "", "] To Continue...");
  EXPECT_EQ(end.find("help line"), std::string::npos);
  EXPECT_EQ(end, typed("") + "\r\nPress [Enter] To Continue...");
  EXPECT_EQ(call.command(""), typed("") + kCommandPrompt);
}

TEST(InstructionsCall, TwentyLinesShowWithoutAPauseAndNEndsAListing) {
  InfoMarket m;
  m.addCompanies(1);
  InfoCall call(m);
  writeHelp(20);
  const std::string ask = "Do you want instructions [y/N]? ";
  typeUntil(call.run, "Z", ask);
  std::string all = typeUntil(call.run, "Y", "] To Continue...");
  EXPECT_EQ(countOf(all, kPagePrompt), 0);
  EXPECT_EQ(all, typed("Y") + helpLines(1, 20) + "\r\nPress [Enter] To Continue...");
  // Answers the "To Continue" prompt; the next command can be typed only after it.
  call.command("");
  // The file is replaced while the door runs, and the next request shows the new one: it is read
  // afresh each time.
  writeHelp(50);
  typeUntil(call.run, "Z", ask);
  typeUntil(call.run, "y", kPagePrompt);
  // "n" skips the remaining lines but not the closing prompt.
  std::string stopped = typeUntil(call.run, "n", "] To Continue...");
  EXPECT_EQ(stopped.find("help line 22"), std::string::npos) << stopped;
  EXPECT_EQ(stopped, typed("n") + "\r\nPress [Enter] To Continue...");
  call.command("");
}

TEST(NewsCall, ANewsFileWithoutItsHeaderEndsTheCallThroughTheTrap) {
  InfoMarket m;
  m.addCompanies(1);
  // Leaves the news file in place but with no bytes, so reading its header record fails when the
  // command asks for it. The log-on gets through without it.
  InfoCall call(m, [] { std::ofstream("QXNEWS.dat", std::ios::binary | std::ios::trunc); });
  // Typed directly and not through command(), because the command prompt does not come back: the
  // call ends.
  typeOnLine(call.run, "N\r");
  EXPECT_TRUE(waitForLine(call.run, "Thanks For Playing")) << lineOutput(call.run);
  // Read after the farewell has arrived, when the door has already logged the error. The check
  // stops before the line number, which may change.
  std::ifstream log("DOORPRGM.err", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("Quarn Street Jorvo --> Unspecified error\r\n  Error 62 At Line"), std::string::npos) << text;
}

TEST(InstructionsCall, AMissingInstructionsFileEndsTheCallThroughTheTrap) {
  InfoMarket m;
  m.addCompanies(1);
  InfoCall call(m);
  // Removed only after the log-on, as the call's files are put in place when it starts.
  std::remove("QXHELP.doc");
  // The question is still asked; the missing file is noticed only after the answer y.
  typeUntil(call.run, "Z", "Do you want instructions [y/N]? ");
  typeOnLine(call.run, "y\r");
  EXPECT_TRUE(waitForLine(call.run, "Thanks For Playing")) << lineOutput(call.run);
  std::ifstream log("DOORPRGM.err", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(log)), {});
  EXPECT_NE(text.find("Quarn Street Jorvo --> File not found\r\n  Error 53 At Line"), std::string::npos) << text;
}

// The colour of every piece of the information rows, as an ANSI caller receives them.
TEST(InfoCalls, RowsInTheirColours) {
  InfoMarket m;
  // An earlier price of 19 gives a low that differs from the high and a change of +1.000, so the
  // differently coloured columns can be told apart by their values too.
  m.companies.push_back(builtCompany("AAX", "Company 1", 20, {19}));
  m.positions = {builtPosition(2, 3, 200, 18, kToday - 5)};
  InfoCall call(m, {}, true);
  const std::string name = "    Company 1" + std::string(19, ' ');

  std::string quotes = call.command("C");
  // A colour sequence marks the start of each piece, even where the colour does not change. The
  // share count of 0 comes in colour 1, as in the row tests.
  EXPECT_EQ(quotes, typedInColour("C") + c5 + "Sym    High      Lo      Last    Change   ShsOut   Company Name\r\n" +
                        c0 + "---   ------   ------   ------   ------   ------   ------------\r\n" + c3 + "AAX" + c0 +
                        "   " + c2 + " 20.00" + c0 + "   " + c4 + " 19.00" + c0 + "   " + c7 + " 20.00" + c0 +
                        "   +1.000" + c0 + "  " + c1 + "     0" + c0 + name + "\r\n" + kCommandPromptInColour);

  std::string portfolio = call.command("P");
  EXPECT_EQ(portfolio, typedInColour("P") + c2 + "   Long Positions\r\n" + c5 +
                           "   Sym    Shares     Last     $ Value     $Cost     Days    Return\r\n" + c0 +
                           "   ---    ------    ------    -------    -------    ----    ------\r\n" + c3 +
                           "   AAX    " + c4 + "  200    " + c7 + "  20.00" + c2 + "      3880" + c4 +
                           "       3708     " + c3 + "  5   " + c7 + "    4.63\r\n" + c0 + "\r\n" + c1 +
                           "   Your options portfolio is empty!\r\n" + kCommandPromptInColour);

  typeUntil(call.run, "X", "List" + c0 + "]? ");
  const std::string dashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n";
  std::string report = typeUntil(call.run, "AAX", "List" + c0 + "]? ");
  // The one long position is the only holding, so just that heading appears. It is sent in two
  // pieces, "Long" in colour 2 and "Positions" in colour 0.
  EXPECT_EQ(report, typedInColour("AAX") + c1 + dashes + aaxQuoteLinesInColour("19") + c0 + "\r\n" + c2 + "   Long " +
                        c0 + "Positions\r\n" + c0 + "     " + c5 + "  200" + c0 + " shares owned by " + c7 +
                        padText(kCaller, 25) + "\r\n" + c1 + dashes + c0 + "\r\n" +
                        symbolPromptInColour("obtain report on"));
  call.command("");

  std::string ranks = call.command("R");
  // There is one trader record and so one dot, sent as a piece of its own after the message.
  EXPECT_EQ(ranks, typedInColour("R") + c0 + "Ranking Players..." + c0 + "." + c0 + "\r\n" + c0 + "\r\n" + c0 +
                       "   Trader Rankings For 03-14-2026 -> Based On Annual Rate Of Return\r\n" + c5 +
                       "   Rank   Investor                     NetWorth    Days         ROR\r\n" + c0 +
                       "   ====   =========================   ==========   ====   =========\r\n" + c6 + "     1" + c7 +
                       "   " + padText(kCaller, 25) + "    " + c3 + " 10000.00" + c0 + "    " + c4 + "  72" + c0 +
                       "   " + c2 + "     0.00\r\n" + kCommandPromptInColour);

  typeUntil(call.run, "A", "List" + c0 + "]? ");
  // Waits for the end of the page prompt, since the colours split the text of kPagePrompt.
  std::string history = typeUntil(call.run, "AAX", "Nonstop? ");
  std::string flatRows;
  // Days 1 and 2 are written out below; from day 3 on the rows are alike, with the flat price of
  // 19 and no change.
  for (int day = 3; day <= 15; ++day) flatRows += c0 + dayLabel(day) + c0 + "      19.00" + c0 + "         NC\r\n";
  EXPECT_EQ(history, typedInColour("AAX") + aaxQuoteInColour("19") + c5 + "   Date Of Quote      Last      Change\r\n" +
                         c0 + "   -------------     ------     ------\r\n" + c0 + "   Today's Quote" + c0 +
                         "      20.00" + c0 + "     +1.000\r\n" + c0 + "      2 days ago" + c0 + "      19.00" + c0 +
                         "         NC\r\n" + flatRows + c0 + "\r\n" + kPagePromptInColour);
  // Back through the symbol prompt to the command prompt, as in the plain-text analysis test.
  typeUntil(call.run, "n", "List" + c0 + "]? ");
  call.command("");
}

TEST(PortfolioCall, AnOptionHoldingWithNothingPaidShowsAReturnOfZero) {
  // Before, the division by a cost of 0 showed the cut-off text of the largest float, 00000.00.
  InfoMarket m;
  m.addCompanies(1);
  // 300 calls on AAX for April at a strike of 20, with a price paid of 0.
  m.options = {builtOption(2, 3, 300, 4, 20, "CA", 0.0f)};
  InfoCall call(m);
  std::string out = call.command("P");
  const std::size_t row = out.find("   AAX   APR    20      300   ");
  ASSERT_NE(row, std::string::npos) << out;
  // Only the row's beginning and its last 19 characters are compared, so the test does not depend
  // on how the option's value in between is worked out.
  const std::string line = out.substr(row, out.find("\r\n", row) - row);
  EXPECT_EQ(line.substr(line.size() - 19), "       0       0.00") << line;
  EXPECT_EQ(out.find("00000.00"), std::string::npos) << out;
}

}  // namespace market_info_calls_test
