/*
 * Counts the lines of the sysop log and the messages kept for brokers, and returns a warning for
 * each count that has reached its threshold, or an empty list. Each file has its own try block, so
 * a Failure while reading one yields no warning for it and does not stop the check of the other.
 */
#include "maint/limit_warnings.h"

#include <algorithm>

#include "market/broker_messages.h"
#include "market/market.h"
#include "platform/failure.h"

namespace {

constexpr const char* kHowToClear = " Clear it as the sysop guide says (\"A log or message file near its limit\").";

// The number of the sysop log's last line (1 for an empty log).
int sysopLogLines() {
  return sysopLogCount(openRecordFile(kSysopLogFileName, kLogLineRecordLength, OpenMode::existing));
}

// Messages kept in the file (not yet shown, or shown since the last packing).
int brokerMessagesKept() {
  BrokerMailbox box = openBrokerMailbox();
  const int kept = static_cast<int>(std::count(box.inUse.begin(), box.inUse.end(), true));
  closeBrokerMailbox(box);
  return kept;
}

}  // namespace

std::vector<std::string> limitWarnings() {
  std::vector<std::string> warnings;
  try {
    const int lines = sysopLogLines() - 1;  // record 1 is the count
    // The full case is tested first because the warning threshold below could match it too. Since
    // record 1 holds the count, the log has room for one line fewer than the highest record
    // number.
    if (lines >= kHighestRecordNumber - 1) {
      warnings.push_back("Warning: the sysop log QXSMSG.dat is full (" + std::to_string(lines) +
                         " lines): log-ons are no longer logged." + kHowToClear);
    } else if (lines >= kSysopLogWarningLines) {
      warnings.push_back("Warning: the sysop log QXSMSG.dat holds " + std::to_string(lines) + " of the " +
                         std::to_string(kHighestRecordNumber - 1) + " lines it can take." + kHowToClear);
    }
  } catch (const Failure&) {
  }
  try {
    const int kept = brokerMessagesKept();
    if (kept >= kBrokerMessageWarningCount) {
      warnings.push_back("Warning: the broker message file QXPMSG.dat holds " + std::to_string(kept) +
                         " messages of the " + std::to_string(kHighestRecordNumber - 1) +
                         " it can take; a full file stops maintenance at its next margin call." + kHowToClear);
    }
  } catch (const Failure&) {
  }
  return warnings;
}
