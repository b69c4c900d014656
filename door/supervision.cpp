// The supervision tick, the time limit, the carrier and the closing of the line.

#include "door/supervision.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "door/call_end.h"
#include "door/colours.h"
#include "door/door_platform.h"
#include "door/local_screen.h"
#include "door/terminal.h"

namespace {

constexpr char kBell = 7;
constexpr int kWarningColour = 4;
constexpr int kExpiredLevel = 5;
constexpr double kSecondsPerMinute = 60;
// Short enough that a caller sitting at a prompt hears of maintenance within a second.
constexpr double kLongestWaitSeconds = 1;
constexpr double kModemLinePollSeconds = 0.2;
constexpr double kPastDeadlineSeconds = 0.01;  // so the tick finds the deadline passed

struct TimeWarning {
  float belowSeconds;
  int level;
  const char* text;
};

// The first rule that applies sets the warning; each is given at most once.
constexpr std::array<TimeWarning, 4> kTimeWarnings = {{
    {1, kExpiredLevel, "Sorry but your time has expired!"},
    {61, 4, "CAUTION! [1] minute remaining before time expires..."},
    {121, 3, "CAUTION! [2] minutes remaining before time expires..."},
    {181, 2, "CAUTION! [3] minutes remaining before time expires..."},
}};

// The notice of the market's closing, in the words of the time warnings.
std::string closingNotice(double seconds) {
  const long minutes = std::lround(seconds / kSecondsPerMinute);
  return "NOTICE! The market closes for maintenance in [" + std::to_string(minutes) +
         (minutes == 1 ? "] minute..." : "] minutes...");
}

}  // namespace

void checkMarketClosing(DoorSession& s) {
  if (s.closingTold || s.marketClosing == nullptr) return;
  const std::optional<double> left = s.marketClosing();
  if (!left) return;
  s.closingTold = true;
  const float seconds = static_cast<float>(std::max(*left, 0.0));
  // Never more time than the call already had; the warnings and the farewell then come as for any time limit.
  if (seconds < s.secondsAllowed - s.elapsedSeconds) s.secondsAllowed = s.elapsedSeconds + seconds;
  s.pendingWarning = closingNotice(seconds);
  s.warningPending = true;
  showPendingWarning(s);
  if (!s.closingAdvice.empty()) {
    printLine(s, s.closingAdvice, kWarningColour);
    printLine(s, "");
  }
}

void supervisionTick(DoorSession& s) {
  refreshClock(s, ClockRefresh::onTick);
  float now = doorSeconds(s);
  s.elapsedSeconds = secondsSince(now, s.startSeconds);
  s.idleSeconds = secondsSince(now, s.lastKeySeconds);
  if (s.idleSeconds > kIdleSecondsAllowed) {
    printLine(s, "");
    printLine(s, "");
    s.colourPrefix += kBell;
    printLine(s, "Keyboard timeout after three [3] minutes . . .", kWarningColour);
    printLine(s, "");
    runFarewell(s);
  }
  checkMarketClosing(s);
  checkTimeLimit(s);
  if (!s.warningPending) return;
  bool expired = s.warningLevel == kExpiredLevel;
  showPendingWarning(s);
  if (expired) runFarewell(s);
}

double secondsToNextTick(DoorSession& s) {
  // A clock set back or forward, a carrier line that only polling sees, or
  // maintenance's notice, are never waited out for long.
  DoorPlatform& p = platformOf(s);
  double next = p.lineOpen && p.line.hasModemLines ? kModemLinePollSeconds : kLongestWaitSeconds;
  auto sooner = [&next](double seconds) { next = std::min(next, std::max(seconds, 0.0) + kPastDeadlineSeconds); };
  if (showsLocally(s)) sooner(kSecondsPerMinute - std::fmod(static_cast<double>(doorSeconds(s)), kSecondsPerMinute));
  sooner(kIdleSecondsAllowed - s.idleSeconds);
  for (const TimeWarning& w : kTimeWarnings) {
    if (s.warningLevel < w.level) sooner(s.secondsLeft - w.belowSeconds);
  }
  return next;
}

void checkTimeLimit(DoorSession& s) {
  s.secondsLeft = s.secondsAllowed - s.elapsedSeconds;
  for (const TimeWarning& w : kTimeWarnings) {
    if (s.secondsLeft < w.belowSeconds && s.warningLevel < w.level) {
      s.pendingWarning = w.text;
      s.warningPending = true;
      s.warningLevel = w.level;
      return;
    }
  }
}

void showPendingWarning(DoorSession& s) {
  if (!s.warningPending) return;
  printLine(s);
  s.pendingColour = kWarningColour;
  s.colourPrefix += kBell;
  s.outputText = s.pendingWarning;
  printLine(s);
  s.pendingWarning.clear();
  s.warningPending = false;
  printLine(s, "");
}

void testCarrier(DoorSession& s) {
  if (s.localMode || carrierPresent(s)) return;
  closeLine(s);
  endCall(s);
}

void closeLine(DoorSession& s) {
  flushDoorOutput(s);
  DoorPlatform& p = platformOf(s);
  bool carrierLost = p.lineOpen && !lineCarrierPresent(p.line);
  if (p.lineOpen) closeSerialLine(p.line);
  p.lineOpen = false;
  if (!s.localMode && carrierLost) {
    ConsoleScreen& c = localScreen(s);
    LocalColour red = localColour(kWarningColour);
    consoleSetColour(c, red.foreground, red.background);
    consoleOnlyLine(s, "");
    consoleOnlyLine(s, "Carrier Lost...... Returning to " + s.bbsName);
  }
  applyColour(s);
  consoleFlush(localScreen(s));
}
