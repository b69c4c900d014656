#pragma once
// The commit point of setup's switch to a new market. Setup writes the seven
// new data files under their temporary names and syncs them; then the marker
// QXSWITCH.mrk (written beside and renamed, so it is whole or absent) names the
// seven, and from that moment the new market is the market. The files are then
// renamed into place and the marker removed. A program opening the market
// finishes a switch whose marker it finds; temporary data files without a
// marker belong to a setup that stopped before its commit point and are removed.
//
// Layout: a sealed envelope (market/sealed_envelope.h) "QXSWITCH", version 1;
// the body: the file count (uint8) and per file its name as it is in the
// market folder (uint8 length + text).

#include <string>
#include <vector>

#include "market/records.h"

constexpr const char* kSwitchMarkerFileName = "QXSWITCH.mrk";

// The text programs show (and the door logs) when they finished a stopped setup's switch.
constexpr const char* kSwitchFinishedText = "Unfinished market setup completed from QXSWITCH.mrk";

Bytes encodeSwitchMarker(const std::vector<std::string>& names);
// The names a marker holds; Failure of the kind damaged, naming `path`, unless
// it is whole, this system's, and names each of the seven data files once.
std::vector<std::string> decodeSwitchMarker(const Bytes& marker, const std::string& path);

// Setup's switch, its market lock held: the temporary files of `names` (the
// seven data files as named in `folder`) are written; syncs them and the
// folder, writes the marker, renames them into place and removes the marker. Throws Failure; a
// failure before the marker is in place leaves the old market as it was, one
// after it leaves the switch for the next program to finish.
void switchToNewMarket(const std::vector<std::string>& names, const std::string& folder = ".");

bool switchMarkerExists(const std::string& folder = ".");

// For a program opening the market, its market lock held, before it opens a
// data file; takes the write lock when there is anything to do. Finishes a
// stopped setup's switch (true), or removes the temporary data files of one
// that never reached its commit point (false, as when there was nothing). A
// damaged or foreign marker is left as it is and nothing is written: Failure
// of the kind damaged, naming it. Only a setup, which has the market to
// itself, leaves a marker: no program has a data file open from before the
// switch while it is finished, so opening is the one place to look for one.
bool finishMarketSwitch(const std::string& folder = ".");
