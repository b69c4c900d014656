#pragma once
// The door's command line in its three forms: the configuration file
// (CONFIGFILE [/NETWORK]), a drop file's path alone (as BBSes pass it, with
// the node after it), and door kits' options (-D DROPFILE, -N NODE, -L,
// -S HANDLE), each with -UTF8 for a caller's terminal that shows UTF-8.

#include <string>
#include <vector>

#include "platform/program_arguments.h"

enum class DoorCommandForm { configurationFile, dropFile, localCall };

struct DoorCommandLine {
  DoorCommandForm form = DoorCommandForm::configurationFile;
  std::vector<std::string> configurationWords;  // the configuration form's words, options taken out
  std::string dropFilePath;                      // as given
  int nodeNumber = 0;                            // 0: not given
  int socketHandle = -1;                         // -1: not given
  bool lineUtf8 = false;
  std::string refusal;                           // not empty: the line is refused, this is why
};

// The door's ProgramInfo: its usage, help lines and options.
ProgramInfo doorProgramInfo(const std::string& programName, const std::string& version);
// Reads the command line's words (without the program name). Help and
// version are not answered here (see readProgramArguments).
DoorCommandLine readDoorCommandLine(const std::vector<std::string>& words);
// A path whose last part is DOOR.SYS or DOOR32.SYS, letter case aside.
bool isDropFileName(const std::string& path);
