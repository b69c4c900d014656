#pragma once
// Maintenance's notice to the calls in progress. While QXMAINT waits for them
// to end (and while it runs) it holds QXEVENT.lck locked, and the file says
// when it closes the market; a call looks at it at each of its prompts. The
// file stays when maintenance ends: without the lock it says nothing, so a
// killed run leaves no notice behind.

#include <optional>
#include <string>

constexpr const char* kMaintenanceNoticeFileName = "QXEVENT.lck";

// Held while the object lives (or until the program ends); moves, never copies.
struct MaintenanceNotice {
  int fd = -1;
  MaintenanceNotice() = default;
  explicit MaintenanceNotice(int lockedFd) : fd(lockedFd) {}
  MaintenanceNotice(MaintenanceNotice&& other) noexcept : fd(other.fd) { other.fd = -1; }
  MaintenanceNotice& operator=(MaintenanceNotice&& other) noexcept;
  MaintenanceNotice(const MaintenanceNotice&) = delete;
  MaintenanceNotice& operator=(const MaintenanceNotice&) = delete;
  ~MaintenanceNotice();
};

// Tells the calls that the market closes for maintenance `closesInSeconds`
// from now. Nothing when another maintenance already gives the notice. Throws
// Failure when the file can be neither made nor written.
std::optional<MaintenanceNotice> announceMaintenance(double closesInSeconds, const std::string& folder = ".");

// Seconds until maintenance closes the market (0 once it is closing), or
// nothing when no maintenance waits or runs. Cheap enough for every prompt;
// never throws (a notice that cannot be read is no notice).
std::optional<double> secondsUntilMaintenance(const std::string& folder = ".");
