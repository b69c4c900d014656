// The game door's own options: answered at once, without a market being read,
// a lock taken or an error log written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pty_harness.h"
#include "tests/support/scratch_dir.h"

namespace game_command_line_test {

// Lists one level only, by bare file name and in no particular order, so it suits a test for
// emptiness. The iterator throws if the folder does not exist.
std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// Each row starts the built program as a process of its own and checks its exit status and its
// console text. Help and version end with 0, also when --help comes after other arguments; a
// command line the door cannot use ends with 2, and so does an empty or blank one.
TEST(DoorCommandLine, HelpVersionUnknownOptionsAndNoArgument) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* shown;
  } cases[] = {
      {{"--help"}, 0,
       "Usage: QXJORVO [--help] [--version] CONFIGFILE [/NETWORK]\r\n"
       "   or: QXJORVO [-UTF8] DROPFILE [NODE]\r\n"
       "   or: QXJORVO -D DROPFILE [-N NODE] [-S HANDLE] [-UTF8]\r\n"
       "   or: QXJORVO -L [-N NODE] [-UTF8]\r\n"
       "The game door"},
      {{"-D", "DOOR.SYS", "--help"}, 0, "  -S HANDLE     the caller's line is the inherited socket HANDLE (also -SOCKET)\r\n"},
      {{"-h"}, 0, "Usage: QXJORVO [--help] [--version] CONFIGFILE [/NETWORK]\r\n"},
      {{"QXJORVO.CFG", "--help"}, 0, "Usage: QXJORVO [--help] [--version] CONFIGFILE [/NETWORK]\r\n"},
      {{"--version"}, 0, "QXJORVO Quarn Street Jorvo VK3.1\r\n"},
      {{"-x"}, 2, "QXJORVO: unknown option '-x'\r\nUsage: QXJORVO [--help] [--version] CONFIGFILE [/NETWORK]\r\n"},
      {{"QXJORVO.CFG", "--network"}, 2, "QXJORVO: unknown option '--network'\r\n"},
      {{}, 2, "QXJORVO: no configuration file named\r\nUsage: QXJORVO [--help] [--version] CONFIGFILE [/NETWORK]\r\n"},
      {{"  "}, 2, "QXJORVO: no configuration file named\r\n"},
      {{"-N", "2"}, 2, "QXJORVO: no drop file named (-D DROPFILE, or -L for a local call)\r\nUsage: QXJORVO"},
      {{"-D"}, 2, "QXJORVO: option '-D' needs a value\r\n"},
      {{"DOOR.SYS", "/NETWORK"}, 2, "QXJORVO: unexpected argument '/NETWORK'\r\n"},
      {{"-L", "-S", "4"}, 2, "QXJORVO: -L is a call at this console: -S does not go with it\r\n"},
      {{"-utf8"}, 2, "QXJORVO: no configuration file named\r\n"},
  };
  // Every row gets a new, empty folder as its working directory, so a file left behind by one row
  // cannot be counted against the next.
  for (const Case& c : cases) {
    ScratchFolder folder{"door-options"};
    PtyRunOptions o;
    o.program = builtProgram("QXJORVO");
    o.args = c.args;
    o.workDir = folder.path;
    PtyRun run = startPtyRun(o);
    EXPECT_EQ(waitForExit(run), c.status) << c.args.size();
    // The text is searched for, not compared whole, so a row may give just the part that matters,
    // such as the single -S line out of the full help.
    EXPECT_NE(consoleOutput(run).find(c.shown), std::string::npos) << consoleOutput(run);
    // Escape followed by [ opens an ANSI sequence, so finding none means plain text.
    EXPECT_EQ(consoleOutput(run).find("\033["), std::string::npos);  // no screen, no colours
    EXPECT_TRUE(filesIn(folder.path).empty());  // no lock, no error log
  }
}

}  // namespace game_command_line_test
