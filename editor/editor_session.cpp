#include "editor/editor_session.h"

#include "door/call_end.h"
#include "door/colours.h"
#include "door/door_platform.h"
#include "door/drop_files.h"
#include "door/local_screen.h"
#include "door/start_up.h"
#include "door/supervision.h"
#include "door/terminal.h"
#include "editor/editor_change.h"
#include "editor/editor_dialogue.h"
#include "editor/editor_lock.h"
#include "editor/editor_menu.h"
#include "game/dialogue/screen_pieces.h"
#include "market/market_switch.h"
#include "market/maintenance_notice.h"
#include "market/market_validation.h"
#include "market/price_rule.h"
#include "platform/console_screen.h"

namespace {

constexpr float kSecondsKeptFromLimit = 120;

void startLocalSession(DoorSession& s) {
  // The status line owns rows 24 and 25, as in a call.
  consoleSetScrollRegion(localScreen(s), 1, 23);
  const ClockReading now = doorClock(s);
  s.startClock = clockText(now);
  s.startSeconds = static_cast<float>(now.secondsSinceMidnight);
  s.bbsName = "the shell";
  s.fullName = padText("SYSOP", kTraderNameLength);
  s.firstName = "Sysop";
  s.connectSpeed = "LOCAL";
  s.portSpeed = "0";
  s.comPort = "0";
  s.minutesLeft = kLocalSessionMinutes;
  s.secondsAllowed = static_cast<float>(kLocalSessionMinutes) * 60 - kSecondsKeptFromLimit;
  s.displayOn = true;
  s.ansiMode = false;
  buildColourTables(s);
  s.localMode = true;
  s.sysopKeysActive = true;
}

void printBanner(DoorSession& s) {
  printLine(s, "");
  printPart(s, "The ");
  printGameName(s);
  printLine(s, "Sysop Editor " + s.versionText, kDoorWhite);
  printLine(s, "");
}

[[noreturn]] void endBeforeEditing(DoorSession& s, const std::string& why, const std::string& what) {
  printErrorLine(s, why);
  printLine(s, what);
  runFarewell(s);
}

// Every other program refuses the market until these are set within the rule.
void tellPricesOutsideRule(DoorSession& s, const Market& m) {
  for (const CompanyOutsidePriceRule& c : companiesOutsidePriceRule(m)) {
    consoleOnlyLine(s, "Company " + c.symbol + " (record " + std::to_string(c.record) + "): price " +
                           plainPriceText(c.price) + ", outside " + companyPriceRangeText() + "; set it with C P.");
  }
}

}  // namespace

void startEditorSession(DoorSession& s, const std::string& commandLine) {
  if (trimBlanks(commandLine).empty()) {
    startLocalSession(s);
  } else {
    startDoor(s, commandLine);
  }
}

void editorFarewell(DoorSession& s) {
  s.maskedInput = false;
  printLine(s, "");
  printPart(s, "Leaving The ", kDoorGreen);
  printGameName(s);
  printPart(s, "Editor, ", kDoorGreen);
  printPart(s, s.firstName + " . . . ", kDoorYellow);
  if (s.localMode && s.arguments.empty()) {
    // At the shell there is no BBS to go back to and nobody to wait for.
    printLine(s, "");
    endCall(s);
  }
  s.startSeconds = doorSeconds(s);
  returnToBbs(s);
}

std::string editorUser(const DoorSession& s) {
  return trimBlanks(s.fullName) + (s.localMode && s.arguments.empty() ? " at the console" : "");
}

bool passwordAccepted(EditorState& e) {
  DoorSession& s = e.session();
  for (int attempt = 1; attempt <= kPasswordTries; ++attempt) {
    printPart(s, "Enter the editor password");
    s.outputText = "? ";
    s.maskedInput = true;
    const bool whole = readEditorLine(e);
    s.maskedInput = false;
    // As typed, leading blanks and letter case included; trailing blanks are the field's padding.
    const std::string typed = trimmedName(s.inputLine);
    const bool right = whole && typed.size() <= static_cast<std::size_t>(kNameFieldLength) &&
                       padText(typed, kNameFieldLength) == readMarketHeader(e.market()).editorPassword;
    s.inputLine.clear();
    if (right) return true;
    printErrorLine(s, "Wrong password!");
    logEditorEvent(e, "wrong password (" + std::to_string(attempt) + " of 3), " + editorUser(s));
  }
  printLine(s, "Three wrong passwords: the editor ends.", kDoorRed);
  return false;
}

void runEditorSession(DoorSession& s) {
  s.farewell = editorFarewell;
  EditorState e(s);
  // The console as the door keeps it: the status line on rows 24 and 25, the
  // text scrolling above them; whatever was there before (the door's last
  // screen, the shell) is cleared first, as the door's own start clears it.
  if (showsLocally(s)) {
    consoleClear(localScreen(s));
    drawStatusLine(s);
  }
  s.clearsStatusLineAtEnd = true;
  printBanner(s);
  e.game.marketLock = takeEditorMarketLock();
  if (!e.game.marketLock && secondsUntilMaintenance()) {
    endBeforeEditing(s, "The stock exchange is closed for maintenance right now.",
                     "Please try again when it is done; nothing has been changed.");
  }
  if (!e.game.marketLock) {
    endBeforeEditing(s, "The stock exchange is busy with a trader, maintenance or setup right now.",
                     "Please try again when it is done; nothing has been changed.");
  }
  // Maintenance waits for the editor as for a call: the sysop is told, and may finish or leave until then.
  s.marketClosing = [] { return secondsUntilMaintenance(); };
  s.closingAdvice = "Finish the change in hand or leave the editor: it ends for maintenance then.";
  try {
    // A price an earlier release's editor set outside the rule is what this editor is there to mend.
    e.game.market = openMarket(PricesOutsideRule::passed);
  } catch (const Failure& f) {
    if (f.kind == FailureKind::damaged) {
      endBeforeEditing(s, std::string("The stock market files here are damaged: ") + f.what() + ".",
                       "The editor changes nothing in a damaged market.");
    }
    if (f.kind != FailureKind::notSetUp) throw;
    endBeforeEditing(s, std::string("The stock market is not set up here: ") + f.what() + ".",
                     "Run QXSETUP in the market folder first.");
  }
  if (e.market().switchFinished) consoleOnlyLine(s, kSwitchFinishedText);
  tellPricesOutsideRule(s, e.market());
  // Told now; the market read again for each command must not tell it again.
  e.market().switchFinished = false;
  e.today = todayDayNumber(e.market(), doorClock(s));
  if (!passwordAccepted(e)) runFarewell(s);
  logEditorEvent(e, editorUser(s) + " logged on");
  printLine(s, "");
  editorMainMenu(e);
  runFarewell(s);
}
