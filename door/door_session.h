#pragma once
// The game door's one state record per call.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct DoorPlatform;  // the caller's line, the sysop's console and the clock (door/door_platform.h)

struct DoorSession {
  // Caller and line (drop file).
  std::string programName = "Quarn Street Jorvo";
  std::string versionText = "VK3.1";
  std::string bbsName;
  std::string dropFilePath;
  std::string comPort = "0";       // "1", "2" or "0"
  int lineHandle = -1;             // an inherited socket (DOOR32.SYS, -S), the caller's line
  std::string connectSpeed;
  std::string portSpeed;
  std::string fullName;            // padded to 25
  std::string firstName;
  std::string lastName;
  std::int16_t minutesLeft = 0;
  float secondsAllowed = 0;
  bool localMode = true;
  bool displayOn = true;
  bool ansiMode = false;
  std::string startClock;          // hh:mm:ss
  float startSeconds = 0;
  std::int16_t statusRegisterPort = 0;
  // Both drop-file formats in one form: display "-1" on / " 0" off, graphics "Y" / "N".
  std::string displaySetting = "-1";
  std::string graphicsSetting = "N";
  int nodeNumber = 0;              // the BBS's node of the call (DOOR32.SYS, -N); 0 when not given
  bool traderIsAlias = false;      // DOOR32.SYS: the alias, not the real name, identifies the trader
  bool lineUtf8 = false;           // the caller's terminal shows UTF-8: screen texts are converted for it

  // Terminal state.
  std::string outputText;
  int pendingColour = 0;
  std::string colourPrefix;
  std::array<std::string, 10> colourTexts{};
  std::string echoColourText;
  std::string inputLine;
  std::string typeAhead;
  std::string commandWord;
  std::string currentChar;
  bool maskedInput = false;        // the line input echoes "*" for each character (passwords)
  bool lineCutAtLimit = false;     // the last line read was ended by the input's length limit, not by Enter

  // Supervision state.
  float elapsedSeconds = 0;
  float lastKeySeconds = 0;
  float idleSeconds = 0;
  float secondsLeft = 0;
  int warningLevel = 0;
  std::string pendingWarning;
  bool warningPending = false;
  bool inInput = false;
  bool chatMode = false;
  std::string lastClockMinute;

  // Game state the framework needs to know about.
  bool presentationAtExit = false;
  // The game's farewell (thanks line, presentation screen, returnToBbs); the
  // framework calls it for F8, expired time, inactivity and the error trap.
  void (*farewell)(DoorSession&) = nullptr;

  // Seconds until the market closes for maintenance, or nothing while it does
  // not: asked at every tick once set (by the program, when its call is on the
  // market). The first answer is told to the caller and cuts the time left to it.
  std::optional<double> (*marketClosing)() = nullptr;
  std::string closingAdvice;       // a line after that notice (the editor's)
  bool closingTold = false;

  // Framework bookkeeping.
  std::vector<std::string> arguments;  // the command line's words, for a program started in the door's place
  bool sysopKeysActive = false;    // F8 and F9, from the end of the start-up
  bool chatKeyActive = false;      // F10, from a remote line input until a chat begins
  int sysopKeyDepth = 0;           // a sysop key is being handled
  bool inErrorTrap = false;
  bool clearsStatusLineAtEnd = false;  // the end of the program blanks the console's status rows
  int exitStatus = 0;              // what runDoor returns once the call has ended
  bool lineAfterCarriageReturn = false;  // so CR LF from the caller is one Enter
  bool keyAfterCarriageReturn = false;

  // The caller's line, the sysop's console and the clock; a console on the
  // door's own terminal when none is set.
  std::shared_ptr<DoorPlatform> platform;
};
