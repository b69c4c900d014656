#pragma once
// The names of a market's files in its folder, for the store beneath the
// market and for the programs above it.

#include <string>

constexpr const char* kStocksFileName = "QXSTOCKS.dat";
constexpr const char* kTradersFileName = "QXTRADER.dat";
constexpr const char* kOwnersFileName = "QXOWNERS.dat";
constexpr const char* kOptionsFileName = "QXOPTION.dat";
constexpr const char* kBrokerMessagesFileName = "QXPMSG.dat";
constexpr const char* kSysopLogFileName = "QXSMSG.dat";
constexpr const char* kNewsFileName = "QXNEWS.dat";
// The seven data files of a market, in the order setup makes them.
constexpr const char* kDataFileNames[] = {kStocksFileName,  kTradersFileName,        kOwnersFileName, kOptionsFileName,
                                          kSysopLogFileName, kBrokerMessagesFileName, kNewsFileName};

// The path of `name` in `folder`, matched without regard to letter case; the
// name itself when no such file exists yet.
std::string findFileIgnoringCase(const std::string& name, const std::string& folder = ".");
