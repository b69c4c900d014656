// The sysop's chat with the caller: both sides' keys are echoed to both
// sides until the sysop presses Esc.

#include "door/colours.h"
#include "door/door_platform.h"
#include "door/key_wait.h"
#include "door/line_input.h"
#include "door/supervision.h"
#include "door/sysop_keys.h"
#include "door/terminal.h"

namespace {

constexpr char kBell = 7;
constexpr unsigned char kEsc = 27;
constexpr int kChatColour = 7;

void chatUntilEsc(DoorSession& s) {
  for (;;) {
    CallKey key = waitForKey(s, KeyOrder::callerFirst);
    if (key.source == KeySource::local && key.byte == kEsc) return;
    s.currentChar = std::string(1, static_cast<char>(key.byte));
    pollLine(s);
  }
}

}  // namespace

void startChat(DoorSession& s) {
  s.lastKeySeconds = doorSeconds(s);
  s.chatKeyActive = false;
  s.colourPrefix += kBell;
  printLine(s, "\r\nSysop CHAT active at " + hourMinuteStamp(doorClock(s)), kChatColour);
  printLine(s, "");
  s.chatMode = true;
  s.pendingColour = kEchoColour;  // waits for the next print, as the chat echo has its own colour
  chatUntilEsc(s);
  printLine(s, "\r\nSysop CHAT ended at " + hourMinuteStamp(doorClock(s)), kChatColour);
  printLine(s, "");
  printLine(s, "The DOOR program has been resumed . . .");
  printLine(s, "");
  s.chatMode = false;
  s.inputLine.clear();
  s.currentChar.clear();
}
