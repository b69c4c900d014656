#pragma once
// What every page has around its content: the document head with the page's
// language, the one stylesheet and the phone viewport, the site's header with
// its links, and the footer with the market's date.

#include <string>

#include "platform/clock.h"

inline constexpr const char* kIndexPageName = "index.html";
inline constexpr const char* kQuotesPageName = "quotes.html";
inline constexpr const char* kRankingPageName = "ranking.html";
inline constexpr const char* kStylesheetName = "style.css";

// Opens the page and its <main>: `title` (safe HTML) names it in the window and as its heading.
void appendPageStart(std::string& page, const std::string& title);
// Closes <main> and the page.
void appendPageEnd(std::string& page, const ClockReading& now);

// One term and its value of a <dl>, grouped in a <div>.
void appendDefinition(std::string& page, const char* term, const std::string& value);
// `text` in a table cell, <td>...</td>.
void appendCell(std::string& page, const std::string& text);
