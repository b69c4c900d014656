// The standard headers nearly every source file of the libraries includes,
// compiled once as their precompiled header (the top CMakeLists.txt).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// GCC 12 loses, inside a precompiled header, the string library's own silencing
// of its -Warray-bounds and -Wstringop false alarms (mended in GCC 13), and then
// raises them in our sums of strings: there each file parses <string> itself.
#if defined(__clang__) || !defined(__GNUC__) || __GNUC__ >= 13
#include <string>
#include <string_view>
#endif
