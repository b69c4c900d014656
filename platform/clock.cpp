/*
 * Takes one reading of the system clock in local time and formats parts of it as fixed-width text.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

ClockReading readClock() {
  // Date, time and fraction all come from this one instant, so they cannot fall on different sides
  // of midnight.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  ClockReading c;
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  c.year = local.tm_year + 1900;
  c.month = local.tm_mon + 1;
  c.day = local.tm_mday;
  c.hour = local.tm_hour;
  c.minute = local.tm_min;
  c.second = local.tm_sec;
  // 06:30:15.5 gives 21600 + 1800 + 15.5 = 23415.5.
  c.secondsSinceMidnight = c.hour * 3600.0 + c.minute * 60.0 + c.second + now.tv_nsec / 1e9;
  return c;
}

static std::string twoByTwo(int a, int b, char separator) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d%c%02d", a % 100, separator, b % 100);
  return text;
}

std::string monthDayStamp(const ClockReading& c) { return twoByTwo(c.month, c.day, '-'); }
std::string hourMinuteStamp(const ClockReading& c) { return twoByTwo(c.hour, c.minute, ':'); }

std::string clockText(const ClockReading& c) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour % 100, c.minute % 100, c.second % 100);
  return text;
}

std::string fullDateText(const ClockReading& c) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", c.month % 100, c.day % 100, c.year % 10000);
  return text;
}
