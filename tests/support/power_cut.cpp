/*
 * Works out what a power cut could leave on disk during a recorded run, and checks that a market
 * opens from each such state. Replay steps through the logged file calls, keeping what the program
 * sees apart from what the disk is sure to hold: a file's bytes become durable when that file is
 * synced, its name when the folder is synced. powerCuts stops before each sync or folder change,
 * gives the changes still undecided a fate and builds the resulting folder. badPowerCutStates
 * writes those folders out, opens them, and accepts only a market the run had between changes.
 */
#include "tests/support/power_cut.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>

#include "market/market.h"
#include "market/market_journal.h"
#include "market/market_switch.h"
#include "platform/failure.h"
#include "tests/support/market_snapshot.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kSector = 512;
// Negative, so that it cannot be taken for an index into Replay::nodes; -1 is used where there is
// no node at all.
constexpr int kFolderNode = -2;

struct DataChange {
  bool truncate = false;
  std::int64_t offset = 0;  // a truncate: the new length
  LoggedBytes bytes;
};

// A file's contents apart from its name, so a rename, link or unlink leaves it untouched. current
// equals durable with all of pending applied in order.
struct Node {
  LoggedBytes current;
  LoggedBytes durable;
  std::vector<DataChange> pending;  // since the last sync
};

// A change of names waiting for its folder's sync. path2 is the new name of a rename or link and
// empty otherwise; node is the file concerned, -1 for an unlink.
struct FolderChange {
  FileCallKind kind;
  std::string path, path2;
  int node = -1;
};

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// from and to are positions in the file, not in the change, and limit which bytes are copied; a
// negative to means up to the end. They have no effect on a truncate.
void applyChange(LoggedBytes& b, const DataChange& c, std::int64_t from = 0, std::int64_t to = -1) {
  if (c.truncate) {
    b.resize(static_cast<std::size_t>(c.offset));
    return;
  }
  const std::int64_t end = c.offset + static_cast<std::int64_t>(c.bytes.size());
  if (to < 0) to = end;
  from = std::max(from, c.offset);
  to = std::min(to, end);
  // The file grows to the full length even when only part is copied. A write of 1000 bytes at 100
  // to an empty file, cut at 512, leaves 1100 bytes with 100 to 511 written and zeros elsewhere.
  if (static_cast<std::int64_t>(b.size()) < end) b.resize(static_cast<std::size_t>(end), 0);
  for (std::int64_t at = from; at < to; ++at) b[static_cast<std::size_t>(at)] = c.bytes[static_cast<std::size_t>(at - c.offset)];
}

// Where a change's first sector ends.
std::int64_t firstSectorEnd(const DataChange& c) { return (c.offset / kSector + 1) * kSector; }

// firstSectorOnly keeps a write's bytes up to the first sector boundary after its start;
// zeroFirstSector keeps the whole write but zeros that part. For a long write at 700 the part is
// 700 to 1023.
enum class Fate { keep, drop, zeroFirstSector, firstSectorOnly };
const char* fateName(Fate f) {
  switch (f) {
    case Fate::keep: return "kept";
    case Fate::drop: return "lost";
    case Fate::zeroFirstSector: return "first sector zeros";
    case Fate::firstSectorOnly: return "first sector only";
  }
  return "";
}

// One thing a cut decides: a run of a file's unsynced changes, or a folder change.
struct Pending {
  int node = -1;                 // data: the file
  std::vector<std::size_t> changes;  // data: its pending changes taken together
  int folderChange = -1;         // else: the folder change
  std::string what;
};

// names, pendingFolder and durableNames do for names what current, pending and durable do for
// contents. Nodes are not removed, so their indexes stay good after an unlink.
struct Replay {
  std::vector<Node> nodes;
  std::map<std::string, int> names, durableNames;
  std::vector<FolderChange> pendingFolder;
  std::map<int, int> fds;

  int addNode(LoggedBytes b = {}) {
    nodes.push_back(Node{b, b, {}});
    return static_cast<int>(nodes.size()) - 1;
  }

  void change(int fd, DataChange c) {
    const auto it = fds.find(fd);
    // A file opened before the recording began: what it held is unknown.
    if (it == fds.end()) throw std::logic_error("a write to a file opened before its calls were recorded");
    Node& n = nodes[static_cast<std::size_t>(it->second)];
    applyChange(n.current, c);
    n.pending.push_back(std::move(c));
  }

  void folderChange(FolderChange c) { pendingFolder.push_back(std::move(c)); }

  void step(const FileCall& c) {
    switch (c.kind) {
      case FileCallKind::open: {
        auto it = names.find(c.path);
        int node;
        if (it == names.end()) {
          node = addNode();
          names[c.path] = node;
          if (c.created) {
            folderChange({FileCallKind::open, c.path, "", node});
          } else {
            durableNames[c.path] = node;  // there before the run, outside what the test gave
          }
        } else {
          node = it->second;
        }
        fds[c.fd] = node;
        // The truncate is a pending change like a write, so a cut can still bring the old contents
        // back. A file just created is empty and needs none.
        if ((c.flags & O_TRUNC) != 0 && !c.created) change(c.fd, DataChange{true, 0, {}});
        break;
      }
      case FileCallKind::duplicate:
        if (fds.count(c.fd)) fds[c.fd2] = fds[c.fd];
        break;
      case FileCallKind::close:
        // Closing syncs nothing: the file's pending changes stay undecided.
        fds.erase(c.fd);
        break;
      case FileCallKind::write:
        change(c.fd, DataChange{false, c.offset, c.bytes});
        break;
      case FileCallKind::truncate:
        change(c.fd, DataChange{true, c.offset, {}});
        break;
      case FileCallKind::sync:
        if (fds.count(c.fd)) {
          // Only the contents become durable. A new file that is synced can still be missing after
          // a cut until its folder is synced too.
          Node& n = nodes[static_cast<std::size_t>(fds[c.fd])];
          n.durable = n.current;
          n.pending.clear();
        }
        break;
      case FileCallKind::syncFolder: {
        std::vector<FolderChange> still;
        for (const FolderChange& f : pendingFolder) {
          // A rename or link counts for the folder of its new name. Changes in other folders keep
          // waiting, in their old order.
          if (parentOf(f.kind == FileCallKind::rename || f.kind == FileCallKind::link ? f.path2 : f.path) == c.path) {
            applyFolderChange(durableNames, f);
          } else {
            still.push_back(f);
          }
        }
        pendingFolder = std::move(still);
        break;
      }
      case FileCallKind::rename:
        if (names.count(c.path)) {
          const int node = names[c.path];
          names.erase(c.path);
          names[c.path2] = node;
          folderChange({c.kind, c.path, c.path2, node});
        }
        break;
      case FileCallKind::unlink:
        names.erase(c.path);
        folderChange({c.kind, c.path, "", -1});
        break;
      case FileCallKind::link:
        if (names.count(c.path)) {
          names[c.path2] = names[c.path];
          folderChange({c.kind, c.path, c.path2, names[c.path]});
        }
        break;
      case FileCallKind::makeFolder:
        names[c.path] = kFolderNode;
        folderChange({c.kind, c.path, "", kFolderNode});
        break;
    }
  }

  static void applyFolderChange(std::map<std::string, int>& into, const FolderChange& f) {
    switch (f.kind) {
      case FileCallKind::rename:
        if (!into.count(f.path) || into[f.path] != f.node) return;  // its file never reached the disk
        into.erase(f.path);
        into[f.path2] = f.node;
        break;
      case FileCallKind::unlink:
        into.erase(f.path);
        break;
      case FileCallKind::link:
        if (!into.count(f.path) || into[f.path] != f.node) return;
        into[f.path2] = f.node;
        break;
      default:
        into[f.path] = f.node;
        break;
    }
  }

  std::vector<Pending> pending() const {
    std::vector<Pending> all;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      const Node& node = nodes[n];
      if (node.pending.empty()) continue;
      std::string name = "?";
      for (const auto& [path, id] : names) {
        if (id == static_cast<int>(n)) name = path;
      }
      // A file written many times since its sync (a file made whole) decides as one.
      if (node.pending.size() > 3) {
        // From four changes on, one item stands for all of them, so fatesFor adds six lists for
        // the file instead of six for each change.
        Pending p{static_cast<int>(n), {}, -1, std::to_string(node.pending.size()) + " writes of " + name};
        for (std::size_t k = 0; k < node.pending.size(); ++k) p.changes.push_back(k);
        all.push_back(p);
        continue;
      }
      for (std::size_t k = 0; k < node.pending.size(); ++k) {
        const DataChange& c = node.pending[k];
        all.push_back(Pending{static_cast<int>(n), {k}, -1,
                              (c.truncate ? "truncate of " : "write at " + std::to_string(c.offset) + " of ") + name});
      }
    }
    for (std::size_t k = 0; k < pendingFolder.size(); ++k) {
      const FolderChange& f = pendingFolder[k];
      const char* kind = f.kind == FileCallKind::rename ? "rename " : f.kind == FileCallKind::unlink ? "unlink "
                         : f.kind == FileCallKind::link ? "link " : "create ";
      all.push_back(Pending{-1, {}, static_cast<int>(k), kind + f.path + (f.path2.empty() ? "" : " -> " + f.path2)});
    }
    return all;
  }

  FolderImage image(const std::vector<Pending>& items, const std::vector<Fate>& fates) const {
    std::map<std::string, int> entries = durableNames;
    std::map<std::pair<int, std::size_t>, Fate> changeFates;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k].folderChange >= 0) continue;
      // For a run of five writes, firstSectorOnly tears the first and loses the other four, while
      // zeroFirstSector zeros the start of the first and keeps the other four.
      for (std::size_t c : items[k].changes) {
        // Of a run taken together, only its first change is torn; the rest go as the first does.
        const Fate f = c == items[k].changes.front() ? fates[k]
                       : (fates[k] == Fate::drop || fates[k] == Fate::firstSectorOnly ? Fate::drop : Fate::keep);
        changeFates[{items[k].node, c}] = f;
      }
    }
    // The kept changes are applied in the order they were made, since a later rename can depend on
    // an earlier create.
    for (std::size_t k = 0; k < pendingFolder.size(); ++k) {
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].folderChange == static_cast<int>(k) && fates[i] == Fate::keep) applyFolderChange(entries, pendingFolder[k]);
      }
    }
    FolderImage out;
    for (const auto& [path, node] : entries) {
      if (node < 0) continue;
      const std::string parent = parentOf(path);
      // A file is out of reach when the entry for its folder was lost, even if its own name and
      // bytes were kept.
      if (parent != "." && (!entries.count(parent) || entries.at(parent) != kFolderNode)) continue;
      const Node& n = nodes[static_cast<std::size_t>(node)];
      LoggedBytes b = n.durable;
      for (std::size_t c = 0; c < n.pending.size(); ++c) {
        const DataChange& change = n.pending[c];
        // A change without a fate is kept, which imageAfterCalls relies on when it passes no
        // items.
        const Fate f = changeFates.count({node, c}) ? changeFates.at({node, c}) : Fate::keep;
        if (f == Fate::keep) applyChange(b, change);
        if (f == Fate::firstSectorOnly) applyChange(b, change, 0, firstSectorEnd(change));
        if (f == Fate::zeroFirstSector) {
          applyChange(b, change);
          if (!change.truncate) {
            const std::int64_t end = std::min(firstSectorEnd(change), change.offset + static_cast<std::int64_t>(change.bytes.size()));
            std::fill(b.begin() + change.offset, b.begin() + end, 0);
          }
        }
      }
      out[path] = std::move(b);
    }
    return out;
  }

  // The seven data files as they are now, when no change is under way.
  bool quiescent(std::vector<std::string>& files) const {
    // The switch marker, or a journal with a nonzero byte among its first 20, means a change is
    // under way, and files is then left as it was. An empty or missing journal does not count as
    // one.
    if (names.count(kSwitchMarkerFileName)) return false;
    const auto journal = names.find(kMarketJournalFileName);
    if (journal != names.end()) {
      const LoggedBytes& j = nodes[static_cast<std::size_t>(journal->second)].current;
      for (std::size_t k = 0; k < std::min<std::size_t>(j.size(), 20); ++k) {
        if (j[k] != 0) return false;
      }
    }
    files.clear();
    // The order must match dataFileContents, and a missing file is "" in both, because
    // badPowerCutStates compares the two lists whole.
    for (const char* name : {"QXSTOCKS.dat", "QXTRADER.dat", "QXOWNERS.dat", "QXOPTION.dat", "QXSMSG.dat",
                             "QXPMSG.dat", "QXNEWS.dat"}) {
      const auto it = names.find(name);
      const LoggedBytes* b = it == names.end() || it->second < 0 ? nullptr : &nodes[static_cast<std::size_t>(it->second)].current;
      files.push_back(b ? std::string(reinterpret_cast<const char*>(b->data()), b->size()) : "");
    }
    return true;
  }
};

// Writes, truncates and creates are no cut points of their own: they stay pending until a sync, so
// the next cut decides about them.
bool isCutPoint(FileCallKind k) {
  return k == FileCallKind::sync || k == FileCallKind::syncFolder || k == FileCallKind::rename ||
         k == FileCallKind::unlink || k == FileCallKind::link || k == FileCallKind::makeFolder;
}

// The fates tried at one cut: all kept, all lost, each one alone otherwise
// than the rest (kept or lost), and a few drawn at random.
std::vector<std::vector<Fate>> fatesFor(const std::vector<Pending>& items, std::mt19937& draw) {
  // A file item adds six lists and a folder item two. One of each gives 2 + 6 + 2 and 6 random
  // ones, 16 in all; cutHere drops those that lead to a folder already seen.
  const std::size_t n = items.size();
  std::vector<std::vector<Fate>> all = {std::vector<Fate>(n, Fate::keep), std::vector<Fate>(n, Fate::drop)};
  auto choices = [&](std::size_t k) {
    std::vector<Fate> f = {Fate::keep, Fate::drop};
    if (items[k].folderChange < 0) {
      f.push_back(Fate::zeroFirstSector);
      f.push_back(Fate::firstSectorOnly);
    }
    return f;
  };
  for (std::size_t k = 0; k < n; ++k) {
    for (Fate f : choices(k)) {
      for (Fate rest : {Fate::keep, Fate::drop}) {
        if (f == rest) continue;
        std::vector<Fate> one(n, rest);
        one[k] = f;
        all.push_back(one);
      }
    }
  }
  for (int r = 0; r < 6 && n > 1; ++r) {
    std::vector<Fate> mixed;
    for (std::size_t k = 0; k < n; ++k) {
      const std::vector<Fate> c = choices(k);
      mixed.push_back(c[std::uniform_int_distribution<std::size_t>(0, c.size() - 1)(draw)]);
    }
    all.push_back(mixed);
  }
  return all;
}

// The lengths and NUL bytes keep the entries apart, so two different images cannot give the same
// text.
std::string key(const FolderImage& image) {
  std::string k;
  for (const auto& [path, bytes] : image) {
    k += path;
    k += '\0';
    k += std::to_string(bytes.size());
    k += '\0';
    k.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return k;
}

}  // namespace

FolderImage readFolderImage(const std::string& folder) {
  FolderImage image;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = fileContents(entry.path().string());
    LoggedBytes& stored = image[fs::relative(entry.path(), folder).string()];
    stored.resize(bytes.size());
    if (!bytes.empty()) std::memcpy(stored.data(), bytes.data(), bytes.size());
  }
  return image;
}

void writeFolderImage(const std::string& folder, const FolderImage& image) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  for (const auto& [path, bytes] : image) {
    const fs::path p = fs::path(folder) / path;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are handed over before
    // anything opens the file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

namespace {

// The starting files count as fully on disk, names and contents. A path such as a/b/c also enters
// the folders a/b and a, without which image would leave the file out.
Replay startingFrom(const FolderImage& start) {
  Replay r;
  for (const auto& [path, bytes] : start) {
    for (std::string parent = parentOf(path); parent != "."; parent = parentOf(parent)) {
      r.names[parent] = r.durableNames[parent] = kFolderNode;
    }
    r.names[path] = r.durableNames[path] = r.addNode(bytes);
  }
  return r;
}

}  // namespace

FolderImage imageAfterCalls(const FileCallLog& log, const FolderImage& start, std::size_t calls) {
  Replay r = startingFrom(start);
  for (std::size_t k = 0; k < calls && k < log.size(); ++k) r.step(log[k]);
  // Everything there as the program left it: no pending change lost.
  r.durableNames = r.names;
  r.pendingFolder.clear();
  return r.image({}, {});
}

PowerCuts powerCuts(const FileCallLog& log, const FolderImage& start) {
  Replay r = startingFrom(start);
  PowerCuts cuts;
  std::set<std::string> seen;
  std::set<std::vector<std::string>> quiet;
  // A fixed seed, so a failing state comes up again in the next run over the same log.
  std::mt19937 draw(20270316);
  auto cutHere = [&](const std::string& where) {
    const std::vector<Pending> items = r.pending();
    for (const std::vector<Fate>& fates : fatesFor(items, draw)) {
      FolderImage image = r.image(items, fates);
      if (!seen.insert(key(image)).second) continue;
      std::string what = where;
      for (std::size_t k = 0; k < items.size(); ++k) what += "; " + items[k].what + " " + fateName(fates[k]);
      cuts.states.push_back({what, std::move(image)});
    }
  };
  auto noteQuiet = [&] {
    std::vector<std::string> files;
    if (r.quiescent(files) && quiet.insert(files).second) cuts.quiescent.push_back(files);
  };
  // The starting market counts as one the run had, since a cut may undo everything.
  noteQuiet();
  int cut = 0;
  for (std::size_t k = 0; k < log.size(); ++k) {
    // The cut comes before the step, so the call's own effect is not in it. Cuts are numbered from
    // 1, calls from 0.
    if (isCutPoint(log[k].kind)) cutHere("cut " + std::to_string(++cut) + " before call " + std::to_string(k));
    r.step(log[k]);
    noteQuiet();
  }
  cutHere("cut after the last call");
  return cuts;
}

// Returns one line for each state that fails, so an empty result means that every state opened as
// a market from cuts.quiescent and passed alsoCheck where one was given.
std::vector<std::string> badPowerCutStates(
    const PowerCuts& cuts,
    const std::function<std::string(const std::string& folder, const std::vector<std::string>& opened)>& alsoCheck) {
  std::vector<std::string> bad;
  ScratchFolder folder("power-cut");
  for (const PowerCutState& s : cuts.states) {
    writeFolderImage(folder.path, s.image);
    CurrentDirectoryGuard here(folder.path);
    std::string problem;
    try {
      Market m = openMarket();
      closeMarket(m);
      // Read after closeMarket, so that whatever opening and closing wrote is compared too.
      const std::vector<std::string> opened = dataFileContents(folder.path);
      if (std::find(cuts.quiescent.begin(), cuts.quiescent.end(), opened) == cuts.quiescent.end()) {
        problem = "opened as a market the run never had";
      } else if (alsoCheck) {
        problem = alsoCheck(folder.path, opened);
      }
    } catch (const Failure& f) {
      // Only a Failure is noted as a bad state; another exception ends the whole check.
      problem = std::string("did not open: ") + f.what();
    }
    if (!problem.empty()) bad.push_back(problem + " [" + s.what + "]");
  }
  return bad;
}
