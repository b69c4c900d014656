/*
 * Checks how the door's command line is read, as a table of word lists with the result or refusal
 * text expected for each, and checks separately which paths count as drop file names. The two
 * belong together: a bare first word is taken as a drop file or as a configuration file according
 * to its name. Nothing is opened, so the paths in the tables need not exist.
 */
#include "door/door_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace door_command_line_test {

// The rows also fix some finer rules. A repeated option takes its last value, so -S 7 followed by
// -HANDLE 8 gives 8. Handle 0 is accepted but node 0 is refused, and -1 in the handle column means
// that none was given, which is why it cannot be typed as a value.
TEST(DoorCommandLineForms, EachFormAndItsRefusals) {
  using Form = DoorCommandForm;
  struct Case {
    std::vector<std::string> words;
    Form form;
    const char* dropFile;
    int node;
    int handle;
    bool utf8;
    const char* refusal;  // "" when taken
  } cases[] = {
      {{"QX.CFG"}, Form::configurationFile, "", 0, -1, false, ""},
      {{"qx.cfg", "/network"}, Form::configurationFile, "", 0, -1, false, ""},
      {{"-UTF8", "qx.cfg"}, Form::configurationFile, "", 0, -1, true, ""},
      {{"door.sys.cfg"}, Form::configurationFile, "", 0, -1, false, ""},
      {{"/srv/bbs/node1/DOOR.SYS"}, Form::dropFile, "/srv/bbs/node1/DOOR.SYS", 0, -1, false, ""},
      {{"/srv/bbs/node1/door32.sys", "3"}, Form::dropFile, "/srv/bbs/node1/door32.sys", 3, -1, false, ""},
      {{"C:\\BBS\\Door32.Sys"}, Form::dropFile, "C:\\BBS\\Door32.Sys", 0, -1, false, ""},
      {{"DOOR.SYS", "-utf8"}, Form::dropFile, "DOOR.SYS", 0, -1, true, ""},
      {{"DOOR.SYS", "x"}, Form::dropFile, "", 0, -1, false, "unexpected argument 'x'"},
      {{"DOOR.SYS", "2", "3"}, Form::dropFile, "", 0, -1, false, "unexpected argument '3'"},
      {{"-D", "node2/DOOR.SYS", "-N", "2"}, Form::dropFile, "node2/DOOR.SYS", 2, -1, false, ""},
      {{"-d", "pcboard.sys"}, Form::dropFile, "pcboard.sys", 0, -1, false, ""},
      {{"-DROPFILE=a b/DOOR32.SYS", "-node=4"}, Form::dropFile, "a b/DOOR32.SYS", 4, -1, false, ""},
      {{"-D", "DOOR32.SYS", "-SOCKET", "5"}, Form::dropFile, "DOOR32.SYS", 0, 5, false, ""},
      {{"-D", "DOOR32.SYS", "-socket=0"}, Form::dropFile, "DOOR32.SYS", 0, 0, false, ""},
      {{"-S", "7", "-HANDLE", "8", "-D", "DOOR.SYS"}, Form::dropFile, "DOOR.SYS", 0, 8, false, ""},
      {{"-N", "1", "/bbs/DOOR32.SYS"}, Form::dropFile, "/bbs/DOOR32.SYS", 1, -1, false, ""},
      {{"-L"}, Form::localCall, "", 0, -1, false, ""},
      {{"-local", "-N", "9"}, Form::localCall, "", 9, -1, false, ""},
      {{"-L", "-D", "DOOR.SYS"}, Form::localCall, "", 0, -1, false, "-L is a call without a drop file: -D does not go with it"},
      {{"-L", "-S", "5"}, Form::localCall, "", 0, -1, false, "-L is a call at this console: -S does not go with it"},
      {{"-N", "2"}, Form::dropFile, "", 0, -1, false, "no drop file named (-D DROPFILE, or -L for a local call)"},
      {{"-N", "0", "-L"}, Form::localCall, "", 0, -1, false, "node '0' is not a node number"},
      {{"-N", "two", "-L"}, Form::localCall, "", 0, -1, false, "node 'two' is not a node number"},
      {{"-S", "-1", "-D", "DOOR.SYS"}, Form::dropFile, "", 0, -1, false, "handle '-1' is not a descriptor number"},
      {{"-S", "5;rm", "-D", "DOOR.SYS"}, Form::dropFile, "", 0, -1, false, "handle '5;rm' is not a descriptor number"},
      {{"-D"}, Form::dropFile, "", 0, -1, false, "option '-D' needs a value"},
      {{"-D="}, Form::dropFile, "", 0, -1, false, "option -D needs a drop file"},
      {{"-L=1"}, Form::localCall, "", 0, -1, false, "unknown option '-L=1'"},
      {{"-x"}, Form::configurationFile, "", 0, -1, false, "unknown option '-x'"},
      {{"-D", "DOOR.SYS", "QX.CFG"}, Form::dropFile, "", 0, -1, false, "unexpected argument 'QX.CFG'"},
  };
  for (const Case& c : cases) {
    const DoorCommandLine line = readDoorCommandLine(c.words);
    // Labels a failure with the first two words of the row. front() needs at least one word, so a
    // row with an empty list cannot be added.
    const std::string shown = c.words.front() + (c.words.size() > 1 ? " " + c.words[1] : "");
    EXPECT_EQ(line.refusal, c.refusal) << shown;
    // For a refused line only the message is compared; the form, path and numbers in such a row
    // are not checked.
    if (!line.refusal.empty()) continue;
    EXPECT_EQ(line.form, c.form) << shown;
    EXPECT_EQ(line.dropFilePath, c.dropFile) << shown;
    EXPECT_EQ(line.nodeNumber, c.node) << shown;
    EXPECT_EQ(line.socketHandle, c.handle) << shown;
    EXPECT_EQ(line.lineUtf8, c.utf8) << shown;
  }
  // The option for the door itself is taken out, and the remaining words are passed on in their
  // order and with their case unchanged.
  EXPECT_EQ(readDoorCommandLine({"-UTF8", "qx.cfg", "/NETWORK"}).configurationWords,
            (std::vector<std::string>{"qx.cfg", "/NETWORK"}));
}

TEST(DoorCommandLineForms, DropFileNames) {
  // Case does not matter, and both the slash and the backslash end a folder part.
  for (const char* path : {"DOOR.SYS", "door.sys", "/a/Door32.Sys", "C:\\BBS\\DOOR32.SYS", "x/DOOR.SYS"}) {
    EXPECT_TRUE(isDropFileName(path)) << path;
  }
  // The whole last part of the path must match, so a longer name on either side fails, and so does
  // a path ending in a slash. PCBOARD.SYS is not known by name, although the table above accepts
  // it after -D.
  for (const char* path : {"DOOR.SYS.OLD", "MYDOOR.SYS", "DOOR.SYS/", "PCBOARD.SYS", "QXJORVO.CFG", ""}) {
    EXPECT_FALSE(isDropFileName(path)) << path;
  }
}

}  // namespace door_command_line_test
