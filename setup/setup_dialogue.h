#pragma once
// What the sysop sees and answers before the market is built.

#include <optional>
#include <string>

constexpr const char* kDefaultPasswordSetting = "QXSETUP_DEFAULT_PASSWORD";
constexpr const char* kFactoryDefaultPassword = "HOLDFAST";
constexpr std::size_t kMaxPasswordLength = 20;
constexpr const char* kSetupVersion = "3.1";

// The setting QXSETUP_DEFAULT_PASSWORD when it holds 1 ... 20 printable
// characters, otherwise "HOLDFAST".
std::string defaultEditorPassword();

void showOpeningScreen();
// The single-key question: true for Y or y; false for N, n, Enter or a console that has gone.
bool askToContinue();
// The second banner and the password loop; the default when Enter alone is
// typed. Nothing when the console has gone.
std::optional<std::string> askEditorPassword(const std::string& defaultPassword);
