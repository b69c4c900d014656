/*
 * Appends the HTML shared by the pages to a string the caller owns. appendPageStart leaves the
 * main element open, the caller adds its content, and appendPageEnd closes it, so both must be
 * called once and in that order. Nothing here escapes text: titles, values and cells must arrive
 * as finished HTML.
 */
#include "web/page_frame.h"

void appendPageStart(std::string& page, const std::string& title) {
  page += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  page += title;
  page += " - Quarn Street Jorvo</title>\n<link rel=\"stylesheet\" href=\"";
  page += kStylesheetName;
  page += "\">\n</head>\n<body>\n<header>\n<p class=\"brand\"><a href=\"";
  page += kIndexPageName;
  page += "\">Quarn Street Jorvo</a></p>\n<nav aria-label=\"Site\"><a href=\"";
  page += kIndexPageName;
  page += "\">Market</a> <a href=\"";
  page += kQuotesPageName;
  page += "\">Quotes</a> <a href=\"";
  page += kRankingPageName;
  page += "\">Rankings</a></nav>\n</header>\n<main>\n<h1>";
  page += title;
  page += "</h1>\n";
}

void appendPageEnd(std::string& page, const ClockReading& now) {
  page += "</main>\n<footer><p>The market as of ";
  page += fullDateText(now);
  page += ", after the night's maintenance.</p></footer>\n</body>\n</html>\n";
}

void appendCell(std::string& page, const std::string& text) {
  page += "<td>";
  page += text;
  page += "</td>";
}

// Belongs inside a definition list that the caller opens and closes.
void appendDefinition(std::string& page, const char* term, const std::string& value) {
  page += "<div><dt>";
  page += term;
  page += "</dt><dd>";
  page += value;
  page += "</dd></div>";
}
