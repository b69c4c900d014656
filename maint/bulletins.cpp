/*
 * Builds the ranking and the exchange report, each as a plain and a coloured copy made in one
 * pass. One body per report puts its pieces into a PairWriter, and writerInto decides whether the
 * blocks end up in two strings or in two replacement files, so both destinations get the same
 * text. Blocks are buffered, so the writer has to be flushed before a string is returned or a file
 * is put in place.
 */
#include "maint/bulletins.h"

#include <string_view>

#include "door/number_text.h"
#include "game/rules/option_pricing.h"
#include "maint/bulletin_writer.h"
#include "maint/pictures.h"
#include "maint/report_holdings.h"
#include "platform/replace_file.h"

namespace {

constexpr std::string_view kRed = "\x1b[1;31;40m";
constexpr std::string_view kGreen = "\x1b[1;32;40m";
constexpr std::string_view kYellow = "\x1b[1;33;40m";
constexpr std::string_view kBlue = "\x1b[1;34;40m";
constexpr std::string_view kMagenta = "\x1b[1;35;40m";
constexpr std::string_view kCyan = "\x1b[1;36;40m";
constexpr std::string_view kWhite = "\x1b[1;37;40m";
constexpr std::string_view kGrey = "\x1b[0;37;40m";
constexpr int kRankedRows = 10;
const std::string kIndent(8, ' ');

// The writer keeps references to `text`, which must therefore outlive it and stay where it is
// until the last flush.
PairWriter writerInto(BulletinText& text) {
  return PairWriter{BlockOut{[&text](std::string_view b) { text.plain += b; }},
                    BlockOut{[&text](std::string_view b) { text.colour += b; }}};
}

// Each of the pair written beside its place as it comes and put in place once whole.
struct BulletinFiles {
  FileReplacement plain;
  FileReplacement colour;
};

BulletinFiles startBulletinFiles(const std::string& plainName) {
  return BulletinFiles{startReplacement(plainName), startReplacement(plainName + "G")};
}

PairWriter writerInto(BulletinFiles& files) {
  return PairWriter{BlockOut{[&files](std::string_view b) { appendToReplacement(files.plain, b); }},
                    BlockOut{[&files](std::string_view b) { appendToReplacement(files.colour, b); }}};
}

// The flush must come first: it hands over the last partly filled blocks, which have to be in the
// replacements before these take the place of the old files.
void finishBulletinFiles(PairWriter& w, BulletinFiles& files) {
  w.flush();
  finishReplacement(files.plain);
  finishReplacement(files.colour);
}

void writeRankingBulletin(PairWriter& w, MaintRun& run, int head) {
  w.end();
  w.put(kRed, std::string(17, ' ') + "Q U A R N     S T R E E T     J O R V O").end();
  w.put(kWhite, std::string(17, ' ') + "   $$$  Stock Market Simulation  $$$   ").end();
  w.put(kCyan, kIndent + "Rankings For " + fullDateText(run.now) + " -> Based On Annual Rate Of Return").end();
  w.end();
  w.put(kMagenta, kIndent + "Investor                     NetWorth    Days         ROR").end();
  w.put(kGrey, kIndent + "=========================   ==========   ====   =========").end();
  Market& mk = run.market;
  int r = head;
  // Follows the nextRanked links from head. A link outside the trader records, such as 0, ends a
  // list shorter than ten, and the row count bounds the walk whatever the links hold.
  for (int row = 0; row < kRankedRows && r >= 2 && r <= mk.lastTrader(); ++row) {
    const TraderRecord& t = mk.trader(r);
    w.put(kYellow, kIndent + t.name + "   ");
    w.put(kGreen, moneyPicture(t.netWorth) + "    ");
    w.put(kWhite, wholePicture(run.today - t.joinedDay, 3) + "    ");
    w.put(kCyan, moneyPicture(t.returnRate)).end();
    r = t.nextRanked;
  }
}

void writeExchangeReport(PairWriter& w, MaintRun& run) {
  Market& mk = run.market;
  // Gathered once for the whole market, so that the company loop only picks out its groups by
  // company and kind.
  const ReportHoldings holdings = reportHoldings(mk);
  for (int c = mk.firstCompany(); c <= mk.lastCompany(); ++c) {
    // One dot for the company and one per holding line, shown together.
    std::size_t dots = 1;
    const CompanyRecord& co = mk.company(c);
    const std::string_view name(co.nameField);
    // The text from index 4 is printed ahead of the field's first three characters, and index 3 is
    // left out. The views point into the company record, so nothing is copied here.
    w.put(kWhite, name.substr(4)).put(name.substr(0, 3)).end();
    w.put(kBlue, std::string(31, '-')).end();
    w.put(kGrey, "   High: ").put(kGreen, formatFixed3(co.high60, 0));
    w.put(kGrey, "   Low: ").put(kRed, formatFixed3(co.low60, 0));
    w.put(kGrey, "   Current: ").put(kYellow, formatFixed3(co.price, 0)).end();
    w.put(kGrey, "   Shares Outstanding:").put(kMagenta, numberText(co.sharesOutstanding));
    w.put(kGrey, "   Market Value: ").put(kWhite, formatWhole(co.sharesOutstanding * co.price, 0)).end();
    w.end();
    for (const bool owned : {true, false}) {
      for (const ReportLine& h : holdings.of(c, owned ? ReportGroup::sharesOwned : ReportGroup::sharesShort)) {
        ++dots;
        holdings.fetchNameAhead(h);
        w.put("     ").put(owned ? kGreen : kRed, wholePicture(h.count, 5));
        w.put(kGrey, owned ? " shares owned by " : " shares short by ");
        w.put(kCyan, holdings.nameOf(h)).end();
      }
    }
    for (const bool call : {true, false}) {
      for (const ReportLine& h : holdings.of(c, call ? ReportGroup::calls : ReportGroup::puts)) {
        ++dots;
        holdings.fetchNameAhead(h);
        w.put("     ").put(kWhite, wholePicture(h.count, 5));
        // The blank carries the colour: the month and strike after it are put without a sequence
        // and so appear in the same colour, while the plain file gets just the blank.
        w.put(call ? kGreen : kRed, " ").put(monthName(h.expiryMonth)).put(wholeNumberText(h.strike));
        w.put(kGrey, call ? " call options owned by " : " put  options owned by ");
        w.put(kCyan, holdings.nameOf(h)).end();
      }
    }
    // dots still at 1 means that none of the four groups had a line.
    if (dots == 1) w.put(kBlue, "            No Current Activity").end();
    w.end().end();
    // Two owners and one put holder give four dots: one for the company and three for its lines.
    run.show(std::string(dots, '.'));
  }
}

}  // namespace

BulletinText rankingBulletin(MaintRun& run, int head) {
  BulletinText text;
  PairWriter w = writerInto(text);
  writeRankingBulletin(w, run, head);
  // BlockOut does not flush when it is destroyed. Without this call the end of the text would be
  // missing, and a bulletin shorter than one block of 262144 bytes would come back empty.
  w.flush();
  return text;
}

BulletinText exchangeReport(MaintRun& run) {
  BulletinText text;
  PairWriter w = writerInto(text);
  writeExchangeReport(w, run);
  w.flush();
  return text;
}

// If building the bulletin throws, finishBulletinFiles is not reached and the old pair stays in
// place.
void writeRankingBulletins(MaintRun& run, int head, const std::string& bulletinName) {
  BulletinFiles files = startBulletinFiles(bulletinName);
  PairWriter w = writerInto(files);
  writeRankingBulletin(w, run, head);
  finishBulletinFiles(w, files);
}

// Shares its name with the body above; the call with a writer as first argument picks that one, so
// this does not call itself.
void writeExchangeReport(MaintRun& run) {
  BulletinFiles files = startBulletinFiles("QXRPT");
  PairWriter w = writerInto(files);
  writeExchangeReport(w, run);
  finishBulletinFiles(w, files);
}
