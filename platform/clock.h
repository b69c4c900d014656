#pragma once
// The system clock as the programs see it: local date and time of day.

#include <string>

struct ClockReading {
  int year = 0;    // four digits
  int month = 0;   // 1 ... 12
  int day = 0;     // 1 ... 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  double secondsSinceMidnight = 0;  // with sub-second resolution
};

ClockReading readClock();

std::string monthDayStamp(const ClockReading& c);   // "mm-dd", the date stamp of log and news lines
std::string hourMinuteStamp(const ClockReading& c); // "hh:mm"
std::string clockText(const ClockReading& c);       // "hh:mm:ss"
std::string fullDateText(const ClockReading& c);    // "mm-dd-yyyy"
