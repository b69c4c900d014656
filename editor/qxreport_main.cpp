// QXREPORT, the sysop editor: from the door's E command with the door's own
// command line, or at the shell in a market folder with none.

#include <cstdio>
#include <string>

#include "door/door_session.h"
#include "door/terminal.h"
#include "editor/editor_session.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf(
        "Usage: QXREPORT [configuration file [/NETWORK]]\n"
        "The sysop editor of Quarn Street Jorvo: traders, companies, the market and its logs.\n"
        "With no arguments it is a local session at this console in the market folder;\n"
        "the door's E command starts it with the door's own command line, so it talks\n"
        "to the same caller on the same line. It asks for the editor password first.\n");
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("QXREPORT (Quarn Street Jorvo sysop editor) %s\n", DoorSession{}.versionText.c_str());
    return 0;
  }
  return runDoor(argc, argv, startEditorSession, runEditorSession, editorFarewell);
}
