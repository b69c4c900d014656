#pragma once
// The door's only output and input paths: to the caller's line and the
// sysop's console at once.

#include <string>

#include "door/door_session.h"

// Colour numbers of the door (0 default grey ... 8 black on white).
void applyColour(DoorSession& s);
void printPart(DoorSession& s);   // prints outputText in pendingColour, line stays open
void printLine(DoorSession& s);   // same, and ends the line
// Conveniences: append `text` to outputText, set pendingColour, print.
void printPart(DoorSession& s, const std::string& text, int colour = 0);
void printLine(DoorSession& s, const std::string& text, int colour = 0);
// `count` times printPart(s, text, colour), the same bytes to both screens, in one go.
void printRepeated(DoorSession& s, const std::string& text, int count, int colour = 0);
void clearScreen(DoorSession& s);
void printCentred(DoorSession& s);
void printCentred(DoorSession& s, const std::string& text, int colour = 0);
void printErrorLine(DoorSession& s);  // alert in colour 5 with a bell; drops typeAhead; an empty line
void printErrorLine(DoorSession& s, const std::string& text);
void showScreenFile(DoorSession& s, const std::string& baseName);
void continuePrompt(DoorSession& s);

// Prints outputText as the prompt and reads a line into inputLine, as typed.
void readLine(DoorSession& s);
// Yields the next upper-cased command word in commandWord: one typed ahead
// (after the prompt in outputText, with the word echoed in colour 3), or the
// first of a line read at the prompt.
void readCommandWord(DoorSession& s);
void trimInput(DoorSession& s);        // blanks and semicolons off both ends of inputLine
void upperCaseInput(DoorSession& s);   // a ... z to A ... Z in inputLine

// The framework's entry: installs the error trap, starts the door from the
// command line (config file, drop file, line), then runs `game`. Returns the
// process exit status once the call has ended in any way (0, or 1 after a
// trapped failure). `farewell`, when given, is also the farewell of a failure
// during the start-up, before the game has set its own in the session.
int runDoor(int argc, char** argv, void (*game)(DoorSession&), void (*farewell)(DoorSession&) = nullptr);
// The same on a session whose platform is already set (tests), with the command line as one text.
int runDoor(DoorSession& s, const std::string& commandLine, void (*game)(DoorSession&));
// The same with a start-up of the program's own instead of startDoor (which
// it may call): a second program on the framework that can also run without a drop file.
using DoorStart = void (*)(DoorSession&, const std::string& commandLine);
int runDoor(int argc, char** argv, DoorStart start, void (*game)(DoorSession&), void (*farewell)(DoorSession&));
int runDoor(DoorSession& s, const std::string& commandLine, DoorStart start, void (*game)(DoorSession&));

// The last step of every orderly end (pause, "POOF", "Returning to", close the line). Does not return.
[[noreturn]] void returnToBbs(DoorSession& s);
