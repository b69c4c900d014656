// Counts the write() and poll() calls of the game door for one R at 32,000
// traders and one C, under strace: three calls on one market (log on and quit; the same
// with R; the same with C), each command's count being its call's count less
// the plain call's. Run from the build folder: qx_door_writes [traders].

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_call_files.h"
#include "tests/support/market_builder.h"
#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr const char* kCommandPrompt = "Your Command, Sir [?=Help]? ";
constexpr const char* kPagePrompt = "More?  [Y]es  [n]o  [ns]Nonstop? ";
constexpr int kToday = 73;
constexpr int kLongWaitMs = 1200000;

// QX_DOOR_PROGRAM names another build of the door (to compare one before a change).
std::string doorProgram() {
  const char* other = std::getenv("QX_DOOR_PROGRAM");
  return other != nullptr && *other != '\0' ? other : builtProgram("QXJORVO");
}

bool reply(PtyRun& run, const std::string& prompt, const std::string& text) {
  if (!waitForLine(run, prompt, kLongWaitMs)) return false;
  takeLineOutput(run);
  typeOnLine(run, text + "\r");
  return true;
}

struct CallCounts {
  long writes = 0;
  long polls = 0;
};

bool isCall(const std::string& line, const std::string& name) {
  return line.find(" " + name + "(") != std::string::npos || line.rfind(name + "(", 0) == 0;
}

// One call; `commands` are (prompt to wait for, answer) pairs after the log-on.
CallCounts countCalls(const std::vector<std::pair<std::string, std::string>>& commands) {
  const std::string log = "writes.strace";
  std::remove(log.c_str());
  PtyRunOptions o;
  o.program = "/usr/bin/strace";
  o.args = {"-f", "-qq", "--seccomp-bpf", "-e", "trace=write,poll", "-o", log, doorProgram(), "QXJORVO.CFG"};
  o.callerLine = true;
  o.fakeTime = "2026-03-14 10:00:00";
  PtyRun run = startPtyRun(o);
  bool ok = reply(run, "] To Continue...", "") && reply(run, "] To Continue...", "");
  for (const auto& [prompt, answer] : commands) ok = ok && reply(run, prompt, answer);
  ok = ok && reply(run, kCommandPrompt, "Q") && reply(run, "Are you sure [y/N]? ", "Y");
  if (ok && waitForLine(run, "] To Continue...", 5000)) typeOnLine(run, "\r");  // the closing screen
  waitForExit(run, kLongWaitMs);
  if (!ok) std::cerr << "the call did not go as planned; line:\n" << lineOutput(run) << "\nconsole:\n" << consoleOutput(run) << "\n";
  std::ifstream in(log);
  CallCounts counts;
  for (std::string l; std::getline(in, l);) {
    counts.writes += isCall(l, "write");
    counts.polls += isCall(l, "poll");
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  int traders = argc > 1 ? std::atoi(argv[1]) : 32000;
  ScratchFolder folder{"door-writes"};
  CurrentDirectoryGuard here{folder.path};
  MarketDescription m;
  for (int i = 0; i < 30; ++i) {
    std::string symbol = {static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26), 'X'};
    m.companies.push_back(builtCompany(symbol, "Company " + std::to_string(i + 1), 20));
  }
  m.traders.push_back(builtTrader("JOHN SMITH", 10000, kToday, 1));
  for (int i = 1; i < traders; ++i) m.traders.push_back(builtTrader("TRADER " + std::to_string(i), 10000, kToday, 1));
  buildMarket(folder.path, m);
  writeBenchCallFiles("JOHN SMITH");

  const CallCounts plain = countCalls({});
  const CallCounts rankings = countCalls({{kCommandPrompt, "R"}, {kPagePrompt, "N"}});
  const CallCounts quotes = countCalls({{kCommandPrompt, "C"}, {kPagePrompt, "NS"}});
  std::cout << "log-on and quit: " << plain.writes << " writes, " << plain.polls << " polls\n"
            << "R at " << traders << " traders: " << rankings.writes - plain.writes << " writes, "
            << rankings.polls - plain.polls << " polls\n"
            << "C (30 companies): " << quotes.writes - plain.writes << " writes, " << quotes.polls - plain.polls
            << " polls\n";
  return 0;
}
