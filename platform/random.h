#pragma once
// randomInt: uniform draws from 1 ... n, reseeded from the time of day before
// every draw in a way that always moves the generator on.

#include <functional>

int randomInt(int n);

// A source of draws for code that tests want to script; production passes randomInt.
using RandomDraw = std::function<int(int n)>;
