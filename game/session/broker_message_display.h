#pragma once
// The caller's broker messages on screen (log-on and the M command).

#include "door/door_session.h"

// Lists every message of trader record `trader` in record order and marks each one shown.
void showBrokerMessages(DoorSession& s, int trader);
