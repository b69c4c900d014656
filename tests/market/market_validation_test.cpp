/*
 * Checks which markets openMarket accepts and which it refuses. Each test starts from a small
 * consistent market written to disk, and most then overwrite a few bytes in place and open it.
 * Accepted files must open with the patched value readable. Refused ones must throw a Failure of
 * the damaged kind whose text holds the expected words, and must stay byte for byte as they were.
 * The last test leaves the market aside and checks the permission bits of newly made record files.
 */
#include "market/market_validation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "tests/game/market_fixture.h"
#include "tests/support/market_snapshot.h"

namespace market_validation_test {

// The files the damage cases patch or cut; each is compared before and after a refused open.
const char* const kMainFiles[] = {kStocksFileName, kTradersFileName, kOwnersFileName, kOptionsFileName};

// Overwrites n bytes at a 0-based offset. The open neither creates nor truncates, so a missing
// file fails the test and the rest of the file stays as it was. ASSERT_* needs a void function and
// returns from this helper alone: the calling test runs on after a failure here.
void patch(const char* name, off_t at, const void* bytes, std::size_t n) {
  const int fd = open(name, O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes, n, at), static_cast<ssize_t>(n));
  close(fd);
}
// Stored low byte first, whatever the host's order: -3 is 0xfffd and goes out as fd ff.
void patchInt16(const char* name, off_t at, std::int16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v & 0xff), static_cast<std::uint8_t>((v >> 8) & 0xff)};
  patch(name, at, b, 2);
}
// Copies the float's bits into an integer, as memcpy may do where a pointer cast may not, then
// stores them low byte first: 1.0f is 0x3f800000 and goes out as 00 00 80 3f.
void patchSingle(const char* name, off_t at, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  patch(name, at, b, 4);
}
// Shortens the file from its end, so a cut that is no multiple of the record length leaves a
// partial last record: 24 bytes of owners less 5 leave 19.
void cutBy(const char* name, off_t bytes) {
  struct stat st{};
  ASSERT_EQ(stat(name, &st), 0);
  ASSERT_EQ(truncate(name, st.st_size - bytes), 0);
}

// Two companies, two traders, one share position and one option, all consistent.
struct ValidationTest : ::testing::Test {
  MarketFixture market;
  void SetUp() override {
    market.companies = {MarketFixture::company("AAA", "Alpha", 10), MarketFixture::company("BBB", "Beta", 30)};
    market.traders = {MarketFixture::trader("ANN", 5000, 1), MarketFixture::trader("BOB", 7000, 1)};
    // Record numbers count from 1 and include the header, so traders are records 2 and 3.
    // Companies are 3 and 4, as record 2 of the stocks file is the index. This position is trader
    // 3's in company 4.
    market.positions = {SharePosition{3, 4, 100, 1, 30}};
    market.options = {MarketFixture::option(2, 3, 10, 1, 10, "CA", 1)};
    market.write();
  }
};

TEST_F(ValidationTest, AConsistentMarketOpens) {
  Market m = openMarket();
  EXPECT_EQ(companyCount(m), 2);
  closeMarket(m);
}

TEST_F(ValidationTest, AMarketOneRecordShortOfItsCountOpens) {
  // A program stopped between raising a count and writing the record it counts.
  patchInt16(kOwnersFileName, 0, 3);
  Market m = openMarket();
  EXPECT_EQ(ownerHighest(m), 3);
  closeMarket(m);
}

TEST_F(ValidationTest, PricesAtTheBoundsOfTheRuleOpen) {
  for (float price : {1.0f, 32749.875f}) {
    market.write();
    // Record 3 begins at byte 2 * 320 = 640, and its price lies 44 bytes in, at 684. Both prices
    // are whole eighths, which a float holds exactly, so the comparison below can be exact.
    patchSingle(kStocksFileName, 2 * 320 + 44, price);
    Market m = openMarket();
    EXPECT_EQ(readCompany(m, 3).price, price);
    closeMarket(m);
  }
}

TEST_F(ValidationTest, PrimeRateStepsAtTheBoundsOpen) {
  for (std::int16_t step : {0, 12}) {
    market.write();
    // The step lies in record 2, the index record, at byte 320 + 52 = 372.
    patchInt16(kStocksFileName, 320 + 52, step);
    Market m = openMarket();
    EXPECT_EQ(m.index.primeRateStep, step);
    closeMarket(m);
  }
}

// One way to spoil a fresh market, with text the failure must contain. The message may be a
// fragment, as it is searched for within the whole text.
struct Damage {
  const char* what;
  std::function<void()> apply;
  std::string message;
};

TEST_F(ValidationTest, DamagedFilesAreNamedAndLeftAsTheyAre) {
  // Offsets are (record - 1) * record length + field: 12 + 2 is the company of owner record 2.
  // Values just past a bound, such as slot 61 or month 13, pin the limits. The not-a-number cases
  // matter because NaN compares false with both bounds, so a plain "below or above" test would let
  // it through.
  const Damage cases[] = {
      {"truncated owners", [] { cutBy(kOwnersFileName, 5); },
       "QXOWNERS.dat: 19 bytes are not a whole number of 12-byte records"},
      {"stock records of another length", [] { cutBy(kStocksFileName, 20); },
       "QXSTOCKS.dat: 1260 bytes are not a whole number of 320-byte records"},
      {"owner count beyond the file", [] { patchInt16(kOwnersFileName, 0, 40); },
       "QXOWNERS.dat: the header counts 40 records but the file holds 2"},
      {"trader count beyond the file", [] { patchInt16(kTradersFileName, 25, 9); },
       "QXTRADER.dat: the header counts 9 records but the file holds 3"},
      {"negative option count", [] { patchInt16(kOptionsFileName, 0, -3); },
       "QXOPTION.dat: the header counts -3 records"},
      {"slot 0", [] { patchSingle(kStocksFileName, 44, 0); }, "QXSTOCKS.dat: current price slot 0 is not 1 ... 60"},
      {"slot 61", [] { patchSingle(kStocksFileName, 44, 61); }, "current price slot 61 is not 1 ... 60"},
      {"slot 2.5", [] { patchSingle(kStocksFileName, 44, 2.5f); }, "current price slot 2.5 is not"},
      {"slot not a number", [] { patchSingle(kStocksFileName, 44, std::nanf("")); },
       "current price slot not a number"},
      {"companies beyond the file", [] { patchInt16(kStocksFileName, 48, 5); },
       "QXSTOCKS.dat: the header lists 5 companies but the file holds 2"},
      {"negative company count", [] { patchInt16(kStocksFileName, 48, -1); }, "the header lists -1 companies"},
      {"four-digit starting year", [] { patchSingle(kStocksFileName, 32, 1993); }, "starting year 1993 is not 0 ... 99"},
      {"starting day 0", [] { patchSingle(kStocksFileName, 36, 0); }, "starting day 0 is not 1 ... 366"},
      {"last market day far back", [] { patchSingle(kStocksFileName, 40, -1e30f); }, "last market day"},
      {"price below 1.00", [] { patchSingle(kStocksFileName, 2 * 320 + 44, 0.875f); },
       "QXSTOCKS.dat: company record 3 has the price 0.875, not 1 ... 32749.875"},
      {"price whose strikes would not fit", [] { patchSingle(kStocksFileName, 2 * 320 + 44, 32750); },
       "QXSTOCKS.dat: company record 3 has the price 32750, not 1 ... 32749.875"},
      {"negative price", [] { patchSingle(kStocksFileName, 3 * 320 + 44, -3); }, "company record 4 has the price -3"},
      {"price not a number", [] { patchSingle(kStocksFileName, 3 * 320 + 44, std::nanf("")); },
       "has the price not a number"},
      {"price beyond counting in eighths", [] { patchSingle(kStocksFileName, 2 * 320 + 44, 1.5e31f); },
       "company record 3 has the price"},
      {"position of an unknown company", [] { patchInt16(kOwnersFileName, 12 + 2, 9); },
       "QXOWNERS.dat: record 2 names company 9, not one of 3 ... 4"},
      {"position of the index record", [] { patchInt16(kOwnersFileName, 12 + 2, 2); }, "names company 2"},
      {"position of a trader beyond the file", [] { patchInt16(kOwnersFileName, 12, 7); },
       "QXOWNERS.dat: record 2 names trader 7, not one of 2 ... 3"},
      {"position of the trader header", [] { patchInt16(kOwnersFileName, 12, 1); }, "names trader 1"},
      {"option of an unknown trader", [] { patchInt16(kOptionsFileName, 16, -2); },
       "QXOPTION.dat: record 2 names trader -2"},
      {"option of an unknown company", [] { patchInt16(kOptionsFileName, 16 + 2, 300); }, "names company 300"},
      {"option in month 13", [] { patchInt16(kOptionsFileName, 16 + 6, 13); },
       "QXOPTION.dat: record 2 expires in month 13"},
      {"prime rate step 13", [] { patchInt16(kStocksFileName, 320 + 52, 13); },
       "QXSTOCKS.dat: prime rate step outside 0 ... 12"},
      {"negative prime rate step", [] { patchInt16(kStocksFileName, 320 + 52, -1); },
       "QXSTOCKS.dat: prime rate step outside 0 ... 12"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    // Written anew for each case, so that damage from the one before cannot cause this refusal.
    market.write();
    d.apply();
    // Taken after the damage, so the comparison at the end shows that the refused open neither
    // repaired nor changed anything.
    std::vector<std::string> before;
    for (const char* name : kMainFiles) before.push_back(fileContents(name));
    try {
      Market m = openMarket();
      closeMarket(m);
      ADD_FAILURE() << "opened a damaged market";
    } catch (const Failure& e) {
      EXPECT_EQ(e.kind, FailureKind::damaged);
      EXPECT_NE(std::string(e.what()).find(d.message), std::string::npos) << e.what();
    }
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(fileContents(kMainFiles[i]), before[i]) << kMainFiles[i];
  }
}

TEST_F(ValidationTest, FreeRecordsAreNotChecked) {
  // Trader 0 marks the record free. Company 99 would be refused in a record in use, as company 9
  // is above.
  patchInt16(kOwnersFileName, 12, 0);       // free, whatever its other fields say
  patchInt16(kOwnersFileName, 12 + 2, 99);
  Market m = openMarket();
  closeMarket(m);
}

TEST_F(ValidationTest, NewDataFilesAreKeptFromOtherUsers) {
  // The first call returns the process's own mask. It is put back before the first ASSERT, which
  // could leave the test early and pass a changed mask on to later tests.
  const mode_t old = umask(0);
  RecordFile f = openRecordFile("QXNEW.dat", 10, OpenMode::createEmpty);
  closeRecordFile(f);
  umask(027);
  RecordFile g = openRecordFile("QXNEW2.dat", 10, OpenMode::createEmpty);
  closeRecordFile(g);
  umask(old);
  struct stat st{};
  ASSERT_EQ(stat("QXNEW.dat", &st), 0);
  // With no mask the full mode shows, 0660; the mask 027 takes the group's write bit from it,
  // leaving 0640.
  EXPECT_EQ(st.st_mode & 0777, 0660u);
  ASSERT_EQ(stat("QXNEW2.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Made anew over a file that others could read and write.
  ASSERT_EQ(chmod("QXNEW2.dat", 0666), 0);
  // An open that reuses an existing file ignores its mode argument, so this can fail where the two
  // files above pass. From 0666 the bits for others must go, while the group keeps its access.
  RecordFile again = openRecordFile("QXNEW2.dat", 10, OpenMode::createEmpty);
  closeRecordFile(again);
  ASSERT_EQ(stat("QXNEW2.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
}

}  // namespace market_validation_test
