// The sysop's chat with the caller: both sides' keys are echoed to both
// sides until the sysop presses Esc.

#include "door/door_platform.h"
#include "door/line_input.h"
#include "door/supervision.h"
#include "door/sysop_keys.h"
#include "door/terminal.h"

namespace {

constexpr char kBell = 7;
constexpr unsigned char kEsc = 27;
constexpr int kChatColour = 7;
constexpr double kPollSeconds = 0.1;

void chatUntilEsc(DoorSession& s) {
  for (;;) {
    while (!callerCharacterWaiting(s)) {
      testCarrier(s);
      supervisionTick(s);
      std::optional<unsigned char> key = nextLocalKey(s);
      if (!key) {
        waitForInput(s, kPollSeconds);
        continue;
      }
      if (*key == kEsc) return;
      s.currentChar = std::string(1, static_cast<char>(*key));
      handleChar(s);
    }
    s.currentChar.clear();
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
  s.pendingColour = 3;  // waits for the next print, as the chat echo has its own colour
  chatUntilEsc(s);
  printLine(s, "\r\nSysop CHAT ended at " + hourMinuteStamp(doorClock(s)), kChatColour);
  printLine(s, "");
  printLine(s, "The DOOR program has been resumed . . .");
  printLine(s, "");
  s.chatMode = false;
  s.inputLine.clear();
  s.currentChar.clear();
}
