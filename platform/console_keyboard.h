#pragma once
// The sysop's keyboard: the console's input read raw and without waiting,
// decoded into keys.

#include <optional>

#include "platform/key_decoder.h"

struct ConsoleKeyboard {
  int fd = -1;        // -1: no keyboard
  bool gone = false;  // end of file or a hang-up: nothing more will come
  KeyDecoder decoder;
};

// Seconds of a clock that only moves forwards (for the Esc timeout).
double monotonicSeconds();

// The next key typed, taking in whatever bytes are there; never waits.
std::optional<Key> readConsoleKey(ConsoleKeyboard& k);
// True while the keyboard can still deliver keys.
bool keyboardActive(const ConsoleKeyboard& k);
