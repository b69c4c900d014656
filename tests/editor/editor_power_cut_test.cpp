// The editor's changes losing their power: each kind of change made once by
// the recorded QXREPORT, and every state a cut at any sync or folder call
// could leave opened again (tests/support/power_cut.h): the market is as
// before the change or after it. A change the editor refuses because the
// market moved under its question writes nothing at all.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "editor/trader_edits.h"
#include "market/market_journal.h"
#include "market/market_transaction.h"
#include "market/market_validation.h"
#include "tests/editor/editor_call.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/power_cut.h"

namespace editor_power_cut_test {

// Two tables of console scripts drive a recorded build of QXREPORT, which logs its file calls to a
// path it gets through the environment. The first test lets each change be written, builds from
// the log and the starting files the states a power cut could leave, and checks them. The second
// alters the market between the editor's last question and the answer, and checks that the refused
// change made no call that alters the disk. Both use the fixture's market, call log and played(),
// and write the market anew for each row so that no row depends on another.
constexpr int kJohn = 2;
constexpr int kMary = 3;
// Record numbers follow the order of the lists in editedMarket(), with traders from 2 and
// companies from 3. A change of order there must be repeated here.
constexpr int kQrn = 3;
constexpr int kBlu = 4;
constexpr int kZap = 5;

// Held positions, options and messages on both sides of a company no one
// holds, so that a delisting renumbers what comes after it; a few log lines.
MarketDescription editedMarket() {
  // The shares outstanding agree with the positions: 300 of QRN are John's and 100 of ZAP are
  // Mary's. BLU has neither position nor option, so it can be delisted; ZAP then moves from record
  // 5 to 4, and Mary's position and John's option have to follow it.
  MarketDescription d;
  d.startYear = 27;
  d.startDay = 1;
  d.editorPassword = "HOLDFAST";
  d.companies = {builtCompany("QRN", "Quarn Holdings", 35), builtCompany("BLU", "Bluewater Ferries", 8),
                 builtCompany("ZAP", "Zapata Wireless", 12.5f)};
  d.companies[0].sharesOutstanding = 300;
  d.companies[2].sharesOutstanding = 100;
  d.traders = {builtTrader("JOHN SMITH", 2500, kEditorToday - 3, 5), builtTrader("MARY JONES", 8000, kEditorToday, 5)};
  d.positions = {builtPosition(kJohn, kQrn, 300, 30.125f), builtPosition(kMary, kZap, 100, 11)};
  d.options = {builtOption(kJohn, kZap, 200, 4, 15, "CA", 1.5f), builtOption(kMary, kQrn, 100, 5, 35, "PU", 0.75f)};
  d.messages = {builtMessage(kJohn, "03-01 Margin call #1 for $500"), builtMessage(kMary, "03-02 Hello", false)};
  d.logLines = {"03-13 at 09:00 - an old line", "03-13 at 09:05 - another old line"};
  return d;
}

using Script = std::vector<std::pair<std::string, std::string>>;  // a console piece, then what is typed at it

// `what` names the row in failure messages, `menuKey` opens the submenu from the main prompt, and
// `menu` tells leave() which submenu the script ended in.
struct EditorChangeRow {
  const char* what;
  char menuKey;
  const char* menu;  // its prompt's first word
  Script script;     // from the menu's prompt to the last confirmation
};

// Each script ends with the y that makes the editor write. The pieces waited for carry names,
// record numbers or old values, such as "JOHN SMITH (2)" or "from 8 to 12", so a script that
// picked the wrong record stops before it confirms.
std::vector<EditorChangeRow> editorChanges() {
  return {
      {"a trader's cash", 't', "Traders",
       {{"Traders Command", "c"}, {"record number or part of name", "3"}, {"New cash balance", "12345.5"},
        {"Set the cash of MARY JONES (3)", "y"}}},
      {"a trader reset", 't', "Traders",
       {{"Traders Command", "r"}, {"record number or part of name", "john"},
        {"Reset JOHN SMITH (2) to a new trader's start", "y"}}},
      {"a trader deleted", 't', "Traders",
       {{"Traders Command", "d"}, {"record number or part of name", "john"}, {"Delete JOHN SMITH (2)", "y"}}},
      {"a broker message", 't', "Traders",
       {{"Traders Command", "m"}, {"record number or part of name", "mary"},
        {"Message to MARY JONES (3)", "Your margin is restored"}, {"Send this message", "y"}}},
      {"a company's price", 'c', "Companies",
       {{"Companies Command", "p"}, {"Which company", "qrn"}, {"New price", "40.125"},
        {"Set the price of QRN Quarn Holdings to 40.125", "y"}}},
      {"a company renamed", 'c', "Companies",
       {{"Companies Command", "n"}, {"Which company", "zap"}, {"New name for ZAP Zapata Wireless", "Zapata Mobile"},
        {"Rename ZAP to Zapata Mobile", "y"}}},
      {"a company's symbol", 'c', "Companies",
       {{"Companies Command", "y"}, {"Which company", "blu"}, {"New symbol for BLU Bluewater Ferries", "bwf"},
        {"Give BLU Bluewater Ferries the symbol BWF", "y"}}},
      {"a new company", 'c', "Companies",
       {{"Companies Command", "a"}, {"Symbol of the new company", "nwx"},
        {"Name of the new company", "Newcastle Widgets"}, {"Price 60 days ago", "10.25"},
        {"List NWX Newcastle Widgets at", "y"}}},
      {"a company delisted", 'c', "Companies",
       {{"Companies Command", "d"}, {"Which company", "blu"}, {"Delist BLU Bluewater Ferries", "y"}}},
      {"a news line", 'm', "Market",
       {{"Market Command", "n"}, {"News line", "Quarn Holdings pays a special dividend."},
        {"Post this news line", "y"}}},
      {"the prime rate step", 'm', "Market",
       {{"Market Command", "p"}, {"New prime rate step", "12"}, {"Change the prime rate step from 8 to 12", "y"}}},
      {"the sysop log switched off", 'm', "Market", {{"Market Command", "l"}, {"Switch it off", "y"}}},
      {"the password", 'm', "Market",
       {{"Market Command", "w"}, {"New editor password", "NEWGATE"}, {"The same again", "NEWGATE"},
        {"Change the editor password", "y"}}},
      {"the sysop log cleared", 'l', "Logs", {{"Logs Command", "c"}, {"Clear the sysop log", "y"}}},
  };
}

// The call log lies in a folder of its own, so files(), which reads the market's folder, does not
// see it grow.
struct EditorPowerCut : ::testing::Test {
  EditorMarket market;
  ScratchFolder logs{"editor-calls"};
  std::string logPath() const { return logs.path + "/calls"; }
  std::vector<std::string> files() const { return dataFileContents(market.folder.path); }

  PtyRun recordedEditor() const {
    PtyRunOptions o;
    o.program = builtProgram("QXREPORT-recorded");
    o.fakeTime = kEditorFakeTime;
    o.env = {{"QX_TEST_FILE_CALL_LOG", logPath()}};
    return startPtyRun(o);
  }
  // From the main prompt into `menu` and through `script`, up to its last answer.
  static ::testing::AssertionResult played(PtyRun& run, char menuKey, const Script& script) {
    // Stops at the first prompt that does not come and returns that failure. Nothing is awaited
    // after the last answer: the caller has to wait for the result or the next question itself.
    typeOnConsole(run, std::string(1, menuKey) + "\r");
    for (const auto& [piece, typed] : script) {
      ::testing::AssertionResult answered = atConsole(run, piece, typed);
      if (!answered) return answered;
    }
    return ::testing::AssertionSuccess();
  }
  static std::string firstOf(const std::vector<std::string>& bad) {
    return std::to_string(bad.size()) + " bad states, the first: " + (bad.empty() ? "" : bad.front());
  }
};

TEST_F(EditorPowerCut, APowerCutAtAnyMomentOfAnEditorChangeLeavesTheMarketAsBeforeOrAfterIt) {
  market.d = editedMarket();
  for (const EditorChangeRow& row : editorChanges()) {
    SCOPED_TRACE(row.what);
    market.write();
    // Read before the editor starts, because the logged calls are applied to this image; a later
    // one would already hold some of their effects.
    const FolderImage start = readFolderImage(market.folder.path);
    PtyRun run = recordedEditor();
    ASSERT_TRUE(loggedOn(run));
    ASSERT_TRUE(played(run, row.menuKey, row.script));
    ASSERT_TRUE(waitForConsole(run, "Written.")) << consoleOutput(run);
    leave(run, row.menu);
    // A fatal failure inside leave() returns from leave() only, so the loop has to be ended here.
    if (HasFatalFailure()) return;
    const PowerCuts cuts = powerCuts(readFileCallLog(logPath()), start);
    // The market as built, after the log-on line, after the change with its log line: one transaction each.
    ASSERT_EQ(cuts.quiescent.size(), 3u);
    // States 1 and 2 are those before and after the change. If they were equal, every cut would
    // count as good and the row would prove nothing.
    EXPECT_NE(cuts.quiescent[2], cuts.quiescent[1]) << "the change changed nothing";
    // The state built from the log must equal the files really on disk; a write that the recorder
    // missed would show here.
    EXPECT_TRUE(cuts.quiescent[2] == files());
    // Guards against an empty check: with hardly any states the list of bad ones would be empty as
    // well.
    EXPECT_GE(cuts.states.size(), 10u);
    const std::vector<std::string> bad = badPowerCutStates(cuts);
    EXPECT_TRUE(bad.empty()) << firstOf(bad);
  }
}

// The market moves while the editor asks its last question; the change then
// finds what it needs gone and refuses.
struct RefusedRow {
  const char* what;
  const char* menu;
  char menuKey;
  Script script;         // up to the last confirmation
  const char* question;  // which is answered after `meanwhile`
  std::function<void(Market&)> meanwhile;
  const char* told;
};

std::vector<RefusedRow> refusedChanges() {
  auto maryDeleted = [](Market& m) { deleteTrader(m, kMary); };
  // Adds a position of 100 shares and raises the shares outstanding by the same 100. Both are
  // needed, since the files are validated at the end of the test.
  auto bluBought = [](Market& m) {
    const int p = takePositionRecord(m);
    writePosition(m, p, builtPosition(kJohn, kBlu, 100, 8));
    CompanyRecord c = readCompany(m, kBlu);
    c.sharesOutstanding += 100;
    writeCompany(m, kBlu, c);
  };
  // Unlike the scripts of editorChanges(), these stop before the last question. The test waits for
  // `question`, runs `meanwhile`, and only then types the y.
  return {
      {"cash of a trader deleted meanwhile", "Traders", 't',
       {{"Traders Command", "c"}, {"record number or part of name", "mary"}, {"New cash balance", "100"}},
       "Set the cash of MARY JONES (3) to 100.00", maryDeleted,
       "That trader has been deleted meanwhile. Nothing was written."},
      {"a message to a trader deleted meanwhile", "Traders", 't',
       {{"Traders Command", "m"}, {"record number or part of name", "mary"}, {"Message to MARY JONES (3)", "Hello"}},
       "Send this message", maryDeleted, "That trader has been deleted meanwhile. Nothing was written."},
      {"delisting a company bought meanwhile", "Companies", 'c',
       {{"Companies Command", "d"}, {"Which company", "blu"}}, "Delist BLU Bluewater Ferries", bluBought,
       "Someone holds it now. Nothing was written."},
  };
}

// An open counts only if it created the file; duplicating or closing a descriptor never counts.
// Every other kind of call is taken as a change, so a new kind is reported until it is excepted
// here.
bool changesTheDisk(const FileCall& c) {
  if (c.kind == FileCallKind::open) return c.created;
  return c.kind != FileCallKind::duplicate && c.kind != FileCallKind::close;
}

TEST_F(EditorPowerCut, AChangeTheEditorRefusesWritesNothing) {
  market.d = editedMarket();
  for (const RefusedRow& row : refusedChanges()) {
    SCOPED_TRACE(row.what);
    market.write();
    PtyRun run = recordedEditor();
    ASSERT_TRUE(loggedOn(run));
    ASSERT_TRUE(played(run, row.menuKey, row.script));
    ASSERT_TRUE(waitForConsoleInOrder(run, row.question, "]? ")) << consoleOutput(run);
    {
      // The test opens the market a second time while the editor waits at its question, and closes
      // it again before the files are compared.
      Market m = openMarket();
      changeMarket(m, row.meanwhile);
      closeMarket(m);
    }
    // Files and call count are taken after the meanwhile change and before the y, so what differs
    // later comes from the refused change alone.
    const auto before = files();
    const std::size_t callsBefore = readFileCallLog(logPath()).size();
    takeConsoleOutput(run);
    typeOnConsole(run, "y\r");
    ASSERT_TRUE(waitForConsole(run, row.told)) << consoleOutput(run);
    // Read before leave(), so that calls made while the editor ends are not counted against the
    // refusal.
    const FileCallLog log = readFileCallLog(logPath());
    std::string changes;
    for (std::size_t k = callsBefore; k < log.size(); ++k) {
      if (!changesTheDisk(log[k])) continue;
      const FileCall& c = log[k];
      changes += " call " + std::to_string(k) + " (kind " + std::to_string(static_cast<int>(c.kind)) + ") on " +
                 (c.path.empty() ? "descriptor " + std::to_string(c.fd) : c.path) + ";";
    }
    // Compared as text so that a failure lists the calls. Equal files alone would not do: a write
    // of the same bytes, or one undone later, leaves them equal.
    EXPECT_EQ(changes, "");
    EXPECT_TRUE(files() == before);
    EXPECT_FALSE(journalExists());
    leave(run, row.menu);
    Market m = openMarket();
    EXPECT_NO_THROW(validateMarketFiles(m));
    closeMarket(m);
  }
}

}  // namespace editor_power_cut_test
