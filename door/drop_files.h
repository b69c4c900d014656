#pragma once
// The two drop files a BBS writes for a call: DOOR.SYS (text lines) and the
// 128-byte binary drop file.

#include <string>

#include "door/door_session.h"

constexpr int kDoorSysLinesRead = 35;
constexpr std::size_t kBinaryDropFileLength = 128;
constexpr std::size_t kFullNameLength = 25;

// Fill comPort, connectSpeed, portSpeed, displaySetting, fullName, firstName,
// minutesLeft and graphicsSetting. Throw Failure: 53 for a missing file, 62
// for a DOOR.SYS of fewer than 35 lines or a binary file shorter than 128 bytes.
void readDoorSys(DoorSession& s, const std::string& path);
void readBinaryDropFile(DoorSession& s, const std::string& path);
// The same from the file's bytes.
void takeDoorSys(DoorSession& s, const std::string& text);
void takeBinaryDropFile(DoorSession& s, const std::string& bytes);

// Blanks off both ends.
std::string trimBlanks(const std::string& text);
// A..Z for a..z, nothing else changed.
std::string upperCased(std::string text);
