#pragma once
// The call files of a bench's door calls, in the current folder: the
// configuration file QXJORVO.CFG, a DOOR.SYS for a remote caller without
// colours, and the game's screens.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline void writeBenchCallFiles(const std::string& callerName) {
  std::ofstream("QXJORVO.CFG", std::ios::binary) << "Quarn Street Jorvo door\r\nDOOR.SYS\r\nTest Board\r\n";
  std::vector<std::string> lines(35, "0");
  lines[0] = "COM1:";
  lines[1] = lines[4] = "38400";
  lines[5] = "Y";
  lines[9] = callerName;
  lines[18] = "60";
  lines[19] = "NG";
  std::ofstream drop("DOOR.SYS", std::ios::binary);
  for (const auto& l : lines) drop << l << "\r\n";
  for (const char* name : {"QXOPEN", "QXOPENG", "QXCLOSE", "QXCLOSEG", "QXHELP.doc"}) {
    std::filesystem::copy_file(std::string(QX_SOURCE_DIR) + "/data/" + name, name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}
