// The include rule, checked on the real source tree: every #include "..." of a
// folder's files points at its own room or at a room below it. A new folder
// fails here until it is given its place in kRooms.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/text_patterns.h"

namespace include_direction_test {

namespace fs = std::filesystem;

struct Room {
  std::string name;                  // a folder, or a folder/file stem that is a library of its own
  std::set<std::string> mayInclude;  // besides itself; "*" for anything
};

// Bottom first. The programs sit on top of everything but each other.
const std::vector<Room> kRooms = {
    {"platform", {}},
    {"door/number_text", {"platform"}},
    {"market", {"platform", "door/number_text"}},
    {"door", {"platform", "door/number_text"}},
    {"game/rules", {"platform", "door/number_text", "market"}},
    {"game/dialogue", {"platform", "door/number_text", "market", "door", "game/rules"}},
    {"game/trading", {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue"}},
    {"game/options", {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue"}},
    {"game/info",
     {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue", "game/options"}},
    {"game", {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue", "game/trading",
              "game/options", "game/info"}},
    {"web", {"platform", "door/number_text", "market"}},
    {"maint", {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue", "game/trading",
               "game/options", "game/info", "game", "web"}},
    {"setup", {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue", "game/trading",
               "game/options", "game/info", "game"}},
    {"editor", {"platform", "door/number_text", "market", "door", "game/rules", "game/dialogue", "game/trading",
                "game/options", "game/info", "game"}},
    {"tests", {"*"}},
    {"bench", {"*"}},
    {"fuzz", {"*"}},
    {"tools", {"*"}},
};

// Folders of the tree that hold no C++ of the project.
const std::set<std::string> kOtherFolders = {"build", "cmake", "data", "docs", "scripts"};

// The room of a path inside the tree ("game/trading/buy.cpp" -> "game/trading",
// "game/session/log_on.cpp" -> "game"), by the longest matching name.
const Room* roomOf(const std::string& path) {
  const Room* best = nullptr;
  for (const Room& room : kRooms) {
    const std::string& n = room.name;
    bool inside = path.rfind(n + "/", 0) == 0 || path.rfind(n + ".", 0) == 0;
    if (inside && (best == nullptr || n.size() > best->name.size())) best = &room;
  }
  return best;
}

bool isSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

TEST(IncludeDirection, EveryIncludePointsAtItsOwnRoomOrBelow) {
  const fs::path root = QX_SOURCE_DIR;
  const std::string include = R"re(^\s*#\s*include\s*"([^"]+)")re";
  std::vector<std::string> wrong;
  int files = 0;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string folder = top.path().filename();
    if (!top.is_directory() || folder[0] == '.' || kOtherFolders.count(folder) || folder.rfind("build", 0) == 0) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      const Room* from = roomOf(file);
      if (from == nullptr) {
        wrong.push_back(file + ": its folder has no room in kRooms");
        continue;
      }
      ++files;
      std::ifstream in(entry.path());
      int lineNumber = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::optional<std::vector<std::string>> m = firstMatch(line, include);
        if (!m) continue;
        const std::string target = (*m)[1];
        const Room* to = roomOf(target);
        if (to == nullptr) {
          if (target.find('/') != std::string::npos) wrong.push_back(file + ":" + std::to_string(lineNumber) + ": " + target + " is in no room");
          continue;  // a file beside it, by its bare name
        }
        if (to == from || from->mayInclude.count("*") || from->mayInclude.count(to->name)) continue;
        wrong.push_back(file + ":" + std::to_string(lineNumber) + ": " + from->name + " includes " + target +
                        " (room " + to->name + ", not below it)");
      }
    }
  }
  EXPECT_GT(files, 100);  // the tree was found
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

TEST(IncludeDirection, TheRuleSeesAnUpwardInclude) {
  // market may not include the door framework, nor platform the market.
  EXPECT_EQ(roomOf("market/records.cpp")->mayInclude.count(roomOf("door/terminal.h")->name), 0u);
  EXPECT_EQ(roomOf("platform/clock.cpp")->mayInclude.count(roomOf("market/records.h")->name), 0u);
  EXPECT_EQ(roomOf("door/number_text.cpp")->name, "door/number_text");
  EXPECT_EQ(roomOf("game/rules/option_pricing.cpp")->name, "game/rules");
  EXPECT_EQ(roomOf("game/trading/buy_command.cpp")->name, "game/trading");
  // The game's own folders stack too: a trade may not reach up into the session.
  EXPECT_EQ(roomOf("game/trading/buy_command.cpp")->mayInclude.count(roomOf("game/session/play_game.h")->name), 0u);
  EXPECT_EQ(roomOf("editor/report_main.cpp")->mayInclude.count("maint"), 0u);
  EXPECT_EQ(roomOf("web/site_writer.cpp")->mayInclude.count("maint"), 0u);
}

TEST(IncludeDirection, TheStoreIncludesNothingOfTheMarketAboveIt) {
  // market/'s store (the record files' bytes, journal, locks, switch, commit)
  // and what it stands on may include from market/ only each other and the
  // record codecs: never the decoded market or anything built on it.
  const std::set<std::string> store = {"market_store", "market_journal", "market_lock",    "market_switch",
                                       "market_file_names", "file_io",  "sealed_envelope", "record_block"};
  const std::set<std::string> codecs = {"records", "byte_coding", "stock_layout", "trader_layout", "position_layout",
                                        "message_layout"};
  const fs::path folder = fs::path(QX_SOURCE_DIR) / "market";
  const std::string include = R"re(^\s*#\s*include\s*"market/([a-z_]+)\.h")re";
  int storeFiles = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!isSource(entry.path()) || store.count(entry.path().stem().string()) == 0) continue;
    ++storeFiles;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      const std::optional<std::vector<std::string>> m = firstMatch(line, include);
      if (m && store.count((*m)[1]) == 0 && codecs.count((*m)[1]) == 0) {
        ADD_FAILURE() << entry.path().filename().string() << " includes market/" << (*m)[1] << ".h, above the store";
      }
    }
  }
  EXPECT_GE(storeFiles, 14);
}

}  // namespace include_direction_test
