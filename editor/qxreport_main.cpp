// QXREPORT, the sysop editor: from the door's E command with the door's own
// command line, or at the shell in a market folder with none.

#include <string>
#include <vector>

#include "door/door_session.h"
#include "door/terminal.h"
#include "editor/editor_session.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
  const DoorSession defaults;
  ProgramInfo info;
  info.name = "QXREPORT";
  info.version = "(Quarn Street Jorvo sysop editor) " + defaults.versionText;
  info.operands = "[CONFIGFILE [/NETWORK]]";
  // The door passes on its whole command line, however many words it has.
  info.maxOperands = static_cast<std::size_t>(argc);
  info.helpLines = {
      "The sysop editor of Quarn Street Jorvo: traders, companies, market and logs.",
      "With no arguments it is a local session at this console in the market folder;",
      "the door's E command starts it with the door's own command line, so it talks",
      "to the same caller on the same line. It asks for the editor password first."};
  // Help, version and a refused option are answered before anything is read or locked.
  const ProgramArguments arguments = readProgramArguments(info, std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.action != ArgumentsAction::run) return arguments.exitStatus;
  return runDoor(argc, argv, startEditorSession, runEditorSession, editorFarewell);
}
