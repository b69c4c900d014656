#pragma once
// The market as maintenance works on it: the one decoded Market, every
// record decoded at the start of the run (decodeAllRecords), so that the
// steps can pass over its vectors in record order (m.traders[k] is record
// k + 2 ...) as well as look records up.

#include "market/market.h"
