#pragma once
// The start of a call: the command line, the configuration file, the drop
// file, the session record and the caller's line.

#include <string>

#include "door/door_session.h"

// The configuration file's name in the command line (upper-cased, a leading
// "/" or "\" and the switch "/NETWORK" blanked, trimmed).
std::string configFileName(const std::string& commandLine);
// configFileName, except that an absolute path stays absolute: when the name
// left by blanking the leading "/" is not there but the path with the "/" is,
// that path is the configuration file.
std::string configFilePath(const std::string& commandLine);
// Reads the configuration file's three lines into dropFilePath and bbsName,
// and the settings after them (TRADERNAME=ALIAS or TRADERNAME=REAL).
void readConfiguration(DoorSession& s, const std::string& fileName);
// Everything from the command line (any of the forms of door_command_line.h;
// the words of s.arguments when there are any) to the open line; throws Failure.
void startDoor(DoorSession& s, const std::string& commandLine);
