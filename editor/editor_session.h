#pragma once
// The editor's session: started by the door's E command with the door's
// command line (the same drop file, line and caller), or at the shell with
// no arguments as a local session of the sysop.

#include <string>

#include "door/door_session.h"
#include "editor/editor_state.h"

constexpr int kLocalSessionMinutes = 60;
constexpr int kPasswordTries = 3;

// The door's start-up for a command line; a local session of the sysop for none.
void startEditorSession(DoorSession& s, const std::string& commandLine);
// The whole editor session once started: the market lock, the market, the password, the menus.
void runEditorSession(DoorSession& s);
// "Leaving The Quarn Street Jorvo Editor, <name> . . . ", then back to the BBS (or the shell). Does not return.
void editorFarewell(DoorSession& s);

// The log-in: up to three tries at the password of the market header, echoed as "*".
bool passwordAccepted(EditorState& e);
// Who is at the editor, for the sysop log.
std::string editorUser(const DoorSession& s);
