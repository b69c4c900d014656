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
  return answer ? chosen : 0;
}

std::string named(EditorState& e, int c) {
  const CompanyRecord co = readCompany(e.market(), c);
  return co.symbol() + " " + trimmedName(co.displayName());
}

void listAll(EditorState& e) {
  DoorSession& s = e.session();
  printLine(s, " Rec  Sym  Name                                Price     60-Day Hi    60-Day Lo      Shares", kDoorRed);
  EditorPager pager{e};
  const int count = readMarketHeader(e.market()).companyCount;
  for (int c = 3; c <= count + 2; ++c) {
    const CompanyRecord co = readCompany(e.market(), c);
    printLine(s, rightAligned(std::to_string(c), 4) + "  " + co.symbol() + "  " + co.displayName() +
                     formatFixed3(co.price, 12) + formatFixed3(co.high60, 13) + formatFixed3(co.low60, 13) +
                     formatWhole(co.sharesOutstanding, 12));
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
  const std::string before = named(e, c);
  if (!confirmed(e, "Rename " + before + " to " + *name)) return;
  applyEditorChange(e, before + " renamed " + *name, [&](MarketFiles& m) {
    renameCompany(m, c, *name);
    return std::string();
  });
}

void changeSymbolOf(EditorState& e) {
  const int c = askCompany(e);
  if (c == 0) return;
  const auto symbol = askText(e, "New symbol for " + named(e, c), "three letters or digits",
                              [&](const std::string& t) { return symbolCheck(e, upperCased(t), c); });
  if (!symbol) return;
  const std::string wanted = upperCased(*symbol);
  const std::string before = named(e, c);
  if (!confirmed(e, "Give " + before + " the symbol " + wanted)) return;
  applyEditorChange(e, before + " now has the symbol " + wanted, [&](MarketFiles& m) {
    const std::string taken = symbolProblem(m, wanted, c);
    if (taken.empty()) changeSymbol(m, c, wanted);
    return taken;
  });
}

void changePriceOf(EditorState& e) {
  const int c = askCompany(e);
  if (c == 0) return;
  const float old = readCompany(e.market(), c).price;
  printLine(e.session(), named(e, c) + " is at " + formatFixed3(old, 0) + ".");
  const auto price = askNumber(e, "New price", "dollars in eighths", [](double v) { return priceProblem(v); });
  if (!price) return;
  const float value = static_cast<float>(*price);
  const std::string what = named(e, c) + " price from " + formatFixed3(old, 0) + " to " + formatFixed3(value, 0);
  if (!confirmed(e, "Change the " + what)) return;
  applyEditorChange(e, what, [&](MarketFiles& m) {
    changePrice(m, c, value);
    return std::string();
  });
}

void listNew(EditorState& e) {
  DoorSession& s = e.session();
  if (readMarketHeader(e.market()).companyCount >= kMostCompanies) {
    printErrorLine(s, "The company file is full: 500 companies are listed.");
    return;
  }
  const auto symbol = askText(e, "Symbol of the new company", "three letters or digits",
                              [&](const std::string& t) { return symbolCheck(e, upperCased(t), 0); });
  if (!symbol) return;
  const auto name = askText(e, "Name of the new company", "at most 28 characters", companyNameProblem);
  if (!name) return;
  const auto start =
      askNumber(e, "Price 60 days ago", "dollars in eighths", [](double v) { return startingPriceProblem(v); });
  if (!start) return;
  const CompanyRecord co = newCompany(e.market(), upperCased(*symbol), *name, static_cast<float>(*start), randomInt);
  printLine(s, "60 days walked from " + formatFixed3(static_cast<float>(*start), 0) + ": today " +
                   formatFixed3(co.price, 0) + ", high " + formatFixed3(co.high60, 0) + ", low " +
                   formatFixed3(co.low60, 0) + ".");
  const std::string what = co.symbol() + " " + trimmedName(co.displayName());
  if (!confirmed(e, "List " + what + " at " + formatFixed3(co.price, 0))) return;
  applyEditorChange(e, what + " listed at " + formatFixed3(co.price, 0), [&](MarketFiles& m) {
    if (readMarketHeader(m).companyCount >= kMostCompanies) return std::string("The company file is full.");
    const std::string taken = symbolProblem(m, co.symbol(), 0);
    if (taken.empty()) listCompany(m, co);
    return taken;
  });
}

void delist(EditorState& e) {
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
  const std::string what = named(e, c);
  printLine(s, "The companies after it move up one place in the list.");
  if (!confirmed(e, "Delist " + what)) return;
  // A caller in the middle of a trade holds a company's record number, which the delisting moves.
  applyEditorChangeAlone(e, what + " delisted", [&](MarketFiles& m) {
    if (!holdersOf(m, c).empty()) return std::string("Someone holds it now.");
    delistCompany(m, c);
    return std::string();
  });
}

}  // namespace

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
