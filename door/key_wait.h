#pragma once
// The door's one wait for input: every line input and the chat loop over it.

#include "door/door_session.h"

enum class KeySource { local, remote };

struct CallKey {
  KeySource source = KeySource::local;
  unsigned char byte = 0;
};

// Which side's waiting keys come first: the line input takes the sysop's, the
// chat the caller's.
enum class KeyOrder { sysopFirst, callerFirst };

// The next key of the call, from the sysop's keyboard or the caller's line,
// Enter settled to one CR. Until one comes: tests the carrier (ending the
// call when it is lost), runs the supervision tick, acts on the sysop keys,
// sends the gathered output, and blocks in poll() until input arrives or the
// next deadline of the tick (status clock, time warning, inactivity) is due.
CallKey waitForKey(DoorSession& s, KeyOrder order = KeyOrder::sysopFirst);
