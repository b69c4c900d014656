// Whole calls of QXJORVO on a caller's line: log-on, registration, the
// command prompt's own commands and the ends of a call.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/stat.h>

#include "market/broker_messages.h"
#include "market/market_lock.h"
#include "market/market_transaction.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/scratch_dir.h"

namespace game_door_test {

// Days count from 1 January as day 1, and 2027 is no leap year, so 14 March is 31 + 28 + 14 = 73.
// The calls in these tests take place on that day, as the log lines dated 03-14 show.
constexpr int kMarch14 = 31 + 28 + 14;  // day number in a market started in 2027

// An odd remainder is rounded down: "Version VK3.1" has 13 characters, so (80 - 13) / 2 gives 33
// spaces. The text may not exceed 80 characters, because the subtraction is unsigned and would
// wrap to a huge count.
std::string centred(const std::string& text) { return std::string((80 - text.size()) / 2, ' ') + text + "\r\n"; }

// The farewell's presentation screen as a plain caller sees it.
std::string presentationScreen() {
  // The leading form feed belongs to the expected bytes. The tests search for this screen joined
  // directly to what comes before or after it, so a blank line more or less makes them fail.
  return "\f\r\n\r\n" + centred("A Presentation Of") + centred("Test Board") + "\r\n" +
         centred("$$$  The Quarn  Street  Jorvo  $$$") + centred("Version VK3.1") + "\r\n" + centred("A Stock Market") +
         centred("Simulation") + "\r\n\r\n\r\n";
}

// The name is the one the door addresses the caller by, which need not be a word of the trader's
// name: the caller SYSOP is bidden farewell as "Board Operator".
std::string farewellLines(const std::string& firstName) {
  return "\r\nThanks For Playing The Quarn Street Jorvo , " + firstName +
         " . . . POOF %#$@&!\r\nReturning to Test Board. Please stand by for a moment . . .\r\n";
}

// Matches plain calls only. In ANSI mode a colour sequence stands in front of the closing bracket,
// so coloured calls wait for commandPromptEnd instead.
const char* const kCommandPrompt = "Your Command, Sir [?=Help]? ";
// The same pause follows the opening screen, the welcome and the closing screen. A test that waits
// for a later one therefore has to say which occurrence it means, or the earlier text still in the
// output would match.
const char* const kContinue = "Press [Enter] To Continue...";

// What a trader sees straight after registering: the starting cash is also the net worth, and the
// figures are right-aligned in 11 columns.
const std::string kNewTraderStatus =
    "Your Current Financial Status:\r\n"
    "   10000.00 :Cash Balance\r\n"
    "       0.00 :Margin Debit\r\n"
    "   10000.00 :Net Worth\r\n"
    "        0.0 :ROR(% per annum)\r\n"
    "   Portfolio:\r\n"
    "       Your portfolio is empty!\r\n";

// A market in a scratch folder that is the current directory, started in 2027.
struct DoorMarket {
  // The folder has to be declared before the guard that enters it. Members are destroyed in
  // reverse order, so the guard goes first and the folder after it.
  ScratchFolder folder{"door"};
  CurrentDirectoryGuard here{folder.path};
  // Tests add their traders, messages, positions and switches here before they call write(); a
  // later change does not reach the files.
  MarketDescription d;
  // Starting on day 1 of 2027 is what makes kMarch14 the right day number for "today".
  DoorMarket() {
    d.startYear = 27;
    d.startDay = 1;
    d.companies = {builtCompany("QRN", "Quarn Holdings", 35)};
  }
  // Kept apart from the constructor so that each test can complete the description first.
  void write() const { buildMarket(folder.path, d); }
};

// Reads from the current directory, which DoorMarket has made the scratch folder. A record that
// cannot be read comes back as empty bytes. Record 1 is the file's header in the files read here,
// so data starts at record 2.
Bytes recordOf(const char* file, int length, int n) { return readBuiltRecord(".", file, length, n).value_or(Bytes{}); }
TraderRecord traderAt(int n) { return decodeTraderRecord(recordOf(kTradersFileName, kTraderRecordLength, n)); }
// The header's own idea of the last record in use, to be compared with traderRecords(), which goes
// by the file's size.
int traderHighest() {
  return decodeTraderFileHeader(recordOf(kTradersFileName, kTraderRecordLength, 1)).highestRecord;
}
// Counts the header too: a file with one trader gives 2.
int traderRecords() { return static_cast<int>(std::filesystem::file_size(kTradersFileName) / kTraderRecordLength); }
// The built market's log already stands at 3, so the first line a call adds is number 4.
int logCount() { return decodeLineFileHeader(recordOf(kSysopLogFileName, kLogLineRecordLength, 1)); }
std::string logLine(int n) { return decodeLine(recordOf(kSysopLogFileName, kLogLineRecordLength, n)); }
// Messages are numbered from 2 in the order of the description, so the first one in d.messages is
// record 2.
BrokerMessage messageAt(int n) {
  return decodeBrokerMessage(recordOf(kBrokerMessagesFileName, kBrokerMessageRecordLength, n));
}

// Taken before and after a call to show that a file was left alone byte for byte. A file that
// cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first 9 characters are the date and "at", and the next 5, which vary with the time of the
// call, are skipped. From position 14 the text must fill the fixed line length exactly, padding
// included.
void expectLogLine(int n, const std::string& text) {
  std::string line = logLine(n);
  EXPECT_EQ(line.substr(0, 9), "03-14 at ") << line;
  EXPECT_EQ(line.substr(14), padText(" - " + text, kLineTextLength - 14)) << line;
}

// The bytes from the echo of `command` up to `awaited` (the next prompt), typed at a prompt already shown.
std::string commandAnswer(PtyRun& run, const std::string& command, const std::string& awaited = kCommandPrompt) {
  // Output seen so far is dropped first. Otherwise the prompt already on the screen would satisfy
  // the wait before the command had been answered.
  takeLineOutput(run);
  typeOnLine(run, command + "\r");
  // A prompt that does not come is reported in the returned text, so the caller's comparison fails
  // and prints what the line showed instead.
  if (!waitForLine(run, awaited)) return "no \"" + awaited + "\" after " + command + ": " + lineOutput(run);
  return takeLineOutput(run);
}

// At the command prompt already shown: quits with "q;y" typed ahead, passes the closing screen, waits for the end.
void quitTypedAhead(PtyRun& run, const std::string& firstName) {
  // The semicolon separates two answers on one line: q is the command and y answers the question
  // that follows. A failed ASSERT in here leaves only this function, and the test goes on after
  // the call.
  typeOnLine(run, "q;y\r");
  // The answer typed ahead as a small y is shown by the door as a capital Y.
  ASSERT_TRUE(waitForLine(run, "Quit...Are you sure [y/N]? Y\r\n\r\n"));
  ASSERT_TRUE(answer(run, screenBytes("QXCLOSE") + "\r\n" + kContinue, ""));
  ASSERT_TRUE(waitForLine(run, "Returning to"));
  // Waiting for the exit also matters to the callers, which read the market's files next and must
  // find them as the finished call left them.
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_NE(lineOutput(run).find(presentationScreen() + farewellLines(firstName)), std::string::npos)
      << lineOutput(run);
}

// The market has no traders, so the new one goes into record 2, right behind the header. The test
// compares the whole dialogue as one text and then checks the trader file and the sysop log.
TEST(GameDoor, NewCallerRegisters) {
  DoorMarket market;
  market.write();
  PtyRun run = startCall({});
  ASSERT_TRUE(answer(run, kContinue, ""));
  ASSERT_TRUE(answer(run, "Do you wish to register as a stock trader [y/N]? ", "yes"));
  ASSERT_TRUE(answer(run, "Do you want instructions [y/N]? ", "no"));
  ASSERT_TRUE(waitForLine(run, kCommandPrompt));
  const std::string& out = lineOutput(run);
  EXPECT_NE(out.find(screenBytes("QXOPEN") + "\r\nPress [Enter] To Continue..."), std::string::npos);
  // One continuous text from the door's title to the first command prompt, so that nothing extra
  // may appear in between. An answer shows as the typed text followed by \r\r\n. The form feed
  // after "no" starts the welcome on a new screen.
  const std::string expected =
      "\r\nThe Quarn Street Jorvo Stock Market Simulation\r\n"
      "Release VK3.1 For Bulletin Board Systems.\r\n\r\n"
      "Searching Stock Exchange Records For Your Name. \r\n"
      "Please stand by....\r\n\r\n"
      "  JOHN, there is no record of you in the Quarn Street Stock Exchange.\r\n"
      "You must therefore be registered as an exchange member in good standing    \r\n"
      "before you can begin trading in securities. You will begin with $10,000 (in\r\n"
      "play money of course) which you may use as you wish. The Quarn Street Stock\r\n"
      "Exchange also allows margin credit in an amount not to exceed your net     \r\n"
      "worth. The participants will be judged on their annualized rate of return  \r\n"
      "on their original $10,000. Use the [Z] command for additional instructions.\r\n\r\n"
      "Do you wish to register as a stock trader [y/N]? yes\r\r\n\r\n"
      "Entering a new player...\r\n\r\n"
      "Notice: If you fail to log in to Quarn Street Jorvo\r\n"
      "for a period greater than thirty days, your holdings\r\n"
      "and cash will be confiscated by the exchange and you\r\n"
      "will be removed from the stock market!\r\n\r\n"
      "You have been registered as a new trader. Have fun!\r\n\r\n"
      "Do you want instructions [y/N]? no\r\r\n"
      "\f\r\n"
      "Good Luck JOHN!  Here's To A Prosperous Day On Quarn Street...\r\n\r\n" +
      kNewTraderStatus + "\r\n\r\n" + kCommandPrompt;
  EXPECT_NE(out.find(expected), std::string::npos) << out;
  quitTypedAhead(run, "JOHN");

  // The record is read after the call has ended. Both days are today's, net worth equals cash
  // because nothing is owned yet, and no trader follows in the ranking.
  TraderRecord t = traderAt(2);
  EXPECT_EQ(t.name, padText("JOHN SMITH", 25));
  EXPECT_EQ(t.lastOnDay, kMarch14);
  EXPECT_EQ(t.joinedDay, kMarch14);
  EXPECT_EQ(t.cash, 10000);
  EXPECT_EQ(t.netWorth, 10000);
  EXPECT_EQ(t.returnRate, 0);
  EXPECT_EQ(t.marginCalls, 0);
  EXPECT_EQ(t.nextRanked, 0);
  // Header and file size have to agree: record 1 is the header and record 2 the new trader.
  EXPECT_EQ(traderHighest(), 2);
  EXPECT_EQ(traderRecords(), 2);
  ASSERT_EQ(logCount(), 4);
  expectLogLine(4, "New Player: JOHN SMITH                (2)");
}

TEST(GameDoor, CallerWhoDeclinesLeavesNothingBehind) {
  DoorMarket market;
  market.write();
  // Both files are copied before the call starts, so even a log line about the visit would show up
  // as a difference.
  const std::string traders = fileBytes(kTradersFileName), log = fileBytes(kSysopLogFileName);
  PtyRun run = startCall({});
  ASSERT_TRUE(answer(run, kContinue, ""));
  // Enter alone counts as no and leads to the quit question. Answering n there brings the
  // registration question back, and only the final Yes ends the call.
  ASSERT_TRUE(answer(run, "Do you wish to register as a stock trader [y/N]? ", ""));
  ASSERT_TRUE(answer(run, "QUIT...Are you sure [y/N]? ", "n"));
  ASSERT_TRUE(answer(run, "Do you wish to register as a stock trader [y/N]? ", "n"));
  ASSERT_TRUE(answer(run, "QUIT...Are you sure [y/N]? ", "Yes"));
  ASSERT_TRUE(waitForLine(run, "Returning to"));
  EXPECT_EQ(waitForExit(run), 0);
  const std::string& out = lineOutput(run);
  EXPECT_NE(out.find("Do you wish to register as a stock trader [y/N]? \r\r\n\r\n"
                     "QUIT...Are you sure [y/N]? n\r\r\n\r\n"
                     "Do you wish to register as a stock trader [y/N]? n\r\r\n\r\n"
                     "QUIT...Are you sure [y/N]? Yes\r\r\n" +
                     presentationScreen() + farewellLines("JOHN")),
            std::string::npos)
      << out;
  EXPECT_EQ(fileBytes(kTradersFileName), traders);
  EXPECT_EQ(fileBytes(kSysopLogFileName), log);
}

// One market for the registration test, with the place the new trader should get in it.
struct FreeRecordCase {
  // These fill the trader file from record 2 on, in this order.
  std::vector<const char*> names;  // "" is a free record
  const char* instructionsAnswer;
  // Where JOHN SMITH must be found after the call.
  int expectedRecord;
  // The header's highest record afterwards; it grows only when no free record was there to take.
  int expectedHighest;
};

// In the first market ANN, a free record and "john smith" are records 2, 3 and 4, so the new
// trader takes 3 and the highest stays 4. In the second, ANN and BOB fill 2 and 3, so the file
// grows to record 4.
TEST(GameDoor, RegistrationTakesTheFirstFreeRecordBeforeTheFileGrows) {
  const FreeRecordCase cases[] = {
      {{"ANN", "", "john smith"}, "y", 3, 4},  // letter case counts: "john smith" is somebody else
      {{"ANN", "BOB"}, "yes", 4, 4},
  };
  const std::string help = screenBytes("QXHELP.doc");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instructionsAnswer);
    DoorMarket market;
    for (const char* name : c.names) market.d.traders.push_back(builtTrader(name, 500, 1));
    // With the log switched off the registration must leave the count at the built market's 3,
    // which is checked at the end.
    market.d.sysopLogSwitch = 0;
    market.write();
    PtyRun run = startCall({});
    ASSERT_TRUE(answer(run, kContinue, ""));
    ASSERT_TRUE(answer(run, "Do you wish to register as a stock trader [y/N]? ", "Y"));
    ASSERT_TRUE(answer(run, "Do you want instructions [y/N]? ", c.instructionsAnswer));
    const std::string afterQuestion = std::string(c.instructionsAnswer) + "\r\r\n";
    // One side is made a std::string so that the characters are compared and not two pointers.
    if (c.instructionsAnswer == std::string("y")) {
      // Only a lone y shows them; the listing pauses after 21 lines.
      std::size_t firstPage = 0;
      for (int i = 0; i < 21; ++i) firstPage = help.find("\r\n", firstPage) + 2;
      // Nonstop makes the rest of the text arrive in one piece, so the next wait can match
      // everything after the first page.
      ASSERT_TRUE(answer(run, "]Nonstop? ", "ns"));
      EXPECT_TRUE(answer(run, help.substr(firstPage) + "\r\n" + kContinue, ""));
      EXPECT_NE(lineOutput(run).find(afterQuestion + "\r\n" + help.substr(0, firstPage) + "\r\nMore?  [Y]es"),
                std::string::npos)
          << lineOutput(run);
    }
    ASSERT_TRUE(waitForLine(run, kCommandPrompt));
    // Here "yes" leads straight to the welcome, although the same kind of answer is accepted by
    // the registration question.
    if (c.instructionsAnswer != std::string("y")) {
      EXPECT_NE(lineOutput(run).find(afterQuestion + "\f\r\nGood Luck"), std::string::npos) << lineOutput(run);
    }
    quitTypedAhead(run, "JOHN");
    EXPECT_EQ(traderAt(c.expectedRecord).name, padText("JOHN SMITH", 25));
    EXPECT_EQ(traderHighest(), c.expectedHighest);
    // The neighbour in record 2 must not have been overwritten.
    EXPECT_EQ(traderAt(2).name, padText("ANN", 25));
    EXPECT_EQ(logCount(), 3);  // the sysop log is switched off
  }
}

// Traders fill records 2 to 32767, and 32767 is the largest signed 16-bit number. One more would
// need record 32768, so the door has to stop with an overflow, exit status 1 and an unchanged
// trader file.
TEST(GameDoor, AFullTraderFileTakesNoOneMore) {
  DoorMarket market;
  for (int i = 2; i <= 32767; ++i) market.d.traders.push_back(builtTrader("T" + std::to_string(i), 500, 1));
  market.write();
  const std::string traders = fileBytes(kTradersFileName);
  PtyRun run = startCall({});
  ASSERT_TRUE(answer(run, kContinue, ""));
  ASSERT_TRUE(answer(run, "Do you wish to register as a stock trader [y/N]? ", "y", 1));
  // The door has 32766 traders to get through before it can fail, hence a waiting limit of its
  // own.
  ASSERT_TRUE(waitForLine(run, "Returning to", 8000));
  EXPECT_EQ(waitForExit(run), 1);
  // Only the first 32 characters are compared: 23 up to the end of the arrow and its space, 8 for
  // "Overflow" and the carriage return.
  EXPECT_EQ(fileBytes("DOORPRGM.err").substr(0, 32), "Quarn Street Jorvo --> Overflow\r");
  EXPECT_EQ(fileBytes(kTradersFileName), traders);
}

// ANN is record 2 and JOHN SMITH record 3. He must see both messages addressed to 3, the unread
// one and the one already shown, and not Ann's.
TEST(GameDoor, KnownCallerSeesHisMessagesEachTime) {
  DoorMarket market;
  market.d.traders = {builtTrader("ANN", 500, 1), builtTrader("JOHN SMITH", 2500, kMarch14)};
  // Each entry holds the trader's record, the unread flag and the text. They become message
  // records 2, 3 and 4.
  market.d.messages = {{3, 1, "03-13 Margin call #1 for $120"}, {2, 1, "for Ann"}, {3, 0, "03-12 shown before"}};
  market.write();
  PtyRun run = startCall({});
  ASSERT_TRUE(answer(run, kContinue, "q;y"));  // typed at the opening screen: lost
  // The 2 asks for the second pause; the one from the opening screen is still in the collected
  // output.
  ASSERT_TRUE(answer(run, kContinue, "", 2));
  ASSERT_TRUE(waitForLine(run, kCommandPrompt));
  const std::string logOnOutput = lineOutput(run);
  const std::string messages = "Checking for messages from your broker...\r\n    " +
                               padText("03-13 Margin call #1 for $120", 74) + "\r\n    " +
                               padText("03-12 shown before", 74) + "\r\n";
  EXPECT_NE(logOnOutput.find("Please stand by....\r\n\r\nYou have been on already today.\r\n\r\n" + messages +
                             "\r\n" + kContinue),
            std::string::npos)
      << logOnOutput;
  // By now the log-on has shown the messages, and the command still lists the same ones.
  EXPECT_EQ(commandAnswer(run, "m"), "m\r\r\n\r\n" + messages + "\r\n" + kCommandPrompt);
  quitTypedAhead(run, "JOHN");
  EXPECT_EQ(messageAt(2).unread, 0);
  EXPECT_EQ(messageAt(3).unread, 1);  // Ann's
  EXPECT_EQ(messageAt(4).unread, 0);
  EXPECT_EQ(traderAt(3).lastOnDay, kMarch14);
  EXPECT_EQ(traderAt(3).cash, 2500);
  // Logging on adds exactly one line, which carries the trader's record number in brackets.
  ASSERT_EQ(logCount(), 4);
  expectLogLine(4, "JOHN SMITH                (3) Logged on");
}

TEST(GameDoor, KnownCallerDaysLaterSeesTheBrokersNewMessage) {
  DoorMarket market;
  // Day 73 - 3 = 70, which the welcome must turn into "3 days ago".
  market.d.traders = {builtTrader("JOHN SMITH", 2500, kMarch14 - 3)};
  market.write();
  // This message goes in through the market's own code and not through the builder. It is the
  // first in the file and so becomes record 2.
  sendBrokerMessage(2, "03-14 You sold 200 shares of QRN at $1 to cover margin.");
  PtyRun run = startCall({});
  ASSERT_TRUE(answer(run, kContinue, ""));
  ASSERT_TRUE(answer(run, kContinue, "", 2));
  ASSERT_TRUE(waitForLine(run, kCommandPrompt));
  EXPECT_NE(lineOutput(run).find("Please stand by....\r\n\r\nYou were last on 3 days ago!\r\n\r\n"
                                 "Checking for messages from your broker...\r\n    " +
                                 padText("03-14 You sold 200 shares of QRN at $1 to cover margin.", 74) + "\r\n"),
            std::string::npos)
      << lineOutput(run);
  quitTypedAhead(run, "JOHN");
  EXPECT_EQ(traderAt(2).lastOnDay, kMarch14);
  EXPECT_EQ(messageAt(2).unread, 0);
}

// The trader's last day is looked at afresh after the welcome: a change made
// meanwhile (the editor's, another line's) is not lost, and a trader dated today
// already leaves the trader file as it was.
TEST(GameDoor, LogOnDatesTheTraderAsTheFileStandsAfterTheWelcome) {
  struct Case {
    const char* what;
    std::optional<int> lastOnMeanwhile;  // set while the caller is at the welcome's pause
  };
  // In the second case the day is set back to 73 - 5 = 68 during the call. A door that relied on
  // the day it read before the welcome would take the trader as dated already and leave 68 in the
  // file.
  for (const Case& c : {Case{"untouched", std::nullopt}, Case{"moved back meanwhile", kMarch14 - 5}}) {
    SCOPED_TRACE(c.what);
    DoorMarket market;
    market.d.traders = {builtTrader("JOHN SMITH", 2500, kMarch14)};
    market.write();
    // A rewrite with the same contents would go unnoticed in a comparison of bytes, so the time of
    // the last write is kept.
    const auto writtenAt = std::filesystem::last_write_time(kTradersFileName);
    PtyRun run = startCall({});
    ASSERT_TRUE(answer(run, kContinue, ""));
    // The second pause is awaited but not answered, which holds the door at the welcome while the
    // file is changed below.
    ASSERT_TRUE(waitForLineTimes(run, kContinue, 2));
    if (c.lastOnMeanwhile) {
      Market m = openMarket();
      changeMarket(m, [&](Market& inside) {
        // The record is read afresh inside the change and only its day is altered, so the other
        // fields go back as they stood.
        TraderRecord t = readTrader(inside, 2);
        t.lastOnDay = static_cast<std::int16_t>(*c.lastOnMeanwhile);
        writeTrader(inside, 2, t);
      });
    }
    typeOnLine(run, "\r");
    ASSERT_TRUE(waitForLine(run, kCommandPrompt));
    quitTypedAhead(run, "JOHN");
    EXPECT_EQ(traderAt(2).lastOnDay, kMarch14);
    EXPECT_EQ(traderAt(2).cash, 2500);
    // Only the untouched case can be checked this way, since the other one writes the file itself.
    if (!c.lastOnMeanwhile) {
      EXPECT_EQ(std::filesystem::last_write_time(kTradersFileName), writtenAt);
    }
  }
}

// The door may pick any of these eight replies, so the test asks whether an answer is in the set.
// Each one starts with a bell and ends at the next command prompt.
std::set<std::string> badCommandAnswers() {
  std::set<std::string> texts;
  for (const char* t : {"Bad command, please try again...", "I don't understand that command...",
                        "That command does not compute...", "Now, you must try a little harder...",
                        "Now, you really must pay attention...", "One more like that and you'll lose your assets...",
                        "Now really, you must be joking...", "Even Goofy can do better than that..."}) {
    texts.insert(std::string("\a") + t + "\r\n\r\n" + kCommandPrompt);
  }
  return texts;
}

// The @ marks the place of the editor's line, which not every caller gets; menuFor replaces it
// before the text is compared.
const std::string kMenu =
    "Main menu commands:\r\n"
    "   A - [A]nalyse history of issue\r\n"
    "   B - [B]uy shares of a security\r\n"
    "   C - [C]urrent quotes for all shares\r\n"
    "   D - [D]isplay market statistics\r\n"
    "@"
    "   G - [G]raphical history of issue\r\n"
    "   I - [I]nformation about your account\r\n"
    "   M - [M]essages received from broker\r\n"
    "   N - [N]ews of financial interest\r\n"
    "   O - [O]ptions Market (QXOE)\r\n"
    "   P - [P]ortfolio analysis\r\n"
    "   Q - [Q]uit Quarn Street Jorvo\r\n"
    "   R - [R]ank players by ROR\r\n"
    "   S - [S]ell shares of a security\r\n"
    "   X - Quarn Street e[X]change report\r\n"
    "   Z - playing instructions\r\n"
    "\r\n";

std::string menuFor(bool sysop) {
  std::string m = kMenu;
  // The mark is a single character and disappears in both cases: the sysop gets a whole line in
  // its place, others get nothing.
  m.replace(m.find('@'), 1, sysop ? "   E - Quarn Street [E]ditor\r\n" : "");
  return m + kCommandPrompt;
}

// The end of the command prompt, with its colour sequence in ANSI mode.
std::string commandPromptEnd(bool ansi) { return ansi ? "Help\x1b[0;37;40m]? " : "Help]? "; }

// Logs on a known trader and waits at the first command prompt.
PtyRun logOnKnown(const Caller& caller) {
  // The caller must already be a trader in the market, or the registration question would come
  // instead of the second pause. The waits begin at the closing bracket because a colour sequence
  // may precede it. EXPECT is used since ASSERT cannot stand in a function that returns a value.
  PtyRun run = startCall(caller);
  EXPECT_TRUE(answer(run, "] To Continue...", ""));
  EXPECT_TRUE(answer(run, "] To Continue...", "", 2));
  EXPECT_TRUE(waitForLine(run, commandPromptEnd(caller.ansi)));
  return run;
}

TEST(GameDoor, BadCommandsAndTheMenu) {
  DoorMarket market;
  market.d.traders = {builtTrader("JOHN SMITH", 2500, kMarch14)};
  market.write();
  std::filesystem::remove(kBrokerMessagesFileName);  // a missing message file holds no messages
  PtyRun run = logOnKnown({});
  EXPECT_EQ(commandAnswer(run, "m"), "m\r\r\n\r\nChecking for messages from your broker...\r\n  None received!\r\n\r\n" +
                                         std::string(kCommandPrompt));
  // E and e are among the bad commands because this caller is not the sysop.
  const std::set<std::string> bad = badCommandAnswers();
  for (const char* command : {"12", "E", "e", "W", "#"}) {
    std::string got = commandAnswer(run, command);
    std::string echo = std::string(command) + "\r\r\n\r\n";
    // Checked with ASSERT so that the cut after the echo is made only on an answer known to be
    // long enough.
    ASSERT_EQ(got.substr(0, echo.size()), echo);
    EXPECT_TRUE(bad.count(got.substr(echo.size()))) << command << ": " << got;
  }
  // An empty line is not a bad command: the prompt simply returns.
  EXPECT_EQ(commandAnswer(run, ""), "\r\r\n\r\n" + std::string(kCommandPrompt));
  EXPECT_EQ(commandAnswer(run, "?"), "?\r\r\n\r\n" + menuFor(false));
  EXPECT_EQ(commandAnswer(run, "q", "]? "), "q\r\r\n\r\nQuit...Are you sure [y/N]? ");
  EXPECT_EQ(commandAnswer(run, "no"), "no\r\r\n\r\n" + std::string(kCommandPrompt));
  quitTypedAhead(run, "JOHN");
  // Neither the log-on nor the m command may create the missing file.
  EXPECT_FALSE(std::filesystem::exists(kBrokerMessagesFileName));
}

TEST(GameDoor, SysopHandsTheCallToTheEditor) {
  DoorMarket market;
  market.d.traders = {builtTrader("SYSOP", 2500, kMarch14)};
  market.write();
  {
    // A small shell script stands in for the editor and writes down how many arguments it got and
    // the first of them. The inner block closes the file, so the script is complete before it is
    // started.
    std::ofstream editor("QXREPORT");
    editor << "#!/bin/sh\necho \"$#\" > editor-ran\necho \"$1\" >> editor-ran\n";
  }
  // Without the execute permission the door could not start the script.
  chmod("QXREPORT", 0755);
  Caller sysop;
  sysop.name = "SYSOP";
  PtyRun run = logOnKnown(sysop);
  EXPECT_EQ(commandAnswer(run, "?"), "?\r\r\n\r\n" + menuFor(true));
  EXPECT_EQ(commandAnswer(run, "e", "]? "), "e\r\r\n\r\nDo you really wish to use the editor [y/N]? ");
  // Enter alone means no, and the call goes on at the prompt.
  EXPECT_EQ(commandAnswer(run, ""), "\r\r\n\r\n" + std::string(kCommandPrompt));
  takeLineOutput(run);
  typeOnLine(run, "E;Y\r");
  EXPECT_EQ(waitForExit(run), 0);
  EXPECT_NE(lineOutput(run).find("Loading The Quarn Street Jorvo Editor...\r\n"), std::string::npos);
  // The call continues in the editor, so the door must not say goodbye.
  EXPECT_EQ(lineOutput(run).find("Thanks For Playing"), std::string::npos);
  EXPECT_EQ(fileBytes("editor-ran"), "1\nQXJORVO.CFG\n");  // started with the door's own command line
}

// A call that ends right after the opening screen: what the caller saw (and the console, when asked).
std::string callEndedAfterOpening(const Caller& caller = {}, std::string* console = nullptr) {
  PtyRun run = startCall(caller);
  EXPECT_TRUE(answer(run, kContinue, ""));
  EXPECT_TRUE(waitForLine(run, "Returning to"));
  EXPECT_EQ(waitForExit(run), 0);
  // The console text is copied only for a test that passed somewhere to put it.
  if (console) *console = consoleOutput(run);
  return lineOutput(run);
}

TEST(GameDoor, MarketNotSetUpEndsTheCallWithoutWritingFiles) {
  ScratchFolder folder("game-nomarket");
  CurrentDirectoryGuard here(folder.path);
  Caller unwatched;
  // Turns the local display off, so that a message found on the console must have got there in
  // spite of it.
  unwatched.displayOn = false;
  std::string console;
  const std::string out = callEndedAfterOpening(unwatched, &console);
  // The sysop sees it even with the local display off.
  EXPECT_NE(console.find("The stock market is not set up on this board: QXOPTION.dat not found."), std::string::npos)
      << console;
  // The caller gets the same message with a bell and some advice, followed directly by the
  // farewell lines without the presentation screen.
  EXPECT_NE(out.find("\aThe stock market is not set up on this board: QXOPTION.dat not found.\r\n\r\n"
                     "Please ask the sysop to set up the market first.\r\n" + farewellLines("JOHN")),
            std::string::npos)
      << out;
  // A stat that succeeds would mean the door had created the file while looking for it. Even the
  // error log must be absent, as this ending is not treated as an error.
  for (const char* name : {kOptionsFileName, kStocksFileName, kOwnersFileName, kTradersFileName,
                           kBrokerMessagesFileName, kSysopLogFileName, "DOORPRGM.err"}) {
    struct stat st{};
    EXPECT_NE(stat(name, &st), 0) << name;
  }
}

TEST(GameDoor, MissingEditorEndsInTheErrorTrap) {
  DoorMarket market;
  market.d.traders = {builtTrader("SYSOP", 2500, kMarch14)};
  market.write();
  Caller sysop;
  sysop.name = "SYSOP";
  PtyRun run = logOnKnown(sysop);
  // No QXREPORT was put into this folder, so the start of the editor fails after the loading line
  // has been shown.
  typeOnLine(run, "e;y\r");
  ASSERT_TRUE(waitForLine(run, "Returning to"));
  // Unlike a normal end, the error trap gives status 1, yet the caller still gets the presentation
  // screen and the farewell.
  EXPECT_EQ(waitForExit(run), 1);
  EXPECT_NE(lineOutput(run).find("Loading The Quarn Street Jorvo Editor...\r\n" + presentationScreen() +
                                 farewellLines("Board Operator")),
            std::string::npos)
      << lineOutput(run);
  std::string log = fileBytes("DOORPRGM.err");
  EXPECT_EQ(log.substr(0, 39), "Quarn Street Jorvo --> File not found\r\n") << log;
}

TEST(GameDoor, MarketInUseEndsTheCallUntouched) {
  DoorMarket market;
  // The trader was last on yesterday, so a log-on that went through would have to change his
  // record, and the comparison at the end would show it.
  market.d.traders = {builtTrader("JOHN SMITH", 2500, kMarch14 - 1)};
  market.write();
  // The test itself holds the lock. It has to stay in scope until the call is over, or the door
  // would find the market free.
  std::optional<MarketLock> lock = tryLockMarket();
  ASSERT_TRUE(lock);
  const std::string traders = fileBytes(kTradersFileName), log = fileBytes(kSysopLogFileName);
  const std::string out = callEndedAfterOpening();
  EXPECT_NE(out.find("\aThe stock exchange is busy with another trader or with its books right now.\r\n\r\n"
                     "Please try again in a few minutes.\r\n" + farewellLines("JOHN")),
            std::string::npos)
      << out;
  EXPECT_EQ(fileBytes(kTradersFileName), traders);
  EXPECT_EQ(fileBytes(kSysopLogFileName), log);
}

// ANSI colour sequences of the door's colours 0 ... 7, each in front of its piece.
std::string c(int colour, const std::string& text) {
  // Indexed by the door's colour number, which must be 0 to 7. A sequence stays in force until the
  // next one, so nothing is added after the text.
  static const char* const kSequences[] = {"\x1b[0;37;40m", "\x1b[1;34;40m", "\x1b[1;32;40m", "\x1b[1;36;40m",
                                           "\x1b[1;31;40m", "\x1b[1;35;40m", "\x1b[1;33;40m", "\x1b[1;37;40m"};
  return kSequences[colour] + text;
}
std::string line(int colour, const std::string& text) { return c(colour, text) + "\r\n"; }

// A row of a premium table on 14 March: the months MAR, APR and MAY.
std::string premiumRow(const std::string& strike, const std::string& mar, const std::string& apr,
                       const std::string& may) {
  // Colour 2 is for the strike, 4 for a month and 3 for its premium, with colour 0 set again for
  // the gaps. The last gap is followed by one more colour 0 and the line end.
  std::string row = c(2, strike) + c(0, "     ");
  const std::pair<const char*, std::string> columns[] = {{"MAR", mar}, {"APR", apr}, {"MAY", may}};
  for (const auto& [month, premium] : columns) row += c(4, month) + c(0, "  ") + c(3, premium) + c(0, "    ");
  return row + line(0, "");
}

// One coloured call passes through the status, the premium tables and the money summary, which
// must agree: the MAY 30 call is worth 7.250 both in the portfolio and in the table.
TEST(GameDoor, StatusMoneySummaryAndPremiumTablesInColour) {
  DoorMarket market;
  market.d.companies = {builtCompany("QRN", "Quarn Holdings", 35), builtCompany("LMB", "Lumber Mills", 19.875f)};
  // The negative cash has to appear as a cash balance of 0.00 and a margin debit of 1500.50.
  BuiltTrader john = builtTrader("JOHN SMITH", -1500.5f, kMarch14);
  john.netWorth = 8000.25f;
  john.returnRate = -12.34f;
  market.d.traders = {builtTrader("ANN", 500, kMarch14), john};
  // John is trader 3, and the companies QRN and LMB are 3 and 4. The position of 0 shares and
  // Ann's 100 shares must not be listed; the -200 is a short sale and reads "sold".
  market.d.positions = {builtPosition(3, 3, 300, 30.125f), builtPosition(3, 4, 0, 20), builtPosition(2, 3, 100, 30),
                        builtPosition(3, 4, -200, 22.5f)};
  market.d.options = {builtOption(3, 3, 100, 5, 30, "CA", 6.5f), builtOption(3, 3, 0, 5, 40, "CA", 1)};
  market.write();
  Caller caller;
  caller.ansi = true;
  PtyRun run = logOnKnown(caller);

  // Net worth and rate of return are the stored values, the latter rounded from -12.34 to -12.3.
  const std::string status =
      line(0, "Your Current Financial Status:") + c(1, "       0.00") + line(0, " :Cash Balance") +
      c(4, "    1500.50") + line(0, " :Margin Debit") + c(3, "    8000.25") + line(0, " :Net Worth") +
      c(4, "      -12.3") + line(0, " :ROR(% per annum)") + line(0, "   Portfolio:") + c(0, "     ") +
      c(2, "   300") + c(0, " shares of  ") + c(3, "QRN") + c(0, " at $") + c(7, " 35.000") +
      c(0, " (bought at $") + c(4, " 30.125") + line(0, ")") + c(0, "     ") + c(2, "  -200") +
      c(0, " shares of  ") + c(3, "LMB") + c(0, " at $") + c(7, " 19.875") + c(0, " (sold   at $") +
      c(4, " 22.500") + line(0, ")") + c(0, "     ") + c(2, "   100") + c(0, " options on ") + c(3, "QRN") +
      c(0, " at $") + c(7, "  7.250") + c(0, " (bought at $") + c(4, "  6.500") + line(0, ")");
  const std::string prompt = commandPromptEnd(true);
  std::string got = commandAnswer(run, "i", prompt);
  EXPECT_NE(got.find(status + line(0, "") + c(0, "Your Command")), std::string::npos) << got;

  // QRN stands at 35, so the 30 call and the 40 put are 5 in the money, which is exactly their MAR
  // premium. Calls far from the price still cost at least .125, shown without a leading zero.
  const std::string tables =
      line(0, "   Call   Expir   Price   Expir   Price   Expir   Price") +
      premiumRow("    30", "  5.000", "  6.125", "  7.250") + premiumRow("    40", "   .125", "   .500", "   .875") +
      premiumRow("    50", "   .125", "   .250", "   .375") + line(0, "") +
      line(0, "   Put    Expir   Price   Expir   Price   Expir   Price") +
      premiumRow("    30", "   .125", "   .250", "   .625") + premiumRow("    40", "  5.000", "  6.250", "  7.500") +
      premiumRow("    50", " 15.000", " 16.625", " 18.125") + line(0, "");
  const std::string symbolPromptEnd = "List\x1b[0;37;40m]? ", exchangeMenuEnd = "]isplay? ";
  // The o opens the options market and the d typed ahead asks for the tables, which leads to the
  // prompt for a symbol.
  commandAnswer(run, "o;d", symbolPromptEnd);
  got = commandAnswer(run, "QRN", symbolPromptEnd);
  EXPECT_NE(got.find(tables + c(0, "Enter [")), std::string::npos) << got;

  // The worth is 300 x 35 + 100 x 7.25 = 11225 less 3 percent, or 10888.25. The short position is
  // 200 x 19.875 = 3975 plus 3 percent, or 4094.25.
  const std::string summary = c(0, "   You Have A $") + c(4, "1500.50") + c(0, " Debit And ") +
                              c(0, "Stock/Options Worth $") + c(3, "10888.25") + line(0, ".") +
                              c(0, "   You Have Short Liabilities Of $") + c(4, "4094.25") + line(0, ".") +
                              c(0, "   Your Available Margin Credit Is $") + c(3, "0.00") + line(0, ".") +
                              line(0, "");
  // Enter at the symbol prompt goes back to the options market's menu, and Enter there, further
  // down, to the main prompt.
  commandAnswer(run, "", exchangeMenuEnd);
  commandAnswer(run, "b", symbolPromptEnd);
  got = commandAnswer(run, "QRN", "]uts? ");
  EXPECT_NE(got.find(summary + c(0, "Buy [")), std::string::npos) << got;
  commandAnswer(run, "", exchangeMenuEnd);
  commandAnswer(run, "", prompt);
  typeOnLine(run, "q;y\r");
  // An ANSI caller gets the closing screen QXCLOSEG and not QXCLOSE, so quitTypedAhead does not
  // fit this call.
  ASSERT_TRUE(answer(run, screenBytes("QXCLOSEG"), ""));
  EXPECT_EQ(waitForExit(run), 0);
}

}  // namespace game_door_test
