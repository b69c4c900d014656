/*
 * Picks the random news items of a trading day from two fixed tables, one for companies and one
 * for the economy. Both entry points pass their table and text width to the same template, which
 * draws once and returns the padded text with the row's effect. The caller adds that effect to a
 * trend, so its sign decides which way later prices are pushed.
 */
#include "maint/news_items.h"

#include <array>

#include "market/records.h"

namespace {

struct ItemRow {
  const char* text;
  int effect;
};

constexpr std::array<ItemRow, 12> kCompanyItems{{
    {" reports higher quarterly earnings.", +8},
    {" reports lower quarterly earnings.", -8},
    {" forecasts higher quarterly earnings.", +5},
    {" forecasts lower quarterly earnings.", -5},
    {" reports higher year end revenues.", +8},
    {" reports lower year-end revenues.", -8},
    {" projects higher annual sales.", +5},
    {" projects lower annual sales.", -5},
    {" introduces new product line.", +6},
    {" takes major product off the market.", -8},
    {" settles labor dispute! Operations resume.", +5},
    {" workers walk out on wildcat strike.", -5},
}};

constexpr std::array<ItemRow, 14> kEconomicItems{{
    {"The wholesale price index falls sharply.", +8},
    {"The wholesale price index rises sharply.", -8},
    {"The wholesale price index falls slightly.", +3},
    {"The wholesale price index rises slightly,", -3},
    {"The Fed reports lower unemployment figures.", +3},
    {"The Fed reports higher unemployment figures.", -3},
    {"The Fed reports a sharp rise in unemployment.", +5},
    {"The Fed reports a sharp drop in unemployment.", -5},
    {"Housing starts for latest month rise sharply.", +8},
    {"Housing starts for latest month fall sharply.", -8},
    {"Housing starts for latest month rise slightly.", +3},
    {"Housing starts for latest month fall slightly.", -3},
    {"Oil prices fall sharply on international markets.", +5},
    {"Oil prices rise sharply on international markets.", -5},
}};

// The longest company text, the one on the labor dispute, fills all 42 characters, so a longer one
// needs a new width here.
constexpr int kCompanyItemWidth = 42;
constexpr int kEconomicItemWidth = 51;

template <std::size_t N>
NewsItem pickItem(const std::array<ItemRow, N>& table, int width, const RandomDraw& draw) {
  // The draw counts from 1, hence the minus 1 below: a 12 for the company table is row 11, the
  // wildcat strike with effect -5.
  const int i = draw(static_cast<int>(N));
  const ItemRow& row = table.at(static_cast<std::size_t>(i - 1));
  return NewsItem{padText(row.text, static_cast<std::size_t>(width)), row.effect};
}

}  // namespace

NewsItem companyNewsItem(const RandomDraw& draw) { return pickItem(kCompanyItems, kCompanyItemWidth, draw); }

NewsItem economicNewsItem(const RandomDraw& draw) { return pickItem(kEconomicItems, kEconomicItemWidth, draw); }
