#pragma once
// Calls and puts. The option record keeps its kind as the two letters "CA" or
// "PU"; the game and maintenance read and write that field only through here.

#include <optional>
#include <string>

#include "market/records.h"

enum class OptionKind { call, put };

// The record's field for `kind`: "CA" or "PU".
std::string optionKindField(OptionKind kind);
// The kind the record's field names; nothing for any other two bytes (a free
// record's blanks, a damaged record).
std::optional<OptionKind> optionKindOf(const OptionPosition& holding);
// True for a record whose field is "CA".
bool isCall(const OptionPosition& holding);
