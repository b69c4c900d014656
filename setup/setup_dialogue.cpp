/*
 * Runs the two questions of the setup dialogue at the console: a single-key yes or no, then the
 * editor password with a default. Both screens draw the same title line, and nothing is kept
 * between calls, so the caller fetches the default first and passes it in. A console that has gone
 * comes back as a refusal from the first question and as no value from the second.
 */
#include "setup/setup_dialogue.h"

#include <cstdlib>

#include "platform/local_console.h"

namespace {

constexpr const char* kVersion = kSetupVersion;
// Well above kMaxPasswordLength, so that a password of 21 characters can reach the length check
// and be refused with a message.
constexpr std::size_t kMaxTypedLength = 254;

void printTitle() {
  consolePrint("The ", kGrey);
  consolePrint("Quarn Street ", kLightCyan);
  consolePrint("Jorvo ", kLightBlue);
  consolePrintLine("Stock Market Simulation", kGrey);
}

// Bytes from 128 up fail whether char is signed (they are below 32) or unsigned (they are above
// 126). An empty text passes, so the caller tests for that itself.
bool isPrintable(const std::string& text) {
  for (char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

}  // namespace

std::string defaultEditorPassword() {
  const char* setting = std::getenv(kDefaultPasswordSetting);
  if (setting == nullptr) return kFactoryDefaultPassword;
  const std::string value = setting;
  if (value.empty() || value.size() > kMaxPasswordLength || !isPrintable(value)) return kFactoryDefaultPassword;
  return value;
}

void showOpeningScreen() {
  consoleClearScreen();
  consolePrintLine();
  printTitle();
  consolePrint("Quarn Street Jorvo Setup Utility v", kGrey);
  consolePrintLine(kVersion, kLightRed);
  consolePrintLine("", kGrey);
  consolePrintLine("This program will initialize the Quarn Street Stock Market and");
  consolePrintLine("create the data files necessary for it to run. Any pre-existing");
  consolePrintLine("data files will be destroyed in the process. This program requires");
  consolePrintLine("the presence of a QXSETUP.ini company information data file.");
  consolePrintLine();
}

bool askToContinue() {
  consolePrint("Do you wish to continue [", kGrey);
  consolePrint("y", kYellow);
  consolePrint("/", kGrey);
  consolePrint("N", kYellow);
  consolePrint("]?", kGrey);
  for (;;) {
    const int key = pollConsoleKey(-1);
    if (key == 'Y' || key == 'y') return true;
    // Enter may arrive as either line-end character and means the capital N of the prompt. Other
    // keys are ignored and the question is not printed again.
    if (key == 'N' || key == 'n' || key == '\r' || key == '\n' || key == kConsoleClosed) return false;
  }
}

std::optional<std::string> askEditorPassword(const std::string& defaultPassword) {
  consoleClearScreen();
  printTitle();
  consolePrint("Quarn Jorvo Street Setup Utility v", kGrey);
  consolePrintLine(kVersion, kLightRed);
  consolePrintLine();
  for (;;) {
    consolePrint("Enter the editor password you wish to use [", kGrey);
    consolePrint(defaultPassword, kCyan);
    consolePrint("]?", kGrey);
    consolePrint(" ");
    setConsoleColour(kLightCyan);
    // The new password is not shown as it is typed.
    const std::optional<std::string> typed = readConsoleLine(kMaxTypedLength, '*');
    // This must come before typed is dereferenced: no value means the console has gone, while an
    // empty string means Enter alone.
    if (!typed) return std::nullopt;
    consolePrintLine();
    setConsoleColour(kGrey);
    if (typed->size() <= kMaxPasswordLength) return typed->empty() ? defaultPassword : *typed;
    consolePrintLine("Passwords can't be more than 20 characters!", kRed);
    consolePrintLine();
    consoleBell();
    setConsoleColour(kGrey);
  }
}
