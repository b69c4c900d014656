/*
 * Builds drop files in memory or in a scratch folder, has them read into a DoorSession, and
 * compares the fields that come out. The first tests call the parsers directly on text or bytes;
 * the later ones begin with a command line and let startDoor find the configuration and drop file
 * and open the line. FakeDoor supplies the session and a platform whose openLine a test may
 * replace, which has to happen before startDoor runs. Expected failures are compared by their code
 * through failureCode.
 */
#include "door/drop_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "door/start_up.h"
#include "platform/failure.h"
#include "tests/support/drop_file_fixtures.h"
#include "tests/support/fake_door.h"
#include "tests/support/door_files.h"
#include "tests/support/scratch_dir.h"

namespace drop_files_test {

// Returns the code of the Failure that f throws, or -1 when f returns normally, so a test can also
// assert that nothing failed. Exceptions of other types pass through and fail the test.
int failureCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.code;
  }
  return -1;
}

// The map replaces lines of the fixture text, keyed by line number counted from 1; lines not named
// keep the fixture's content. The session is new, so a field the parser leaves alone shows its
// default.
DoorSession doorSysSession(const std::map<int, std::string>& lines, const std::string& lineEnd = "\r\n") {
  DoorSession s;
  takeDoorSys(s, doorSysText(lines, lineEnd));
  return s;
}

// The leading slash is blanked before the switch is looked for, which is why "/NETWORK CFG" keeps
// the word NETWORK. Elsewhere the eight characters of "/NETWORK" become eight blanks in place, so
// "a/NETWORKb" gives A and B with eight spaces between them. Blanks at the ends are then dropped
// and the rest is in capitals.
TEST(CommandLine, NamesTheConfigurationFile) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"cfg /network", "CFG"},        {"CFG /NETWORK", "CFG"},   {"/NETWORK CFG", "NETWORK CFG"},
      {"  qx.cfg", "QX.CFG"},         {"\\qx.cfg", "QX.CFG"},    {"/qx.cfg", "QX.CFG"},
      {"qx/network.cfg", "QX        .CFG"}, {"a/NETWORKb", "A        B"},
  };
  for (const Case& c : cases) EXPECT_EQ(configFileName(c.line), c.name) << c.line;
}

TEST(DoorSys, LineOneAsBbsesWriteItOtherLinesExactly) {
  struct Case {
    std::map<int, std::string> lines;
    const char* comPort;
    const char* connectSpeed;
    const char* display;
    const char* graphics;
  } cases[] = {
      {{{1, "COM1:"}}, "1", "38400", "-1", "Y"},
      {{{1, "COM2:"}, {2, "57600"}}, "2", "57600", "-1", "Y"},
      {{{1, "COM3:"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "COM0:"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "COM0"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "COM1"}}, "1", "38400", "-1", "Y"},  // without the colon, as one BBS writes it
      {{{1, "com2"}}, "2", "38400", "-1", "Y"},
      {{{1, "  Com1: "}}, "1", "38400", "-1", "Y"},
      {{{1, "\tCOM2\t"}}, "2", "38400", "-1", "Y"},
      {{{1, "COM10:"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "COM1::"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "COM 1:"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "1"}}, "0", "LOCAL", "-1", "Y"},
      {{{1, ""}}, "0", "LOCAL", "-1", "Y"},
      {{{1, "COM1:"}, {6, "N"}, {20, "NG"}}, "1", "38400", " 0", "N"},
      {{{1, "COM1:"}, {6, "n"}, {20, "gr"}}, "1", "38400", "-1", "N"},
      {{{1, "COM1:"}, {6, "N "}, {20, " GR"}}, "1", "38400", "-1", "N"},
  };
  for (const Case& c : cases) {
    DoorSession s = doorSysSession(c.lines);
    const std::string shown = c.lines.begin()->second;
    EXPECT_EQ(s.comPort, c.comPort) << shown;
    EXPECT_EQ(s.connectSpeed, c.connectSpeed) << shown;
    EXPECT_EQ(s.displaySetting, c.display) << shown;
    EXPECT_EQ(s.graphicsSetting, c.graphics) << shown;
    // DOOR.SYS has no field for a descriptor, so the handle keeps the value that means none.
    EXPECT_EQ(s.lineHandle, -1);
  }
}

// The full name is a field of 25 characters, padded with blanks or cut, and the first name is what
// stands before its first blank. "Mary Ann Jones" has 14 characters and so gets 11 blanks.
TEST(DoorSys, NamesMinutesAndTheSysop) {
  DoorSession s = doorSysSession({{10, "Mary Ann Jones"}, {19, "42.5"}});
  EXPECT_EQ(s.fullName, "Mary Ann Jones           ");
  EXPECT_EQ(s.firstName, "Mary");
  EXPECT_EQ(s.minutesLeft, 42);  // to the nearest whole number, a half to the even one

  s = doorSysSession({{10, "sysop"}, {35, "Big Al"}});
  EXPECT_EQ(s.firstName, "Big Al");
  EXPECT_EQ(s.fullName, "sysop                    ");

  // The 26 letters lose their last one. With no blank in the field, the first name is the whole of
  // it. Minutes that are not a number count as 0.
  s = doorSysSession({{10, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {19, "none"}});
  EXPECT_EQ(s.fullName, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(s.firstName, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(s.minutesLeft, 0);

  EXPECT_EQ(doorSysSession({{19, " 7.6"}}).minutesLeft, 8);
}

TEST(DoorSys, LineFeedAloneReadsTheSame) {
  std::map<int, std::string> lines = {{1, "COM1:"}, {10, "Mary Jones"}, {20, "GR"}};
  DoorSession crlf = doorSysSession(lines, "\r\n");
  DoorSession lf = doorSysSession(lines, "\n");
  EXPECT_EQ(lf.comPort, crlf.comPort);
  EXPECT_EQ(lf.fullName, crlf.fullName);
  EXPECT_EQ(lf.graphicsSetting, "Y");
}

TEST(DoorSys, FewerThan35LinesIsReadingPastTheEnd) {
  DoorSession s;
  EXPECT_EQ(failureCode([&] { takeDoorSys(s, doorSysText({}, "\r\n", 34)); }), kFailInputPastEnd);
  EXPECT_EQ(failureCode([&] { takeDoorSys(s, doorSysText({}, "\r\n", 40)); }), -1);
}

TEST(Door32Sys, ItsElevenLines) {
  struct Case {
    const char* what;
    std::map<int, std::string> lines;
    bool alias;
    const char* comPort;
    int handle;
    const char* connectSpeed;
    const char* fullName;
    const char* graphics;
    int minutes;
    int node;
  } cases[] = {
      {"telnet, no socket", {}, false, "1", -1, "38400", "John Smith", "Y", 60, 1},
      {"telnet socket", {{2, "5"}, {3, "115200"}, {11, "3"}}, false, "1", 5, "115200", "John Smith", "Y", 60, 3},
      {"serial handle", {{1, "1"}, {2, "4"}}, false, "1", 4, "38400", "John Smith", "Y", 60, 1},
      {"local", {{1, "0"}, {2, "0"}}, false, "0", -1, "LOCAL", "John Smith", "Y", 60, 1},
      {"unknown comm type", {{1, "7"}, {2, "5"}}, false, "0", -1, "LOCAL", "John Smith", "Y", 60, 1},
      {"alias", {}, true, "1", -1, "38400", "Trader Jack", "Y", 60, 1},
      {"alias asked, none given", {{7, ""}}, true, "1", -1, "38400", "John Smith", "Y", 60, 1},
      {"no real name", {{6, " "}}, false, "1", -1, "38400", "Trader Jack", "Y", 60, 1},
      {"ascii", {{10, "0"}}, false, "1", -1, "38400", "John Smith", "N", 60, 1},
      {"avatar", {{10, "2"}}, false, "1", -1, "38400", "John Smith", "Y", 60, 1},
      {"maxgfx", {{10, "4"}}, false, "1", -1, "38400", "John Smith", "Y", 60, 1},
      {"unknown emulation", {{10, "9"}}, false, "1", -1, "38400", "John Smith", "N", 60, 1},
      {"padded lines", {{1, " 2 "}, {2, "\t6"}, {9, " 42 "}, {11, " 12"}}, false, "1", 6, "38400", "John Smith", "Y",
       42, 12},
      {"garbage", {{1, "x"}, {2, "5x"}, {9, "soon"}, {10, "ANSI"}, {11, "-4"}}, false, "0", -1, "LOCAL",
       "John Smith", "N", 0, 0},
      {"telnet, handle not a number", {{2, "five"}}, false, "1", -1, "38400", "John Smith", "Y", 60, 1},
  };
  for (const Case& c : cases) {
    DoorSession s;
    s.traderIsAlias = c.alias;
    takeDoor32Sys(s, door32SysText(c.lines));
    // The table holds names without padding; the session holds them filled to the field's width,
    // so the expected value is widened the same way.
    std::string fullName = c.fullName;
    fullName.resize(kFullNameLength, ' ');
    EXPECT_EQ(s.comPort, c.comPort) << c.what;
    EXPECT_EQ(s.lineHandle, c.handle) << c.what;
    EXPECT_EQ(s.connectSpeed, c.connectSpeed) << c.what;
    EXPECT_EQ(s.fullName, fullName) << c.what;
    EXPECT_EQ(s.firstName, fullName.substr(0, fullName.find(' '))) << c.what;
    EXPECT_EQ(s.graphicsSetting, c.graphics) << c.what;
    EXPECT_EQ(s.displaySetting, "-1") << c.what;
    EXPECT_EQ(s.minutesLeft, c.minutes) << c.what;
    EXPECT_EQ(s.nodeNumber, c.node) << c.what;
  }
}

TEST(Door32Sys, LineEndsPaddingTheBbsLineAndTooFewLines) {
  for (const char* lineEnd : {"\r\n", "\n"}) {
    DoorSession s;
    takeDoor32Sys(s, door32SysText({{2, "9"}}, lineEnd, 31));  // padded with blank lines
    EXPECT_EQ(s.lineHandle, 9);
    EXPECT_EQ(s.fullName.substr(0, 11), "John Smith ");
    EXPECT_EQ(s.bbsName, "Quarn BBS 1.0");  // only when nothing has named the BBS
  }
  // A name already in the session wins over the drop file's. startDoor relies on this to keep the
  // board name from the configuration.
  DoorSession named;
  named.bbsName = "The Board";
  takeDoor32Sys(named, door32SysText());
  EXPECT_EQ(named.bbsName, "The Board");
  DoorSession s;
  // Eleven lines are the minimum: ten fail and so does an empty text. The same session is then
  // used for a good parse, which sets the name afresh.
  EXPECT_EQ(failureCode([&] { takeDoor32Sys(s, door32SysText({}, "\r\n", 10)); }), kFailInputPastEnd);
  EXPECT_EQ(failureCode([&] { takeDoor32Sys(s, ""); }), kFailInputPastEnd);
  // A name longer than the field is cut, as from DOOR.SYS.
  takeDoor32Sys(s, door32SysText({{6, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}}));
  EXPECT_EQ(s.fullName, "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

// The expected values are the fields without their padding, apart from the full name, which keeps
// its 25 characters as with the text formats. The port is a single character and becomes the port
// text.
TEST(BinaryDropFile, FieldsAtTheirOffsets) {
  BinaryDropFields f;
  f.display = " 0";
  f.graphics = 'N';
  f.portSpeed = "9600";
  f.connectSpeed = "2400";
  f.firstName = "MARY";
  f.fullName = "MARY JONES";
  f.minutesLeft = 300;
  f.port = '2';
  DoorSession s;
  takeBinaryDropFile(s, binaryDropFileBytes(f));
  EXPECT_EQ(s.displaySetting, " 0");
  EXPECT_EQ(s.graphicsSetting, "N");
  EXPECT_EQ(s.portSpeed, "9600");
  EXPECT_EQ(s.connectSpeed, "2400");
  EXPECT_EQ(s.firstName, "MARY");
  EXPECT_EQ(s.fullName, "MARY JONES               ");
  EXPECT_EQ(s.minutesLeft, 300);
  EXPECT_EQ(s.comPort, "2");

  // The minutes are a signed number, so -5 comes through as it is and is not raised to 0.
  f.minutesLeft = -5;
  f.firstName = "SYSOP";  // no substitution in this format
  takeBinaryDropFile(s, binaryDropFileBytes(f));
  EXPECT_EQ(s.minutesLeft, -5);
  EXPECT_EQ(s.firstName, "SYSOP");

  // One byte short of 128 is already reading past the end, although the missing byte may belong to
  // no field checked here.
  EXPECT_EQ(failureCode([&] { takeBinaryDropFile(s, binaryDropFileBytes(f).substr(0, 127)); }), kFailInputPastEnd);
}

// The configured path is trimmed and put in capitals, then matched to the files on disk without
// regard to case: NODE1/DOOR.SYS finds node1/Door.Sys.
TEST(StartDoor, FillsTheSessionFromTheFiles) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("qx.cfg", configurationText("  node1/door.sys  "));
  writeTestFile("node1/Door.Sys", doorSysText({{10, "JOHN  SMITH JR"}, {19, "5"}}));
  FakeDoor door({.remote = false});
  DoorSession& s = door.s;
  startDoor(s, "qx.cfg /network");
  EXPECT_EQ(s.dropFilePath, "NODE1/DOOR.SYS");
  EXPECT_EQ(s.bbsName, "Quarn Board");
  EXPECT_TRUE(s.localMode);
  EXPECT_EQ(s.connectSpeed, "LOCAL");
  EXPECT_TRUE(s.ansiMode);
  EXPECT_EQ(s.colourTexts[6], "\033[1;33;40m");
  EXPECT_EQ(s.firstName, "JOHN");
  // Both blanks after JOHN are skipped, and everything behind them, "SMITH JR", is the last name.
  EXPECT_EQ(s.lastName, "SMITH JR");
  // Five minutes are 300 seconds, and start-up takes off 120, which leaves 180.
  EXPECT_EQ(s.secondsAllowed, 180);
  EXPECT_EQ(s.startClock, "10:00:00");
  // The fake clock stands at 10:00:00, and 10 times 3600 is 36000 seconds since midnight.
  EXPECT_EQ(s.startSeconds, 36000);
  EXPECT_EQ(s.statusRegisterPort, 0);
  EXPECT_TRUE(s.sysopKeysActive);
}

// Two folders are needed: one holds the real configuration, the other is the current folder, where
// the relative reading of the same name can be made to fail or succeed.
TEST(StartDoor, AnAbsoluteConfigurationPathStaysAbsolute) {
  ScratchFolder market("door-market");
  writeTestFile(market.path + "/Qx.Cfg", configurationText(market.path + "/door.sys", "Absolute Board"));
  writeTestFile(market.path + "/door.sys", doorSysText());
  ScratchFolder elsewhere("door-elsewhere");
  CurrentDirectoryGuard inFolder(elsewhere.path);
  const std::string absolute = market.path + "/qx.cfg";
  // The name as start-up first tries it, without the leading slash and in capitals, relative to
  // the current folder.
  const std::string relative = upperCased(absolute.substr(1));
  // The leading "/" is blanked; the absolute path is taken only when the relative name leads nowhere.
  EXPECT_EQ(configFilePath(absolute + " /network"), "/" + relative);
  // With neither reading leading to a file, the relative name is returned, so a later "not found"
  // message names that one.
  EXPECT_EQ(configFilePath("/nowhere/qx.cfg"), "NOWHERE/QX.CFG");
  EXPECT_EQ(configFilePath("/NETWORK CFG"), "NETWORK CFG");
  FakeDoor door({.remote = false});
  startDoor(door.s, absolute);
  EXPECT_EQ(door.s.bbsName, "Absolute Board");
  EXPECT_EQ(door.s.firstName, "JOHN");
  // The DOS rule still comes first.
  writeTestFile(relative, configurationText(market.path + "/door.sys", "Relative Board"));
  EXPECT_EQ(configFilePath(absolute), relative);
  startDoor(door.s, absolute);
  EXPECT_EQ(door.s.bbsName, "Relative Board");
}

TEST(StartDoor, OpensTheLineOfARemoteCall) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("QX.CFG", configurationText("c:\\bbs\\door.sys.old"));
  writeTestFile("c:\\bbs\\door.sys.old", doorSysText({{1, "COM2:"}, {2, " 14400 "}, {5, "19200"}, {20, "NG"}}));
  FakeDoor door({.remote = false});
  int openedPort = 0;
  long openedSpeed = 0;
  platformOf(door.s).openLine = [&](int port, long speed) {
    openedPort = port;
    openedSpeed = speed;
    return SerialLine{};
  };
  startDoor(door.s, "qx.cfg");
  EXPECT_FALSE(door.s.localMode);
  EXPECT_EQ(door.s.connectSpeed, "14400");
  // COM2 has its registers from 0x2F8, and the modem status register is the one at offset 6, hence
  // 0x2FE.
  EXPECT_EQ(door.s.statusRegisterPort, 0x2FE);
  EXPECT_FALSE(door.s.ansiMode);
  EXPECT_EQ(door.s.colourTexts[6], "");
  EXPECT_EQ(openedPort, 2);
  EXPECT_EQ(openedSpeed, 19200);
}

// The name PCBOARD.SYS selects the binary format. "Local" in the speed field makes the call local
// in this spelling as well.
TEST(StartDoor, BinaryDropFileAndItsLocalCall) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("qx.cfg", configurationText("pcboard.sys"));
  BinaryDropFields f;
  f.connectSpeed = "Local";
  f.fullName = "MARYJONES";
  writeTestFile("PCBOARD.SYS", binaryDropFileBytes(f));
  FakeDoor door({.remote = false});
  startDoor(door.s, "qx.cfg");
  EXPECT_TRUE(door.s.localMode);
  EXPECT_EQ(door.s.lastName, "");  // a one-word name has no last name
  // The COM1 modem status register, 0x3F8 plus 6. It follows from the port in the file, even
  // though the call is local.
  EXPECT_EQ(door.s.statusRegisterPort, 0x3FE);
}

// Start-up is taken one step further each time: no configuration, then a configuration whose drop
// file is absent, then a configuration that ends before the lines start-up needs.
TEST(StartDoor, MissingFilesAreNotFound) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  FakeDoor door({.remote = false});
  EXPECT_EQ(failureCode([&] { startDoor(door.s, "qx.cfg"); }), kFailFileNotFound);
  writeTestFile("qx.cfg", configurationText("DOOR.SYS"));
  EXPECT_EQ(failureCode([&] { startDoor(door.s, "qx.cfg"); }), kFailFileNotFound);
  writeTestFile("qx.cfg", "only\r\ntwo lines\r\n");
  EXPECT_EQ(failureCode([&] { startDoor(door.s, "qx.cfg"); }), kFailInputPastEnd);
}

// Records the arguments of openLine. Both zeros remain when start-up never calls it, as for a
// local call or a handed-over descriptor.
struct OpenedLine {
  int port = 0;
  long speed = 0;
};

// Starts the door in the current folder on `commandLine`, the line's opening recorded.
OpenedLine startWithLineRecorded(FakeDoor& door, const std::string& commandLine) {
  OpenedLine opened;
  platformOf(door.s).openLine = [&opened](int port, long speed) {
    opened = {port, speed};
    return SerialLine{};
  };
  startDoor(door.s, commandLine);
  return opened;
}

TEST(StartDoor, DoorKitFormsTakeTheBbsNameAndSettingsFromTheMarketsConfiguration) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("node3/door32.sys", door32SysText({{1, "0"}, {11, "3"}}));
  writeTestFile("node3/DOOR.SYS", doorSysText({{10, "MARY JONES"}}));
  struct Case {
    const char* commandLine;
    const char* configuration;  // "": no QXJORVO.CFG
    const char* bbsName;
    const char* fullName;
    int node;
  } cases[] = {
      {"node3/DOOR.SYS", "", "the BBS", "MARY JONES", 0},
      {"node3/door32.sys", "", "Quarn BBS 1.0", "John Smith", 3},
      {"-D node3/door32.sys -N 4", "", "Quarn BBS 1.0", "John Smith", 4},
      {"node3/door32.sys", "any\r\nDOOR.SYS\r\nThe Market Board\r\n", "The Market Board", "John Smith", 3},
      {"node3/door32.sys", "any\r\nx\r\nAlias Board\r\n tradername = alias \r\n", "Alias Board", "Trader Jack", 3},
      {"node3/door32.sys", "any\r\nx\r\nB\r\nTRADERNAME=ALIAS\r\nTRADERNAME=REAL\r\n", "B", "John Smith", 3},
      {"node3/DOOR.SYS 2", "any\nx\nLF Board\nTRADERNAME=ALIAS\n", "LF Board", "MARY JONES", 2},
      {"-D node3/DOOR.SYS", "one line\r\n", "the BBS", "MARY JONES", 0},
  };
  for (const Case& c : cases) {
    // Clears what the previous row left; removing a file that is not there is no error.
    std::filesystem::remove("QXJORVO.CFG");
    if (*c.configuration != '\0') writeTestFile("QXJORVO.CFG", c.configuration);
    FakeDoor door({.remote = false});
    startDoor(door.s, c.commandLine);
    std::string fullName = c.fullName;
    fullName.resize(kFullNameLength, ' ');
    EXPECT_EQ(door.s.bbsName, c.bbsName) << c.commandLine;
    EXPECT_EQ(door.s.fullName, fullName) << c.commandLine;
    EXPECT_EQ(door.s.nodeNumber, c.node) << c.commandLine;
    EXPECT_TRUE(door.s.localMode) << c.commandLine;
    EXPECT_FALSE(door.s.lineUtf8);
  }
}

// The alias is used, so the TRADERNAME setting must have been read from the configuration before
// the drop file is parsed.
TEST(StartDoor, TheConfigurationFormReadsDoor32SysAndTheAliasSetting) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  writeTestFile("qx.cfg", configurationText("bbs/DOOR32.SYS") + "TRADERNAME=ALIAS\r\n");
  writeTestFile("BBS/door32.sys", door32SysText({{9, "5"}}));
  FakeDoor door({.remote = false});
  const OpenedLine opened = startWithLineRecorded(door, "qx.cfg /network");
  EXPECT_EQ(door.s.bbsName, "Quarn Board");  // the configuration's, not the drop file's
  EXPECT_EQ(door.s.firstName, "Trader");
  EXPECT_EQ(door.s.lastName, "Jack");
  EXPECT_EQ(door.s.secondsAllowed, 180);
  EXPECT_FALSE(door.s.localMode);
  EXPECT_EQ(door.s.lineHandle, -1);  // handle -1: the caller is on standard input and output
  EXPECT_EQ(opened.port, 1);
  EXPECT_EQ(opened.speed, 38400);
  EXPECT_TRUE(door.s.ansiMode);
}

TEST(StartDoor, AHandleIsTheLineOnlyWhenItIsAnOpenSocketOrTerminal) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  // Two open sockets with different numbers: one goes into the drop file, the other into -S, so
  // the handle that results tells which source won.
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  writeTestFile("plain.txt", "a file");
  const int fileFd = open("plain.txt", O_RDONLY);
  // Gives a number that was a descriptor a moment ago but is no longer open.
  const int closedFd = dup(fileFd);
  close(closedFd);
  // A descriptor after -S replaces the drop file's. When it turns out to be a plain file or
  // closed, the result is -1, not a return to the drop file's socket. The first and third rows
  // share pair[0], so a door that ends must leave a handed-over descriptor open.
  struct Case {
    std::string commandLine;
    int handle;
  } cases[] = {
      {"DOOR32.SYS", pair[0]},
      {"-D DOOR32.SYS -S " + std::to_string(pair[1]), pair[1]},
      {"DOOR32.SYS -utf8", pair[0]},
      {"-D DOOR.SYS -S " + std::to_string(pair[1]), pair[1]},  // a local DOOR.SYS made remote by the socket
      {"-D DOOR.SYS", -1},
      {"-D DOOR32.SYS -S " + std::to_string(fileFd), -1},
      {"-D DOOR32.SYS -S " + std::to_string(closedFd), -1},
  };
  writeTestFile("DOOR32.SYS", door32SysText({{2, std::to_string(pair[0])}}));
  writeTestFile("DOOR.SYS", doorSysText());
  for (const Case& c : cases) {
    FakeDoor door({.remote = false});
    const OpenedLine opened = startWithLineRecorded(door, c.commandLine);
    EXPECT_EQ(door.s.lineHandle, c.handle) << c.commandLine;
    // The DOOR32.SYS written above describes a telnet call, which stays remote without a usable
    // handle; DOOR.SYS is local unless a socket is given.
    const bool remote = c.commandLine.find("DOOR32") != std::string::npos || c.handle >= 0;
    EXPECT_EQ(door.s.localMode, !remote) << c.commandLine;
    // A handed-over descriptor is the line itself; without one the caller is on port 1's binding.
    EXPECT_EQ(opened.port, remote && c.handle < 0 ? 1 : 0) << c.commandLine;
    if (c.handle >= 0) {
      EXPECT_EQ(platformOf(door.s).line.readFd, c.handle) << c.commandLine;
    }
    EXPECT_EQ(door.s.lineUtf8, c.commandLine.find("utf8") != std::string::npos) << c.commandLine;
  }
  close(pair[0]);
  close(pair[1]);
  close(fileFd);
}

// With no drop file the session gets fixed values: the full name in capitals, the first name as
// Sysop, and 60 minutes, of which 3480 seconds remain after the 120 are taken off.
TEST(StartDoor, ALocalCallWithoutADropFile) {
  ScratchFolder folder("door");
  CurrentDirectoryGuard inFolder(folder.path);
  FakeDoor door({.remote = false});
  startDoor(door.s, "-L -N 2");
  EXPECT_TRUE(door.s.localMode);
  EXPECT_EQ(door.s.fullName, "SYSOP                    ");
  EXPECT_EQ(door.s.firstName, "Sysop");
  EXPECT_EQ(door.s.bbsName, "the BBS");
  EXPECT_EQ(door.s.nodeNumber, 2);
  EXPECT_EQ(door.s.secondsAllowed, 60 * 60 - 120);
  EXPECT_TRUE(door.s.ansiMode);
  EXPECT_TRUE(door.s.displayOn);
  EXPECT_TRUE(door.s.dropFilePath.empty());
  // Refused forms end the start-up (the door's command line refuses them before this).
  EXPECT_EQ(failureCode([&] { startDoor(door.s, "-L -D DOOR.SYS"); }), kFailBadFileName);
  EXPECT_EQ(failureCode([&] { startDoor(door.s, "-D DOOR32.SYS"); }), kFailFileNotFound);
}

}  // namespace drop_files_test
