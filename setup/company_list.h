#pragma once
// The company list QXSETUP.ini: fields separated by commas or line ends, a
// field in double quotes keeps its commas and blanks, an unquoted field loses
// its leading and trailing blanks. Fields pair up as name, starting price.

#include <string>
#include <string_view>
#include <vector>

#include "market/new_company.h"
#include "market/price_rule.h"

constexpr const char* kCompanyListFileName = "QXSETUP.ini";

struct CompanyEntry {
  std::string nameField;  // as read; stored cut to 32 characters
  float price = 0;
};

struct RefusedEntry {
  std::string nameField;
  std::string priceText;
  std::string reason;     // "starting price \"abc\" is not a number", ...
};

struct CompanyList {
  std::vector<CompanyEntry> companies;  // at most kMostCompanies, in file order
  std::vector<RefusedEntry> refused;
};

// All fields of the text in order. Blanks and line ends before a field are
// skipped, so blank lines and a comma ending a line hold no field; two commas
// in a row hold an empty one. A Ctrl-Z ends the text.
std::vector<std::string> splitFields(std::string_view text);

// Pairs the fields into companies until the text ends or kMostCompanies are
// accepted. A price that is not a plain decimal number, or lies outside
// the starting prices of market/price_rule.h, refuses its entry; so does a name left without a price.
CompanyList parseCompanyList(std::string_view text);
