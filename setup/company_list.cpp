#include "setup/company_list.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z, written by old editors at the end of a text file

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number: optional sign, digits with an optional point, an optional exponent.
bool isDecimalNumber(const std::string& t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == t.size();
}

float decimalValue(std::string t) {
  for (char& c : t) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return std::strtof(t.c_str(), nullptr);
}

}  // namespace

std::vector<std::string> splitFields(std::string_view text) {
  const std::size_t end = std::min(text.find(kEndOfFileMark), text.size());
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < end) {
    while (i < end && isBlank(text[i])) ++i;
    if (i >= end) break;  // blanks at the end of the text hold no field
    if (isLineEnd(text[i])) {  // a line with no field left on it
      ++i;
      continue;
    }
    std::string field;
    if (i < end && text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      const std::size_t stop = std::min(close, end);
      field = std::string(text.substr(i + 1, stop - i - 1));
      i = stop < end ? stop + 1 : end;
      // Whatever follows the closing quote up to the separator is not part of the field.
      while (i < end && text[i] != ',' && !isLineEnd(text[i])) ++i;
    } else {
      const std::size_t start = i;
      while (i < end && text[i] != ',' && !isLineEnd(text[i])) ++i;
      field = std::string(text.substr(start, i - start));
      while (!field.empty() && isBlank(field.back())) field.pop_back();
    }
    fields.push_back(field);
    // After a comma the next field may start on a later line: blanks and line
    // ends before a field are skipped, so a comma ending a line adds no field.
    if (i < end && text[i] == ',') {
      ++i;
      continue;
    }
    if (i < end && text[i] == '\r') ++i;
    if (i < end && text[i] == '\n') ++i;
  }
  return fields;
}

CompanyList parseCompanyList(std::string_view text) {
  const std::vector<std::string> fields = splitFields(text);
  CompanyList list;
  for (std::size_t i = 0; i < fields.size() && list.companies.size() < kMostCompanies; i += 2) {
    const std::string& name = fields[i];
    if (i + 1 >= fields.size()) {
      if (!name.empty()) list.refused.push_back({name, "", "no starting price"});
      break;
    }
    const std::string& priceText = fields[i + 1];
    if (!isDecimalNumber(priceText)) {
      list.refused.push_back({name, priceText, "starting price \"" + priceText + "\" is not a number"});
      continue;
    }
    const float price = decimalValue(priceText);
    const std::string starting = "starting price \"" + priceText + "\" is ";
    if (!(price >= kLowestStartingPrice)) {
      list.refused.push_back({name, priceText, starting + "below " + plainPriceText(kLowestStartingPrice)});
    } else if (!isStartingPrice(price)) {
      list.refused.push_back({name, priceText, starting + "above " + plainPriceText(kHighestCompanyPrice)});
    } else {
      list.companies.push_back({name, price});
    }
  }
  return list;
}
