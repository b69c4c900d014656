#include "door/drop_files.h"

#include <gtest/gtest.h>

#include "door/start_up.h"
#include "platform/failure.h"
#include "tests/support/drop_file_fixtures.h"
#include "tests/support/fake_door.h"
#include "tests/support/door_files.h"
#include "tests/support/scratch_dir.h"

namespace {

int failureCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.code;
  }
  return -1;
}

DoorSession doorSysSession(const std::map<int, std::string>& lines, const std::string& lineEnd = "\r\n") {
  DoorSession s;
  takeDoorSys(s, doorSysText(lines, lineEnd));
  return s;
}

}  // namespace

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

TEST(DoorSys, LinesAreComparedExactly) {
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
      {{{1, "COM1"}}, "0", "LOCAL", "-1", "Y"},  // without the colon
      {{{1, "COM1:"}, {6, "N"}, {20, "NG"}}, "1", "38400", " 0", "N"},
      {{{1, "COM1:"}, {6, "n"}, {20, "gr"}}, "1", "38400", "-1", "N"},
  };
  for (const Case& c : cases) {
    DoorSession s = doorSysSession(c.lines);
    EXPECT_EQ(s.comPort, c.comPort);
    EXPECT_EQ(s.connectSpeed, c.connectSpeed);
    EXPECT_EQ(s.displaySetting, c.display);
    EXPECT_EQ(s.graphicsSetting, c.graphics);
  }
}

TEST(DoorSys, NamesMinutesAndTheSysop) {
  DoorSession s = doorSysSession({{10, "Mary Ann Jones"}, {19, "42.5"}});
  EXPECT_EQ(s.fullName, "Mary Ann Jones           ");
  EXPECT_EQ(s.firstName, "Mary");
  EXPECT_EQ(s.minutesLeft, 42);  // to the nearest whole number, a half to the even one

  s = doorSysSession({{10, "sysop"}, {35, "Big Al"}});
  EXPECT_EQ(s.firstName, "Big Al");
  EXPECT_EQ(s.fullName, "sysop                    ");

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

  f.minutesLeft = -5;
  f.firstName = "SYSOP";  // no substitution in this format
  takeBinaryDropFile(s, binaryDropFileBytes(f));
  EXPECT_EQ(s.minutesLeft, -5);
  EXPECT_EQ(s.firstName, "SYSOP");

  EXPECT_EQ(failureCode([&] { takeBinaryDropFile(s, binaryDropFileBytes(f).substr(0, 127)); }), kFailInputPastEnd);
}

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
  EXPECT_EQ(s.lastName, "SMITH JR");
  EXPECT_EQ(s.secondsAllowed, 180);
  EXPECT_EQ(s.startClock, "10:00:00");
  EXPECT_EQ(s.startSeconds, 36000);
  EXPECT_EQ(s.statusRegisterPort, 0);
  EXPECT_TRUE(s.sysopKeysActive);
}

TEST(StartDoor, AnAbsoluteConfigurationPathStaysAbsolute) {
  ScratchFolder market("door-market");
  writeTestFile(market.path + "/Qx.Cfg", configurationText(market.path + "/door.sys", "Absolute Board"));
  writeTestFile(market.path + "/door.sys", doorSysText());
  ScratchFolder elsewhere("door-elsewhere");
  CurrentDirectoryGuard inFolder(elsewhere.path);
  const std::string absolute = market.path + "/qx.cfg";
  const std::string relative = upperCased(absolute.substr(1));
  // The leading "/" is blanked; the absolute path is taken only when the relative name leads nowhere.
  EXPECT_EQ(configFilePath(absolute + " /network"), "/" + relative);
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
  EXPECT_EQ(door.s.statusRegisterPort, 0x2FE);
  EXPECT_FALSE(door.s.ansiMode);
  EXPECT_EQ(door.s.colourTexts[6], "");
  EXPECT_EQ(openedPort, 2);
  EXPECT_EQ(openedSpeed, 19200);
}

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
  EXPECT_EQ(door.s.statusRegisterPort, 0x3FE);
}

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
