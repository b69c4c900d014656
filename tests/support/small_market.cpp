/*
 * Sets up a fixed market in a folder and applies one fixed trade touching trader, company,
 * position, message and log data, with a raw file writer beside them.
 */
#include "tests/support/small_market.h"

#include <fstream>

#include "market/broker_messages.h"
#include "market/market_transaction.h"
#include "tests/support/market_builder.h"

void buildSmallMarket(const std::string& folder) {
  MarketDescription d;
  d.companies = {builtCompany("ABC", "Alpha Bits", 20.0f), builtCompany("XYZ", "Xylo Works", 5.0f)};
  d.traders = {builtTrader("ALICE ABLE", 5000), builtTrader("BOB BAKER", 7000)};
  d.positions = {builtPosition(2, 3, 100, 18.0f)};
  buildMarket(folder, d);
}

void tradeAndTell(Market& m) {
  TraderRecord t = readTrader(m, 3);
  // Record 3 is BOB BAKER, so his cash goes from 7000 to 5970.
  t.cash -= 1030;
  writeTrader(m, 3, t);
  CompanyRecord c = readCompany(m, 4);
  c.sharesOutstanding += 100;
  writeCompany(m, 4, c);
  // The record number has to be taken first, as writePosition needs it to place the new holding.
  const int p = takePositionRecord(m);
  writePosition(m, p, builtPosition(3, 4, 100, 10.0f));
  sendBrokerMessage(3, "Welcome");
  appendLogLine(m, "BOB BAKER traded", ClockReading{2026, 3, 14, 10, 0, 0, 36000});
}

// Binary mode and an explicit length keep zero bytes and line ends as they are; an existing file
// is replaced.
void writeFileBytes(const std::string& name, const Bytes& bytes) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
