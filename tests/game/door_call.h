#pragma once
// One call of the game door on a caller's line, in the current folder (a
// market fixture's): configuration file, DOOR.SYS, the game's screens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pty_harness.h"

struct Caller {
  std::string name = "JOHN SMITH";
  bool ansi = false;
  std::string fakeTime = "2027-03-14 10:00:00 x10";  // the farewell's pause passes quickly
  bool copyScreens = true;
  bool displayOn = true;  // DOOR.SYS line 6
};

// What the caller sees of an answer typed at a prompt: the echo, the end of
// the line, and the empty line every dialogue prints after an answer.
inline std::string typed(const std::string& text) { return text + "\r\r\n\r\n"; }

// An alert line as the caller receives it: the bell, the text, an empty line.
inline std::string alert(const std::string& text) { return "\a" + text + "\r\n\r\n"; }

inline void writeCrLfFile(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& l : lines) out << l << "\r\n";
}

inline void writeCallFiles(const Caller& c) {
  writeCrLfFile("QXJORVO.CFG", {"Quarn Street Jorvo door", "DOOR.SYS", "Test Board"});
  std::vector<std::string> door(35, "0");
  door[0] = "COM1:";
  door[1] = "38400";
  door[4] = "38400";
  door[5] = c.displayOn ? "Y" : "N";
  door[9] = c.name;
  door[10] = "Testville";
  door[18] = "60";
  door[19] = c.ansi ? "GR" : "NG";
  door[34] = "Board Operator";
  writeCrLfFile("DOOR.SYS", door);
  if (c.copyScreens) {
    for (const char* name : {"QXOPEN", "QXOPENG", "QXCLOSE", "QXCLOSEG", "QXHELP.doc"}) {
      std::filesystem::copy_file(std::string(QX_SOURCE_DIR) + "/data/" + name, name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

inline PtyRun startCall(const Caller& c) {
  writeCallFiles(c);
  PtyRunOptions o;
  o.program = builtProgram("QXJORVO");
  o.args = {"QXJORVO.CFG"};
  o.callerLine = true;
  o.fakeTime = c.fakeTime;
  return startPtyRun(o);
}

inline int occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
  return n;
}

// Waits until `needle` has come `count` times on the caller's line since the last take.
inline bool waitForLineTimes(PtyRun& run, const std::string& needle, int count, int timeoutMs = kPatientWaitMs) {
  for (int waited = 0; occurrences(lineOutput(run), needle) < count; waited += 20) {
    if (waited >= timeoutMs) return false;
    drainFor(run, 20);
  }
  return true;
}

// Waits for the `count`th `prompt` on the caller's line, then types `answer` and Enter there.
inline ::testing::AssertionResult answer(PtyRun& run, const std::string& prompt, const std::string& text,
                                         int count = 1) {
  if (!waitForLineTimes(run, prompt, count)) {
    return ::testing::AssertionFailure() << "no \"" << prompt << "\" on the line; got:\n" << lineOutput(run);
  }
  typeOnLine(run, text + "\r");
  return ::testing::AssertionSuccess();
}

// The screen file as the caller receives it.
inline std::string screenBytes(const std::string& name) {
  std::ifstream in(std::string(QX_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
