#pragma once
// Market transactions: a change to the market's records, run by the store
// (market_store.h) as one transaction on the files read whole and fresh. A
// change that throws or refuses, or whose writes fail, leaves every file as
// it was.

#include <functional>
#include <string>

#include "market/market.h"
#include "market/market_store.h"

// Runs `change` as one transaction; the typed readers and writers of
// market.h, the broker messages, the sysop log and the news ring used
// inside it all take part. A failure inside is passed on after the rollback.
// Nested calls are part of the outer transaction.
void changeMarket(Market& m, const std::function<void(Market&)>& change);

// As changeMarket, for a change that may refuse: it returns "" to be
// committed, or why it wrote nothing, and a refusal is rolled back as a
// failure is: nothing it wrote before refusing reaches the files. Inside an
// outer transaction a refusal is only returned.
std::string changeMarketUnlessRefused(Market& m, const std::function<std::string(Market&)>& change);

// Reads the four main files whole and fresh (their counts too) for the reads
// that follow: never in the middle of another program's transaction. Rolls
// back a journal a stopped program left (see Market::rolledBack).
void refreshMarket(Market& m);
