// The game's dates come from the door's clock, the same one the status line,
// the log-on and the premium tables read, so that a call has one "today".

#include <gtest/gtest.h>

#include <string>

#include "game/dialogue/game_state.h"
#include "game/info/news.h"
#include "game/info/rankings.h"
#include "game/options/option_portfolio.h"
#include "market/market.h"
#include "tests/game/market_fixture.h"
#include "tests/support/fake_door.h"

namespace door_clock_test {

// The fake door's clock says 21 December 1993.
struct ClockedGame {
  MarketFixture market;
  FakeDoor door;
  std::optional<GameState> game;

  ClockedGame() {
    market.companies = {MarketFixture::company("ABC", "Abacus Holdings", 35)};
    market.traders = {MarketFixture::trader("JOHN SMITH", 10000, 1)};
    // A JAN call: 25 days from 21 December, 5 in the money, so 5 + 7 eighths.
    market.options = {MarketFixture::option(2, 3, 100, 1, 30, "CA", 5)};
    market.write();
    game.emplace(GameState{door.s, openMarket(), 0, 0, {}, {}});
    game->traderRecord = 2;
    game->trader = readTrader(game->market, 2);
  }
  ~ClockedGame() { closeMarket(game->market); }
};

TEST(DoorClock, DatesAndPremiumsOfTheGameComeFromTheDoor) {
  ClockedGame g;
  g.door.typeOnLine("n\r");  // the news pauses after its first page
  newsCommand(*g.game);
  EXPECT_NE(g.door.takeLine().find("Financial News for 12-21-1993 Page 1\r\n"), std::string::npos);

  rankingsCommand(*g.game);
  EXPECT_NE(g.door.takeLine().find("   Trader Rankings For 12-21-1993 -> Based On Annual Rate Of Return\r\n"),
            std::string::npos);

  showOptionPortfolio(*g.game);
  EXPECT_NE(g.door.takeLine().find("   ABC   JAN    30      100     5.875       569        515      10.65\r\n"),
            std::string::npos);
}

}  // namespace door_clock_test
