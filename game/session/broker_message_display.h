#pragma once
// The caller's broker messages on screen (log-on and the M command).

#include <string>
#include <vector>

#include "door/door_session.h"

// The heading and the texts (or "None received!").
void printBrokerMessages(DoorSession& s, const std::vector<std::string>& texts);
// Both: the messages are marked before they are shown.
void showBrokerMessages(DoorSession& s, int trader);
