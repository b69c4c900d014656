#include "platform/random.h"

#include <cstdint>
#include <ctime>

namespace {

constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t kNanosPerSecond = 1000000000ULL;
constexpr std::uint64_t kSecondsPerDay = 86400ULL;

std::uint64_t generatorState = 0;

// A bijective 64-bit finaliser: nearby inputs give unrelated outputs.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t timeOfDayNanos() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::uint64_t>(now.tv_sec) % kSecondsPerDay) * kNanosPerSecond +
         static_cast<std::uint64_t>(now.tv_nsec);
}

// The reseed mixes the clock into the state instead of replacing it, and the
// state always advances, so a clock that has not ticked since the last draw
// still yields a fresh value.
std::uint64_t nextBits(std::uint64_t timeOfDay) {
  generatorState = mix(generatorState ^ timeOfDay) + kGolden;
  return mix(generatorState);
}

}  // namespace

int randomIntAt(int n, std::uint64_t timeOfDay) {
  if (n <= 1) return 1;
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  // Reject the top partial block so every value is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t bits = nextBits(timeOfDay);
  while (bits >= limit) bits = nextBits(timeOfDay);
  return static_cast<int>(bits % range) + 1;
}

int randomInt(int n) { return randomIntAt(n, timeOfDayNanos()); }
