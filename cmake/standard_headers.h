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
#include <string>
#include <string_view>
#include <vector>
