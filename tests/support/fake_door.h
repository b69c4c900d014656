#pragma once
// A door session for unit tests: the caller's line is a socket pair, the
// sysop's keyboard a pipe, the console a captured byte string, and the clock
// a number the test sets; every wait for input moves the clock on.

#include <functional>
#include <string>

#include "door/door_platform.h"
#include "door/door_session.h"

struct FakeDoorOptions {
  bool remote = true;
  bool ansi = false;
  bool displayOn = true;
  double clockSeconds = 10 * 3600;  // 10:00:00 on 21 December 1993
  double waitStep = 1;              // seconds each wait for input takes
};

struct FakeDoor {
  DoorSession s;
  double clockSeconds = 0;
  double waitStep = 1;
  double keySeconds = 0;  // the clock of the caller's escape sequences: moves by what each wait asks for
  int waits = 0;
  std::string console;  // everything written to the console
  int callerFd = -1;    // the caller's end of the line
  int keyboardFd = -1;  // where the sysop's keys are typed
  std::function<void()> onWait;  // runs at every wait, after the clock has moved

  explicit FakeDoor(FakeDoorOptions options = {});
  ~FakeDoor();
  FakeDoor(const FakeDoor&) = delete;
  FakeDoor& operator=(const FakeDoor&) = delete;

  void typeOnLine(const std::string& bytes);
  void typeOnKeyboard(const std::string& bytes);
  std::string takeLine();      // what the caller received since the last take
  std::string takeConsole();   // what the console received since the last take
  void hangUp();               // the caller's side closes
};

// Runs `step`; the exit status when it ended the call, -1 when it returned.
int runToEnd(const std::function<void()>& step);
