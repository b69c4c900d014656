#pragma once
// randomInt: uniform draws from 1 ... n, reseeded from the time of day before
// every draw in a way that always moves the generator on.

#include <cstdint>
#include <functional>

int randomInt(int n);  // n below 1 yields 1

// randomInt with the time of day (nanoseconds since midnight) given instead of
// read, so tests can hold the clock still.
int randomIntAt(int n, std::uint64_t timeOfDayNanos);

// A source of draws for code that tests want to script; production passes randomInt.
using RandomDraw = std::function<int(int n)>;
