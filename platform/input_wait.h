#pragma once
// Waiting without spinning.

#include <initializer_list>

// Blocks until one of `fds` (those >= 0) has input or a hang-up, or `seconds` pass.
void waitForReadable(std::initializer_list<int> fds, double seconds);
void sleepSeconds(double seconds);
