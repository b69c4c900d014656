#pragma once
// The drop files a BBS writes for a call: DOOR.SYS and DOOR32.SYS (text
// lines) and the 128-byte binary drop file.

#include <string>

#include "door/door_session.h"

constexpr int kDoorSysLinesRead = 35;
constexpr int kDoor32SysLines = 11;
constexpr std::size_t kBinaryDropFileLength = 128;
constexpr std::size_t kFullNameLength = 25;

// Fill comPort, connectSpeed, portSpeed, displaySetting, fullName, firstName,
// minutesLeft and graphicsSetting. Throw Failure: 53 for a missing file, 62
// for a DOOR.SYS of fewer than 35 lines or a binary file shorter than 128 bytes.
void readDoorSys(DoorSession& s, const std::string& path);
void readBinaryDropFile(DoorSession& s, const std::string& path);
// DOOR32.SYS: comPort "1" for comm type 1 or 2 (lineHandle its handle when
// it is one, else -1), "0" otherwise; connectSpeed and portSpeed from the
// baud line, bbsName from the BBS line when it is still empty, fullName from
// the real name (the alias when traderIsAlias and there is one), minutesLeft,
// graphics from the emulation, nodeNumber. Throws Failure 62 for fewer than 11 lines.
void readDoor32Sys(DoorSession& s, const std::string& path);
// The same from the file's bytes.
void takeDoorSys(DoorSession& s, const std::string& text);
void takeDoor32Sys(DoorSession& s, const std::string& text);
void takeBinaryDropFile(DoorSession& s, const std::string& bytes);

// DOOR.SYS line 1 as BBSes write it: COM1 or COM2, with or without the colon,
// any letter case, blanks around, gives "1" or "2"; anything else "0".
std::string doorSysComPort(const std::string& portLine);
// A path naming a DOOR32.SYS (any letter case, anywhere in it).
bool isDoor32SysPath(const std::string& path);

// Blanks off both ends.
std::string trimBlanks(const std::string& text);
// A..Z for a..z, nothing else changed.
std::string upperCased(std::string text);
