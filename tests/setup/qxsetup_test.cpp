// QXSETUP driven through its console as the sysop would, with the clock at
// 14 March 2026, 10:00.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "market/market_lock.h"
#include "market/records.h"
#include "tests/support/pty_harness.h"
#include "tests/support/market_snapshot.h"

namespace qxsetup_test {

// These strings are built from one another at start-up, in the order they are defined here, so
// kEsc has to stay above the colours and the colours above the screens.
const std::string kEsc = "\x1b";
const std::string kGrey = kEsc + "[0;37;40m";
const std::string kCyan = kEsc + "[0;36;40m";
const std::string kRed = kEsc + "[0;31;40m";
const std::string kLightBlue = kEsc + "[1;34;40m";
const std::string kLightCyan = kEsc + "[1;36;40m";
const std::string kLightRed = kEsc + "[1;31;40m";
const std::string kYellow = kEsc + "[1;33;40m";
const std::string kClear = kEsc + "[2J" + kEsc + "[H";

// Compared byte for byte, colour changes included. Some tests cut it at "Do you wish", because the
// program puts its notices about an existing or busy market between the introduction and the
// question.
const std::string kOpeningScreen =
    kClear + "\r\n" + kGrey + "The " + kLightCyan + "Quarn Street " + kLightBlue + "Jorvo " + kGrey +
    "Stock Market Simulation\r\n" + "Quarn Street Jorvo Setup Utility v" + kLightRed + "3.1\r\n" + kGrey + "\r\n" +
    "This program will initialize the Quarn Street Stock Market and\r\n"
    "create the data files necessary for it to run. Any pre-existing\r\n"
    "data files will be destroyed in the process. This program requires\r\n"
    "the presence of a QXSETUP.ini company information data file.\r\n"
    "\r\n"
    "Do you wish to continue [" + kYellow + "y" + kGrey + "/" + kYellow + "N" + kGrey + "]?";

// No colour follows the clearing: the opening screen ends in grey, and that still holds when this
// one is drawn.
const std::string kPasswordScreen =
    kClear + "The " + kLightCyan + "Quarn Street " + kLightBlue + "Jorvo " + kGrey + "Stock Market Simulation\r\n" +
    "Quarn Jorvo Street Setup Utility v" + kLightRed + "3.1\r\n\r\n";

// Serves both as expected output and as the text to wait for. It ends with the colour change after
// the question, so a test that has seen it whole knows the prompt is complete before it types.
std::string passwordPrompt(const std::string& defaultPassword) {
  return kGrey + "Enter the editor password you wish to use [" + kCyan + defaultPassword + kGrey + "]? " + kLightCyan;
}

const char* const kDataFiles[] = {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat",
                                  "QXSMSG.dat",   "QXPMSG.dat",   "QXNEWS.dat"};

// Binary mode keeps the \r\n of the lists as given. The temporary stream is closed at the end of
// the statement, so the text is in the file before the program is started.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// Bytes written out one by one, as the files must hold them.
std::string bytes(std::initializer_list<int> values) {
  // Taking int values lets callers write bytes such as 0xd0, which a list of char would reject as
  // narrowing where char is signed.
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}
std::string blanks(int n) { return std::string(n, ' '); }
std::string zeros(int n) { return std::string(n, '\0'); }

// Records count from 1: record 3 of 320 bytes starts at offset 640. A file too short to reach the
// start of the record makes substr throw, which fails the test.
Bytes recordOf(const std::string& fileContents, int length, int n) {
  const std::string r = fileContents.substr(static_cast<std::size_t>(n - 1) * length, length);
  return Bytes(r.begin(), r.end());
}

// One run of the program in a folder of its own. Tests put their files into the folder and change
// fakeTime before start(), which reads the clock and launches the program. The run is declared
// after the folder and so is destroyed before it.
struct SetupRun {
  ScratchFolder folder{"qxsetup"};
  PtyRun run;
  std::string fakeTime = "2026-03-14 10:00:00";

  void start(std::vector<std::pair<std::string, std::string>> env = {}) {
    PtyRunOptions o;
    o.program = builtProgram("QXSETUP");
    o.workDir = folder.path;
    o.fakeTime = fakeTime;
    o.env = std::move(env);
    // A value inherited from the shell that runs the tests would replace HOLDFAST in the prompts
    // they wait for.
    o.unsetEnv = {"QXSETUP_DEFAULT_PASSWORD"};  // unless the test sets it in `env`
    run = startPtyRun(o);
  }
  std::string path(const std::string& name) const { return folder.path + "/" + name; }

  // Confirms with y and takes the default password with Enter.
  void startAndTakeTheDefaultPassword() {
    // A failed ASSERT here leaves this helper but not the test that called it, so the caller goes
    // on to its own checks. The second wait names the whole password prompt, as a bare "]?" would
    // fit the first question too.
    start();
    ASSERT_TRUE(waitForConsole(run, "]?"));
    typeOnConsole(run, "y");
    ASSERT_TRUE(waitForConsole(run, passwordPrompt("HOLDFAST")));
    typeOnConsole(run, "\r");
  }
};

// The folder holds its old QXSTOCKS.dat unchanged and no other data file.
void expectOldMarketUntouched(const SetupRun& s) {
  // The caller must have written exactly this text before the run. Comparing the contents catches
  // a file that was rewritten as well as one that was removed.
  EXPECT_EQ(fileContents(s.path("QXSTOCKS.dat")), "the old market");
  for (const char* name : kDataFiles) {
    if (std::string(name) != "QXSTOCKS.dat") {
      EXPECT_FALSE(exists(s.path(name))) << name;
    }
  }
}

std::string twelveCompanies() {
  std::string list;
  const char* names[] = {"AAA Alpha Mills", "BBB Beta Oil",   "CCC Gamma Glass",  "DDD Delta Air",
                         "EEE Epsilon Ore", "FFF Zeta Foods", "GGG Eta Brewing", "HHH Theta Steel",
                         "III Iota Paper",  "JJJ Kappa Radio", "KKK Lambda Tea",  "LLL Mu Motors"};
  // The same prices stand as numbers in `starts` in CreatesTheMarket, in the same order, so the
  // two must be changed together. 0.75 is the lowest price the list accepts.
  const char* prices[] = {"20", "4", "0.75", "99.5", "12.125", "1", "35", "7.5", "18", "250", "2.25", "61"};
  for (int i = 0; i < 12; ++i) list += std::string("\"") + names[i] + "\"," + prices[i] + "\r\n";
  return list;
}

TEST(QxSetup, DecliningTouchesNothing) {
  // Enter counts as no, as the capital N in the question tells. Each answer ends the program, so
  // each needs a fresh folder and run.
  for (const char* answer : {"\r", "N", "n"}) {
    SetupRun s;
    writeFile(s.path("QXSETUP.ini"), twelveCompanies());
    writeFile(s.path("QXSTOCKS.dat"), "the old market");
    s.start();
    ASSERT_TRUE(waitForConsole(s.run, "]?")) << consoleOutput(s.run);
    // Over files of an old market, what happens to them is said before the question.
    const std::size_t question = kOpeningScreen.find("Do you wish");
    // The folder has stocks but no trader file, hence the traders that cannot be counted. The
    // backup folder is named after the faked clock, 2026-03-14 10:00:00.
    EXPECT_EQ(consoleOutput(s.run),
              kOpeningScreen.substr(0, question) + kYellow +
                  "This folder holds a market whose traders cannot be counted (QXTRADER.dat: No such file or "
                  "directory).\r\nIts data files are kept in QXBACKUP-20260314-100000/ before the new ones are "
                  "written.\r\n" + kGrey + "\r\n" + kOpeningScreen.substr(question));
    // Emptying the collected output here lets the next check see just what the ignored keys cause.
    takeConsoleOutput(s.run);
    typeOnConsole(s.run, "xq 7Z");  // other keys change nothing and are not echoed
    // Silence cannot be waited for, so the output is read for a fixed while and must still be
    // empty.
    drainFor(s.run, 150);
    EXPECT_EQ(consoleOutput(s.run), "");
    typeOnConsole(s.run, answer);
    EXPECT_EQ(waitForExit(s.run), 0);
    EXPECT_EQ(consoleOutput(s.run), kEsc + "[0m");  // only the colours put back
    expectOldMarketUntouched(s);
    // The notice has named the backup folder, but declining must not create it.
    EXPECT_FALSE(exists(s.path("QXBACKUP-20260314-100000")));
  }
}

TEST(QxSetup, CreatesTheMarket) {
  SetupRun s;
  writeFile(s.path("QXSETUP.ini"), twelveCompanies());
  writeFile(s.path("qxstocks.dat"), "the old market, named in small letters");
  s.start();
  ASSERT_TRUE(waitForConsole(s.run, "]?"));
  takeConsoleOutput(s.run);
  typeOnConsole(s.run, "y");
  ASSERT_TRUE(waitForConsole(s.run, passwordPrompt("HOLDFAST")));
  EXPECT_EQ(takeConsoleOutput(s.run), kPasswordScreen + passwordPrompt("HOLDFAST"));
  typeOnConsole(s.run, "\r");
  ASSERT_EQ(waitForExit(s.run), 0) << consoleOutput(s.run);
  // One dot is printed for each company loaded and again for each one initialized, 12 both times.
  // The starting day is the day of the year: 31 + 28 + 14 = 73 for 14 March 2026.
  const std::string expected =
      "\r\n\r\n" + kGrey + "Loading QXSETUP.ini..." + std::string(12, '.') + "\r\n" +
      "Creating QXSTOCKS.dat\r\n"
      "Start up info:\r\n"
      "  Starting year: 26  Starting day: 73\r\n"
      "  Days before an inactive player is deleted: 30\r\n"
      "  Current field in 60 day cycle: 60\r\n"
      "  Companies represented in market system: 12\r\n"
      "  Cash (in dollars) given to new players: 10,000\r\n"
      "  Messages to Quarn Street Sysop: On\r\n"
      "Initializing 12 companies..." + std::string(12, '.') + "Trading began 60 days ago!\r\n" +
      "Creating QXTRADER.dat  <--- Quarn Street player file.\r\n"
      "Creating QXOWNERS.dat  <--- Stock ownership file.\r\n"
      "Creating QXOPTION.dat  <--- Options ownership file.\r\n"
      "Creating QXSMSG.dat  <--- Sysop message file.\r\n"
      "Creating QXPMSG.dat  <--- Player message file.\r\n"
      "Creating QXNEWS.dat  <--- News message file.\r\n"
      "\r\n" + kLightRed + "Initialization completed\r\n\a" + kEsc + "[0m";
  EXPECT_EQ(consoleOutput(s.run), expected);

  // The existing file was found whatever its letter case, and replaced.
  EXPECT_FALSE(exists(s.path("QXSTOCKS.dat")));
  const std::string stocks = fileContents(s.path("qxstocks.dat"));
  // One header, one index record and 12 companies make 14 records of 320 bytes.
  ASSERT_EQ(stocks.size(), 14u * 320u);
  // The numbers are 4-byte floats, low byte first: 00 00 d0 41 is 0x41d00000, or 1.625 * 16 = 26.
  // The last market day, 72, is the day before the starting day. The fields fill 32 + 4 * 4 + 4 =
  // 52 bytes, and zeros fill the record.
  const std::string header = "HOLDFAST" + blanks(24) + bytes({0x00, 0x00, 0xd0, 0x41}) /* 26 */ +
                             bytes({0x00, 0x00, 0x92, 0x42}) /* 73 */ + bytes({0x00, 0x00, 0x90, 0x42}) /* 72 */ +
                             bytes({0x00, 0x00, 0x70, 0x42}) /* 60 */ + bytes({12, 0, 1, 0}) + zeros(320 - 52);
  EXPECT_EQ(stocks.substr(0, 320), header);

  const IndexRecord index = decodeIndexRecord(recordOf(stocks, 320, 2));
  EXPECT_EQ(index.nameField, "Market Value Index" + blanks(14));
  EXPECT_EQ(index.totalMarketValue, 0.0f);
  EXPECT_EQ(index.trend, 0);
  EXPECT_EQ(index.daysSinceNews, 15);
  EXPECT_EQ(index.primeRateStep, 8);
  // Collects the companies' histories slot by slot for comparison with the index record. Exact
  // comparison works because prices move in eighths, which float holds exactly at this size,
  // whatever the order of adding.
  PriceHistory sums{};
  const float starts[] = {20, 4, 0.75f, 99.5f, 12.125f, 1, 35, 7.5f, 18, 250, 2.25f, 61};
  for (int k = 0; k < 12; ++k) {
    // Companies follow the header and the index, so company k, counted from 0, is record k + 3.
    const Bytes raw = recordOf(stocks, 320, k + 3);
    const CompanyRecord c = decodeCompanyRecord(raw);
    EXPECT_EQ(c.history[0], starts[k]) << k;
    // The current price is the newest slot of the history; slot 0 holds the starting price, 60
    // days back.
    EXPECT_EQ(c.price, c.history[59]) << k;
    EXPECT_EQ(c.high60, *std::max_element(c.history.begin(), c.history.end())) << k;
    EXPECT_EQ(c.low60, *std::min_element(c.history.begin(), c.history.end())) << k;
    // Starts at slot 1 because the starting price itself may be below 1.00, as the 0.75 of "CCC
    // Gamma Glass" is; the daily moves after it may not be.
    for (int j = 1; j < 60; ++j) EXPECT_GE(c.history[j], 1.0f) << k << " slot " << j + 1;
    EXPECT_EQ(c.sharesOutstanding, 0.0f);
    EXPECT_EQ(c.trend, 0);
    EXPECT_EQ(c.daysSinceNews, 15);
    EXPECT_EQ(c.unused52, 0);
    EXPECT_EQ(std::string(raw.begin() + 52, raw.begin() + 58), zeros(6));
    for (int j = 0; j < 60; ++j) sums[j] += c.history[j];
  }
  EXPECT_EQ(decodeCompanyRecord(recordOf(stocks, 320, 3)).nameField, "AAA Alpha Mills" + blanks(17));
  EXPECT_EQ(index.history, sums);
  EXPECT_EQ(index.price, sums[59]);
  // High and low belong to the daily sums. Adding up the companies' own highs would give too much,
  // since they may fall on different days.
  EXPECT_EQ(index.high60, *std::max_element(sums.begin(), sums.end()));
  EXPECT_EQ(index.low60, *std::min_element(sums.begin(), sums.end()));

  // Floats again, low byte first: 0x461c4000 is 10,000 and 0x41f00000 is 30, the cash and the
  // inactive days announced in the start up info.
  const std::string tenThousand = bytes({0x00, 0x40, 0x1c, 0x46});
  const std::string thirty = bytes({0x00, 0x00, 0xf0, 0x41});
  // Two records of 48 bytes: 25 + 2 + 4 + 4 + 13 for the first, 25 + 23 for the second. The
  // ownership files below follow the same pattern, with two records of 12 bytes for stocks and two
  // of 16 for options.
  EXPECT_EQ(fileContents(s.path("QXTRADER.dat")),
            blanks(25) + bytes({2, 0}) + tenThousand + thirty + zeros(13) + blanks(25) + zeros(23));
  EXPECT_EQ(fileContents(s.path("QXOWNERS.dat")), bytes({2, 0}) + zeros(10) + zeros(12));
  EXPECT_EQ(fileContents(s.path("QXOPTION.dat")), bytes({2, 0}) + zeros(8) + "  " + zeros(4) + zeros(10) + "  " + zeros(4));
  EXPECT_EQ(fileContents(s.path("QXPMSG.dat")), bytes({2, 0, 0, 0}) + blanks(74) + zeros(4) + blanks(74));
  const std::string started = "03-14 at 10:00 - Quarn Street Jorvo Initialized!";
  // Three records of 72 bytes: the leading number with blanks, a line of 60 stars, and the
  // start-up message padded to the full length. The news file uses the same length, with 100 blank
  // records after its first.
  EXPECT_EQ(fileContents(s.path("QXSMSG.dat")),
            bytes({3, 0}) + blanks(70) + std::string(60, '*') + blanks(12) + started + blanks(72 - started.size()));
  EXPECT_EQ(fileContents(s.path("QXNEWS.dat")), bytes({2, 0}) + blanks(70) + blanks(100 * 72));
}

TEST(QxSetup, PasswordLoop) {
  SetupRun s;
  // An empty list is accepted, unlike a missing one, and keeps the stocks file down to its first
  // two records.
  writeFile(s.path("QXSETUP.ini"), "");
  s.start({{"QXSETUP_DEFAULT_PASSWORD", "SEASHORE"}});
  ASSERT_TRUE(waitForConsole(s.run, "]?"));
  typeOnConsole(s.run, "Y");
  ASSERT_TRUE(waitForConsole(s.run, passwordPrompt("SEASHORE")));
  // The same prompt is awaited again after the refusal. Without emptying the output first, the
  // earlier prompt would satisfy that wait before the program had answered.
  takeConsoleOutput(s.run);
  const std::string tooLong = "abcdefghijKLMNOPQRSTu";  // 21
  typeOnConsole(s.run, tooLong + "\r");
  ASSERT_TRUE(waitForConsole(s.run, passwordPrompt("SEASHORE")));
  // Typed characters are shown masked; the refusal comes with the bell and the question again.
  EXPECT_EQ(takeConsoleOutput(s.run), std::string(21, '*') + "\r\n\r\n" + kGrey + kRed +
                                          "Passwords can't be more than 20 characters!\r\n\r\n\a" +
                                          passwordPrompt("SEASHORE"));
  // Exactly the limit of 20 is accepted, with blanks and letter case kept. The field in the file
  // is 32 bytes long, so 12 blanks follow.
  const std::string twenty = "Twenty Characters Ok";
  typeOnConsole(s.run, twenty + "\r");
  ASSERT_EQ(waitForExit(s.run), 0);
  // The line end right after the three fixed dots shows that no company was counted.
  EXPECT_NE(consoleOutput(s.run).find("Loading QXSETUP.ini...\r\n"), std::string::npos);
  const std::string stocks = fileContents(s.path("QXSTOCKS.dat"));
  ASSERT_EQ(stocks.size(), 2u * 320u);
  EXPECT_EQ(stocks.substr(0, 32), twenty + blanks(12));
  // An empty list: no companies and an index of zeros.
  const MarketHeader h = decodeMarketHeader(recordOf(stocks, 320, 1));
  EXPECT_EQ(h.companyCount, 0);
  const IndexRecord index = decodeIndexRecord(recordOf(stocks, 320, 2));
  EXPECT_EQ(index.price, 0.0f);
  EXPECT_EQ(index.high60, 0.0f);
  EXPECT_EQ(index.low60, 0.0f);
  // A value-initialized history is 60 zeros, the sum over no companies.
  EXPECT_EQ(index.history, PriceHistory{});

  SetupRun d;  // Enter alone takes the default
  writeFile(d.path("QXSETUP.ini"), "");
  d.start({{"QXSETUP_DEFAULT_PASSWORD", "SEASHORE"}});
  ASSERT_TRUE(waitForConsole(d.run, "]?"));
  typeOnConsole(d.run, "y");
  ASSERT_TRUE(waitForConsole(d.run, passwordPrompt("SEASHORE")));
  typeOnConsole(d.run, "\r");
  ASSERT_EQ(waitForExit(d.run), 0);
  EXPECT_EQ(fileContents(d.path("QXSTOCKS.dat")).substr(0, 32), "SEASHORE" + blanks(24));
}

TEST(QxSetup, MissingCompanyListChangesNothing) {
  SetupRun s;
  writeFile(s.path("QXSTOCKS.dat"), "the old market");
  s.startAndTakeTheDefaultPassword();
  // The missing list is reported after both questions have been answered, and the exit status
  // tells it from declining, which ends with 0.
  EXPECT_EQ(waitForExit(s.run), 1);
  EXPECT_NE(consoleOutput(s.run).find("QXSETUP.ini not found"), std::string::npos) << consoleOutput(s.run);
  expectOldMarketUntouched(s);
}

TEST(QxSetup, LongListsAreCutAt500) {
  SetupRun s;
  std::string list;
  // The last digit of i is put before i itself, so entry 499 is named "C9499 Company".
  for (int i = 0; i < 600; ++i) list += "C" + std::to_string(i % 10) + std::to_string(i) + " Company,10\n";
  // The list is found under a name in small letters, though the program's messages write it in
  // capitals.
  writeFile(s.path("qxsetup.ini"), list);
  s.startAndTakeTheDefaultPassword();
  ASSERT_EQ(waitForExit(s.run), 0);
  const std::string out = consoleOutput(s.run);
  // The fixed text before the dots and the line end after them pin their number to exactly 500.
  EXPECT_NE(out.find("Loading QXSETUP.ini..." + std::string(500, '.') + "\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  Companies represented in market system: 500\r\n"), std::string::npos);
  const std::string stocks = fileContents(s.path("QXSTOCKS.dat"));
  EXPECT_EQ(stocks.size(), 502u * 320u);
  // Record 502 is the 500th company, the entry with i = 499, so the first 500 of the list are kept
  // and the last 100 dropped.
  EXPECT_EQ(decodeCompanyRecord(recordOf(stocks, 320, 502)).nameField, padText("C9499 Company", 32));
}

TEST(QxSetup, RefusedEntriesRefuseTheWholeRunAndKeepTheOldMarket) {
  // Before, the rest of the list was used (exit 0) and the old market was gone.
  SetupRun s;
  // The two bad entries stand first, before 600 good ones. The dots count accepted companies, so
  // there are still 500 of them, and the refusals do not use up places under the cap.
  std::string list = "\"BAD Cheap Co\",0.5\nWRD Wordy Co,lots\n";
  for (int i = 0; i < 600; ++i) list += "C" + std::to_string(i % 10) + std::to_string(i) + " Company,10\n";
  writeFile(s.path("qxsetup.ini"), list);
  writeFile(s.path("QXSTOCKS.dat"), "the old market");
  s.startAndTakeTheDefaultPassword();
  ASSERT_EQ(waitForExit(s.run), 1);
  const std::string out = consoleOutput(s.run);
  EXPECT_NE(out.find("Loading QXSETUP.ini..." + std::string(500, '.') + "\r\n" + kLightRed +
                     "Refused \"BAD Cheap Co\": starting price \"0.5\" is below 0.75\r\n"
                     "Refused \"WRD Wordy Co\": starting price \"lots\" is not a number\r\n" + kGrey + kLightRed +
                     "QXSETUP.ini has 2 refused entries: mend it and run QXSETUP again. "
                     "No data file was created or changed.\r\n"),
            std::string::npos)
      << out;
  // No line about creating a file may appear anywhere: the whole list is checked before the first
  // data file or the backup folder is made.
  EXPECT_EQ(out.find("Creating"), std::string::npos);
  expectOldMarketUntouched(s);
  EXPECT_FALSE(exists(s.path("QXBACKUP-20260314-100000")));
}

TEST(QxSetup, MarketInUseIsLeftAlone) {
  SetupRun s;
  writeFile(s.path("QXSETUP.ini"), twelveCompanies());
  writeFile(s.path("QXSTOCKS.dat"), "the old market");
  // The test itself takes the lock on the folder before the program starts and keeps it until the
  // program has ended, playing the other program that uses the market.
  std::optional<MarketLock> held = tryLockMarket(s.folder.path);
  ASSERT_TRUE(held.has_value());
  s.start();
  EXPECT_EQ(waitForExit(s.run), 1);
  // Said before any question is asked.
  const std::size_t question = kOpeningScreen.find("Do you wish");
  // The introduction is followed at once by the refusal, so no key is needed and the program ends
  // by itself with status 1.
  EXPECT_EQ(consoleOutput(s.run), kOpeningScreen.substr(0, question) + kLightRed +
                                      "The market is in use by another program: no data file was created or "
                                      "changed.\r\n" + kEsc + "[0m");
  expectOldMarketUntouched(s);
  releaseMarketLock(*held);
}

TEST(QxSetup, StartingDayIsTheDayOfTheYear) {
  // The days check the leap years: 21 June 1993 is 31 + 28 + 31 + 30 + 31 + 21 = 172, 31 December
  // 2028 is 366, and 1 March 2000 is 31 + 29 + 1 = 61. The year keeps its last two digits, without
  // a leading zero, so 2000 prints as 0.
  const struct {
    const char* clock;
    const char* startLine;
    float year, day;
    const char* logStamp;
  } cases[] = {
      {"1993-06-21 09:05:00", "  Starting year: 93  Starting day: 172\r\n", 93, 172, "06-21 at 09:05"},
      {"2028-12-31 23:58:00", "  Starting year: 28  Starting day: 366\r\n", 28, 366, "12-31 at 23:58"},
      {"2000-03-01 00:00:00", "  Starting year: 0  Starting day: 61\r\n", 0, 61, "03-01 at 00:00"},
  };
  for (const auto& c : cases) {
    SetupRun s;
    // Has to come before the start, which copies the time into the options of the run.
    s.fakeTime = c.clock;
    writeFile(s.path("QXSETUP.ini"), "");
    s.startAndTakeTheDefaultPassword();
    ASSERT_EQ(waitForExit(s.run), 0);
    EXPECT_NE(consoleOutput(s.run).find(c.startLine), std::string::npos) << consoleOutput(s.run);
    const MarketHeader h = decodeMarketHeader(recordOf(fileContents(s.path("QXSTOCKS.dat")), 320, 1));
    EXPECT_EQ(h.startYear, c.year) << c.clock;
    EXPECT_EQ(h.startDay, c.day) << c.clock;
    EXPECT_EQ(h.lastMarketDay, c.day - 1) << c.clock;
    // Offset 144 is the start of the third 72-byte record, the start-up message, and its first 14
    // characters are the date and time.
    EXPECT_EQ(fileContents(s.path("QXSMSG.dat")).substr(144, 14), c.logStamp);
  }
}

}  // namespace qxsetup_test
