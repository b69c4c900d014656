/*
 * Runs the dialogues of the companies menu, from choosing a company to having the change written.
 * A changing dialogue asks for its values, checks each answer, asks for confirmation and only then
 * hands a function to applyEditorChange, which runs it in one transaction with its log line. Time
 * passes between question and write, so conditions other programs can alter, such as a free symbol
 * or room in the file, are tested again inside that function; a text returned there refuses the
 * change. Enter at a question leaves the dialogue with nothing written.
 */
#include "editor/company_menu.h"

#include "door/colours.h"
#include "door/drop_files.h"
#include "door/number_text.h"
#include "door/terminal.h"
#include "editor/company_edits.h"
#include "editor/editor_change.h"
#include "editor/editor_dialogue.h"
#include "game/dialogue/quote_block.h"
#include "game/dialogue/screen_pieces.h"
#include "game/info/history.h"

namespace {

std::string symbolCheck(EditorState& e, const std::string& symbol, int except) {
  return symbolProblem(e.market(), symbol, except);
}

// A listed company by its symbol; 0 for none (Enter).
int askCompany(EditorState& e) {
  int chosen = 0;
  const auto answer = askText(e, "Which company", "symbol", [&](const std::string& text) {
    chosen = findCompany(e.market(), upperCased(text));
    return chosen != 0 ? std::string() : "No company has the symbol " + upperCased(text) + ".";
  });
  // The check stores each lookup in chosen, and an answer is accepted only when that lookup found
  // a record, so an answer comes with a listed company.
  return answer ? chosen : 0;
}

// The first listed company whose name is `name`, letter case and outer blanks aside; 0 for none.
int companyNamed(const Market& m, const std::string& name) {
  const std::string wanted = upperCased(trimBlanks(name));
  const int count = readMarketHeader(m).companyCount;
  for (int c = 3; c <= count + 2; ++c) {
    if (upperCased(trimBlanks(readCompany(m, c).displayName())) == wanted) return c;
  }
  return 0;
}

std::string named(EditorState& e, int c) {
  const CompanyRecord co = readCompany(e.market(), c);
  return co.symbol() + " " + trimmedName(co.displayName());
}

// One row of the list in 79 columns: record, symbol, the name's 28 characters, then 10 for each number.
constexpr int kNumberColumn = 10;

void listAll(EditorState& e) {
  DoorSession& s = e.session();
  // The 24 blanks widen "Name" to the 28 columns of a name: 4 + 2 + 3 + 2 + 28 + 4 * 10 = 79.
  printLine(s, " Rec  Sym  Name" + std::string(24, ' ') + rightAligned("Price", kNumberColumn) +
                   rightAligned("60-Day Hi", kNumberColumn) + rightAligned("60-Day Lo", kNumberColumn) +
                   rightAligned("Shares", kNumberColumn),
            kDoorRed);
  EditorPager pager{e};
  const int count = readMarketHeader(e.market()).companyCount;
  for (int c = 3; c <= count + 2; ++c) {
    const CompanyRecord co = readCompany(e.market(), c);
    printLine(s, rightAligned(std::to_string(c), 4) + "  " + co.symbol() + "  " + withoutControls(co.displayName()) +
                     rightAligned(storedText(co.price, 3), kNumberColumn) +
                     rightAligned(storedText(co.high60, 3), kNumberColumn) +
                     rightAligned(storedText(co.low60, 3), kNumberColumn) +
                     rightAligned(storedText(co.sharesOutstanding, 0), kNumberColumn));
    // Stopping at the pager also skips the closing count.
    if (!pager.lineShown()) return;
  }
  printLine(s, std::to_string(count) + " of at most " + std::to_string(kMostCompanies) + " companies listed.",
            kDoorGreen);
}

void showOne(EditorState& e) {
  const int c = askCompany(e);
  if (c == 0) return;
  const CompanyRecord co = readCompany(e.market(), c);
  printLine(e.session(),
            "Company record " + std::to_string(c) + ", trend " + std::to_string(co.trend) + ", days since news " +
                std::to_string(co.daysSinceNews),
            kDoorRed);
  showQuote(e.game, co);
  showHistoryTable(e.game, co.history, "Last", 6);
}

void changeName(EditorState& e) {
  const int c = askCompany(e);
  if (c == 0) return;
  const auto name = askText(e, "New name for " + named(e, c), "at most 28 characters", companyNameProblem);
  if (!name) return;
  // Taken before the change, since the log line needs the old name.
  const std::string before = named(e, c);
  // The old name is in the question just answered; the confirmation has room for the new one.
  if (!confirmed(e, "Rename " + readCompany(e.market(), c).symbol() + " to " + *name)) return;
  applyEditorChange(e, before + " renamed to " + *name, [&](Market& m) {
    renameCompany(m, c, *name);
    return std::string();
  });
}

void changeSymbolOf(EditorState& e) {
  const int c = askCompany(e);
  if (c == 0) return;
  // Passing c as the exception means a company's own present symbol is not reported as taken.
  const auto symbol = askText(e, "New symbol for " + named(e, c), "three letters or digits",
                              [&](const std::string& t) { return symbolCheck(e, upperCased(t), c); });
  if (!symbol) return;
  const std::string wanted = upperCased(*symbol);
  const std::string before = named(e, c);
  if (!confirmed(e, "Give " + before + " the symbol " + wanted)) return;
  applyEditorChange(e, "symbol of " + before + " to " + wanted, [&](Market& m) {
    // Asked again on the files as they are at the write: another program may have taken the symbol
    // since the question was answered.
    const std::string taken = symbolProblem(m, wanted, c);
    if (taken.empty()) changeSymbol(m, c, wanted);
    return taken;
  });
}

void changePriceOf(EditorState& e) {
  const int c = askCompany(e);
  if (c == 0) return;
  const float old = readCompany(e.market(), c).price;
  printLine(e.session(), named(e, c) + " is at " + storedText(old, 3) + ".");
  const auto price = askNumber(e, "New price", "dollars in eighths", [](double v) { return priceProblem(v); });
  if (!price) return;
  // The cast loses nothing, because priceProblem has refused every number a float cannot hold
  // exactly.
  const float value = static_cast<float>(*price);
  const std::string symbol = readCompany(e.market(), c).symbol();
  if (!confirmed(e, "Set the price of " + named(e, c) + " to " + storedText(value, 3))) return;
  // Filled in by the change itself: applyEditorChange takes it by reference and looks at it only
  // after the change has run. The old price is thus the one really replaced, even if it moved
  // after being shown above, and it must be read before changePrice overwrites it.
  std::string logText;
  applyEditorChange(e, logText, [&](Market& m) {
    logText = "price of " + symbol + " from " + storedText(readCompany(m, c).price, 3) + " to " + storedText(value, 3);
    changePrice(m, c, value);
    return std::string();
  });
}

void listNew(EditorState& e) {
  DoorSession& s = e.session();
  // Refuses before any question is asked; the same test inside the change is the one that guards
  // the write.
  if (readMarketHeader(e.market()).companyCount >= kMostCompanies) {
    printErrorLine(s, "The company file is full: 500 companies are listed.");
    return;
  }
  const auto symbol = askText(e, "Symbol of the new company", "three letters or digits",
                              [&](const std::string& t) { return symbolCheck(e, upperCased(t), 0); });
  if (!symbol) return;
  const auto name = askText(e, "Name of the new company", "at most 28 characters", companyNameProblem);
  if (!name) return;
  // Unlike a symbol, a name may occur twice, but only after the user has confirmed it.
  if (const int same = companyNamed(e.market(), *name); same != 0) {
    printLine(s, named(e, same) + " has that name already.");
    if (!confirmed(e, "List a second company of the same name")) return;
  }
  const auto start =
      askNumber(e, "Price 60 days ago", "dollars in eighths", [](double v) { return startingPriceProblem(v); });
  if (!start) return;
  // The walk is random, so it is drawn once, before the confirmation: the record whose figures are
  // shown is the very one that gets listed. Nothing is in the files yet, and declining simply
  // drops it.
  const CompanyRecord co = companyToList(e.market(), upperCased(*symbol), *name, static_cast<float>(*start), randomInt);
  printLine(s, "60 days walked from " + storedText(static_cast<float>(*start), 3) + ": today " +
                   storedText(co.price, 3) + ", high " + storedText(co.high60, 3) + ", low " +
                   storedText(co.low60, 3) + ".");
  const std::string what = co.symbol() + " " + trimmedName(co.displayName());
  if (!confirmed(e, "List " + what + " at " + storedText(co.price, 3))) return;
  applyEditorChange(e, what + " listed at " + storedText(co.price, 3), [&](Market& m) {
    // Keeps the count within kMostCompanies even if another company was listed while the questions
    // were being answered.
    if (readMarketHeader(m).companyCount >= kMostCompanies) return std::string("The company file is full.");
    const std::string taken = symbolProblem(m, co.symbol(), 0);
    if (taken.empty()) listCompany(m, co);
    return taken;
  });
}

void delist(EditorState& e) {
  // Only an early look, to spare the user the questions: the market is not held afterwards, so a
  // caller may still come on and applyEditorChangeAlone has to test again.
  if (!marketFreeForChange(e)) return;
  const int c = askCompany(e);
  if (c == 0) return;
  DoorSession& s = e.session();
  const std::vector<std::string> holders = holdersOf(e.market(), c);
  if (!holders.empty()) {
    printErrorLine(s, named(e, c) + " cannot be delisted while it is held by:");
    EditorPager pager{e};
    for (const std::string& h : holders) {
      printLine(s, "   " + h);
      if (!pager.lineShown()) return;
    }
    return;
  }
  // Composed beforehand, because after the delisting record c is the next company or lies past the
  // end of the list.
  const std::string what = named(e, c);
  printLine(s, "The companies after it move up one place in the list.");
  if (!confirmed(e, "Delist " + what)) return;
  // A caller in the middle of a trade holds a company's record number, which the delisting moves.
  applyEditorChangeAlone(e, what + " delisted", [&](Market& m) {
    // Someone may have bought in since the first look, and delistCompany does not check for
    // holders itself.
    if (!holdersOf(m, c).empty()) return std::string("Someone holds it now.");
    delistCompany(m, c);
    return std::string();
  });
}

}  // namespace

// Ties each menu letter to its dialogue. The letters must differ, so with S used for showing a
// company, changing a symbol answers to Y; a new entry needs a free letter and a function taking
// the EditorState.
void companyMenu(EditorState& e) {
  runMenu(e, "Companies:", "Companies",
          {{'L', "[L]ist all companies", listAll},
           {'S', "[S]how a company with its 60-day history", showOne},
           {'N', "change a company's [N]ame", changeName},
           {'Y', "change a company's s[Y]mbol", changeSymbolOf},
           {'P', "change a company's [P]rice", changePriceOf},
           {'A', "[A]dd: list a new company", listNew},
           {'D', "[D]elist a company", delist}});
}
