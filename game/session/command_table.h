#pragma once
// The commands of the prompt, in one table: the letter the prompt accepts, the
// line of the help menu, whether only the sysop may use it, and its action.

#include <span>

#include "game/dialogue/game_state.h"

using CommandAction = PromptEntry (*)(GameState& g);

struct CommandEntry {
  char letter;
  const char* helpLine;  // nullptr: accepted, but not listed in the help menu
  bool sysopOnly;        // anyone else gets the bad-command answer
  CommandAction action;
};

// Every command, in the order of the help menu.
std::span<const CommandEntry> commandTable();
// The entry of an accepted command word, or nullptr.
const CommandEntry* commandFor(const std::string& word);
