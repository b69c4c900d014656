#pragma once
// Sessions of the sysop editor QXREPORT for whole-program tests: at the
// local console in a market folder, or handed over by the door's E command.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "market/market.h"
#include "market/records.h"
#include "tests/game/door_call.h"
#include "tests/support/market_builder.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

constexpr const char* kEditorFakeTime = "2027-03-14 10:00:00 x10";  // the farewell's pause passes quickly
constexpr int kEditorToday = 73;  // 14 March 2027 in a market started in 27

// A market started on 1 January 2027 in a scratch folder that is the current directory.
struct EditorMarket {
  ScratchFolder folder{"editor"};
  CurrentDirectoryGuard here{folder.path};
  MarketDescription d;
  EditorMarket() {
    d.startYear = 27;
    d.startDay = 1;
    d.editorPassword = "HOLDFAST";
    d.companies = {builtCompany("QRN", "Quarn Holdings", 35)};
  }
  void write() const { buildMarket(folder.path, d); }
};

// QXREPORT at the console in `folder` (the current directory when empty), with no arguments.
inline PtyRun startLocalEditor(const std::string& folder = "") {
  PtyRunOptions o;
  o.program = builtProgram("QXREPORT");
  o.workDir = folder;
  o.fakeTime = kEditorFakeTime;
  return startPtyRun(o);
}

// Waits on the console for `piece` and then the end of its prompt, and types `text` and Enter.
inline ::testing::AssertionResult atConsole(PtyRun& run, const std::string& piece, const std::string& text,
                                            const std::string& end = "]? ") {
  if (!waitForConsoleInOrder(run, piece, end)) {
    return ::testing::AssertionFailure() << "no \"" << piece << "\" ... \"" << end << "\" on the console; got:\n"
                                         << consoleOutput(run);
  }
  takeConsoleOutput(run);
  typeOnConsole(run, text + "\r");
  return ::testing::AssertionSuccess();
}

// Logs on with `password` at the local console and waits at the editor's main prompt.
inline ::testing::AssertionResult loggedOn(PtyRun& run, const std::string& password = "HOLDFAST") {
  ::testing::AssertionResult typed = atConsole(run, "Enter the editor password", password, "? ");
  if (!typed) return typed;
  if (!waitForConsoleInOrder(run, "Editor Command", "]? ")) {
    return ::testing::AssertionFailure() << "no editor prompt after the password; got:\n" << consoleOutput(run);
  }
  return ::testing::AssertionSuccess();
}

// Quits the editor from its main prompt (already shown) and waits for the end.
inline void quitEditor(PtyRun& run) {
  takeConsoleOutput(run);
  typeOnConsole(run, "q\r");
  ASSERT_TRUE(waitForConsole(run, "Leaving The ")) << consoleOutput(run);
  EXPECT_EQ(waitForExit(run), 0);
}

// A local editor logged on and at the menu chosen by `key` ("Trader" ...).
inline PtyRun atMenu(const std::string& key, const std::string& name) {
  PtyRun run = startLocalEditor();
  EXPECT_TRUE(loggedOn(run));
  typeOnConsole(run, key + "\r");
  EXPECT_TRUE(waitForConsoleInOrder(run, name + " Command", "]? "));
  return run;
}

// Back from the menu `name` to the editor's prompt, and out of the editor.
inline void leave(PtyRun& run, const std::string& name) {
  ASSERT_TRUE(atConsole(run, name + " Command", "q"));
  ASSERT_TRUE(waitForConsoleInOrder(run, "Editor Command", "]? "));
  quitEditor(run);
}

inline std::string wholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline Bytes recordIn(const char* file, int length, int n) {
  return readBuiltRecord(".", file, length, n).value_or(Bytes{});
}
inline int logCount() { return decodeLineFileHeader(recordIn(kSysopLogFileName, kLogLineRecordLength, 1)); }
inline std::string logLine(int n) { return decodeLine(recordIn(kSysopLogFileName, kLogLineRecordLength, n)); }
// A sysop log line of the faked day: "03-14 at hh:mm - " then `text`, padded.
inline bool isLogLine(const std::string& line, const std::string& text) {
  return line.substr(0, 9) == "03-14 at " && line.substr(14) == padText(" - " + text, kLineTextLength - 14);
}

// `first` and then `then` on the caller's line since the last take.
inline bool waitForLineInOrder(PtyRun& run, const std::string& first, const std::string& then) {
  for (int waited = 0;; waited += 20) {
    const std::string& out = lineOutput(run);
    const std::size_t at = out.find(first);
    if (at != std::string::npos && out.find(then, at + first.size()) != std::string::npos) return true;
    if (waited >= kPatientWaitMs) return false;
    drainFor(run, 20);
  }
}

// The same as atConsole, on the caller's line.
inline ::testing::AssertionResult atLine(PtyRun& run, const std::string& piece, const std::string& text,
                                         const std::string& end = "]? ") {
  if (!waitForLineInOrder(run, piece, end)) {
    return ::testing::AssertionFailure() << "no \"" << piece << "\" ... \"" << end << "\" on the line; got:\n"
                                         << lineOutput(run);
  }
  takeLineOutput(run);
  typeOnLine(run, text + "\r");
  return ::testing::AssertionSuccess();
}

// QXREPORT as the door's E command starts it: the door's command line, the
// call files of writeCallFiles, the caller on the line.
inline PtyRun startHandedOverEditor() {
  PtyRunOptions o;
  o.program = builtProgram("QXREPORT");
  o.args = {"QXJORVO.CFG"};
  o.callerLine = true;
  o.fakeTime = kEditorFakeTime;
  return startPtyRun(o);
}

// The seven data files' bytes by name.
inline std::map<std::string, std::string> snapshotFiles() {
  std::map<std::string, std::string> files;
  for (const char* name : {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName,
                           kBrokerMessagesFileName, kSysopLogFileName, kNewsFileName}) {
    files[name] = wholeFile(name);
  }
  return files;
}
