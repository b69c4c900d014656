#include "maint/bulletins.h"

#include <string_view>

#include "door/number_text.h"
#include "game/rules/option_kind.h"
#include "game/rules/option_pricing.h"
#include "maint/pictures.h"
#include "platform/replace_file.h"

namespace {

const std::string kRed = "\x1b[1;31;40m";
const std::string kGreen = "\x1b[1;32;40m";
const std::string kYellow = "\x1b[1;33;40m";
const std::string kBlue = "\x1b[1;34;40m";
const std::string kMagenta = "\x1b[1;35;40m";
const std::string kCyan = "\x1b[1;36;40m";
const std::string kWhite = "\x1b[1;37;40m";
const std::string kGrey = "\x1b[0;37;40m";
const std::string kLineEnd = "\r\n";
constexpr int kRankedRows = 10;
const std::string kIndent(8, ' ');

// Appends to both texts, the colour sequence to the colour file only.
struct PairWriter {
  BulletinText& out;
  PairWriter& put(std::string_view text) {
    out.plain += text;
    out.colour += text;
    return *this;
  }
  PairWriter& put(std::string_view colour, std::string_view text) {
    out.colour += colour;
    return put(text);
  }
  PairWriter& end() { return put(kLineEnd); }
};

}  // namespace

BulletinText rankingBulletin(MaintRun& run, int head) {
  BulletinText text;
  PairWriter w{text};
  w.end();
  w.put(kRed, std::string(17, ' ') + "Q U A R N     S T R E E T     J O R V O").end();
  w.put(kWhite, std::string(17, ' ') + "   $$$  Stock Market Simulation  $$$   ").end();
  w.put(kCyan, kIndent + "Rankings For " + fullDateText(run.now) + " -> Based On Annual Rate Of Return").end();
  w.end();
  w.put(kMagenta, kIndent + "Investor                     NetWorth    Days         ROR").end();
  w.put(kGrey, kIndent + "=========================   ==========   ====   =========").end();
  Market& mk = run.market;
  int r = head;
  for (int row = 0; row < kRankedRows && r >= 2 && r <= mk.lastTrader(); ++row) {
    const TraderRecord& t = mk.trader(r);
    w.put(kYellow, kIndent + t.name + "   ");
    w.put(kGreen, moneyPicture(t.netWorth) + "    ");
    w.put(kWhite, wholePicture(run.today - t.joinedDay, 3) + "    ");
    w.put(kCyan, moneyPicture(t.returnRate)).end();
    r = t.nextRanked;
  }
  return text;
}

BulletinText exchangeReport(MaintRun& run) {
  Market& mk = run.market;
  BulletinText text;
  // Room for every block and holding line up front: the report of a full
  // market runs to megabytes.
  const std::size_t estimate = 256 * mk.companies.size() + 96 * (mk.positions.size() + mk.options.size());
  text.plain.reserve(estimate);
  text.colour.reserve(2 * estimate);
  PairWriter w{text};
  for (int c = mk.firstCompany(); c <= mk.lastCompany(); ++c) {
    // One dot for the company and one per holding line, shown together.
    std::size_t dots = 1;
    const CompanyRecord& co = mk.company(c);
    const std::string_view name(co.nameField);
    w.put(kWhite, name.substr(4)).put(name.substr(0, 3)).end();
    w.put(kBlue, std::string(31, '-')).end();
    w.put(kGrey, "   High: ").put(kGreen, formatFixed3(co.high60, 0));
    w.put(kGrey, "   Low: ").put(kRed, formatFixed3(co.low60, 0));
    w.put(kGrey, "   Current: ").put(kYellow, formatFixed3(co.price, 0)).end();
    w.put(kGrey, "   Shares Outstanding:").put(kMagenta, numberText(co.sharesOutstanding));
    w.put(kGrey, "   Market Value: ").put(kWhite, formatWhole(co.sharesOutstanding * co.price, 0)).end();
    w.end();
    bool listed = false;
    auto positions = companyPositionRecords(mk, c);
    for (const bool longSide : {true, false}) {
      for (int p : positions) {
        const SharePosition& h = mk.position(p);
        if (longSide ? h.shares <= 0 : h.shares >= 0) continue;
        ++dots;
        w.put("     ").put(longSide ? kGreen : kRed, wholePicture(h.shares, 5));
        w.put(kGrey, longSide ? " shares owned by " : " shares short by ");
        w.put(kCyan, mk.trader(h.trader).name).end();
        listed = true;
      }
    }
    auto options = companyOptionRecords(mk, c);
    for (OptionKind kind : {OptionKind::call, OptionKind::put}) {
      const bool call = kind == OptionKind::call;
      for (int o : options) {
        const OptionPosition& h = mk.option(o);
        if (h.quantity <= 0 || optionKindOf(h) != kind) continue;
        ++dots;
        w.put("     ").put(kWhite, wholePicture(h.quantity, 5));
        w.put(call ? kGreen : kRed, " ").put(monthName(h.expiryMonth)).put(wholeNumberText(h.strike));
        w.put(kGrey, call ? " call options owned by " : " put  options owned by ");
        w.put(kCyan, mk.trader(h.trader).name).end();
        listed = true;
      }
    }
    if (!listed) w.put(kBlue, "            No Current Activity").end();
    w.end().end();
    run.show(std::string(dots, '.'));
  }
  return text;
}

void writeRankingBulletins(MaintRun& run, int head, const std::string& bulletinName) {
  const BulletinText text = rankingBulletin(run, head);
  replaceFileWhole(bulletinName, text.plain);
  replaceFileWhole(bulletinName + "G", text.colour);
}

void writeExchangeReport(MaintRun& run) {
  const BulletinText text = exchangeReport(run);
  replaceFileWhole("QXRPT", text.plain);
  replaceFileWhole("QXRPTG", text.colour);
}
