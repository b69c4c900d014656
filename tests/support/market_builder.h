#pragma once
// Writes a complete market (all seven data files) into a folder from a short
// description, through the one writer of a new market (market/new_market.h)
// that setup uses too. Record numbers follow the
// order of the lists: companies are records 3 ..., everything else 2 ...

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "market/market.h"
#include "market/new_company.h"
#include "market/new_market.h"
#include "market/records.h"

struct BuiltCompany {
  std::string symbol;           // three characters
  std::string name;             // nameField = symbol, blank, name
  float price = 10.0f;          // today's price, in slot currentSlot
  // Earlier prices, oldest first, ending with the day before today; slots not
  // covered hold the oldest price given (or today's price when none).
  std::vector<float> earlierPrices;
  std::int16_t trend = 0;
  std::int16_t daysSinceNews = kNewCompanyDaysSinceNews;
  float sharesOutstanding = 0;
};

struct BuiltTrader {
  std::string name;             // empty: a free record
  float cash = 10000;
  std::optional<float> netWorth;  // default: cash
  float returnRate = 0;
  std::int16_t lastOnDay = 0;
  std::int16_t joinedDay = 0;
  std::int16_t marginCalls = 0;
  std::int16_t nextRanked = 0;
};

struct MarketDescription {
  std::string editorPassword = "HOLDFAST";
  int startYear = 26;
  int startDay = 73;                      // 14 March 2026
  std::optional<int> lastMarketDay;       // default: startDay - 1, as setup leaves it
  int currentSlot = 60;
  int sysopLogSwitch = 1;
  int primeRateStep = 8;
  std::int16_t indexTrend = 0;
  std::int16_t indexDaysSinceNews = 15;
  float totalMarketValue = 0;

  std::vector<BuiltCompany> companies;
  std::vector<BuiltTrader> traders;          // none: one free record 2
  std::vector<SharePosition> positions;      // none: one free record 2
  std::vector<OptionPosition> options;       // none: one free record 2
  std::vector<BrokerMessage> messages;       // none: one free record 2
  std::vector<std::string> newsLines;        // oldest first, from record 2; the rest of the 100 blank
  std::vector<std::string> logLines = {std::string(60, '*'), "03-14 at 10:00 - Quarn Street Jorvo Initialized!"};
};

// Writes the seven files into `folder` (created files replace existing ones).
void buildMarket(const std::string& folder, const MarketDescription& d);

// A market held as records (the maintenance and game fixtures; buildMarket
// too) written into `folder` as setup leaves one (holdNewMarket,
// writeNewMarket): the counts follow the lists (the header's company count
// too), an empty list of traders, positions, options or messages still gets
// its free record 2; the trader header holds starting cash 10000 and 30
// inactive days.
void writeMarketRecords(const std::string& folder, NewMarket& n);

// The 60 history slots of a built company, as buildMarket writes them.
PriceHistory builtHistory(const BuiltCompany& c, int currentSlot);

// Conveniences for the descriptions.
BuiltCompany builtCompany(const std::string& symbol, const std::string& name, float price,
                     std::vector<float> earlierPrices = {}, std::int16_t trend = 0);
BuiltTrader builtTrader(const std::string& name, float cash = 10000, int lastOnDay = 73, int joinedDay = 73);
SharePosition builtPosition(int trader, int company, int shares, float averagePrice, int tradeDay = 73);
OptionPosition builtOption(int trader, int company, int quantity, int expiryMonth, int strike,
                           const std::string& kind, float premiumPaid);
BrokerMessage builtMessage(int trader, const std::string& text, bool unread = true);

// Record n of a file in `folder` (nothing past its end).
std::optional<Bytes> readBuiltRecord(const std::string& folder, const char* fileName, int recordLength, int n);
