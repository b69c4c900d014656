#pragma once
// A connected TCP pair on 127.0.0.1, as a BBS holds a caller's connection:
// `client` is the caller's end, `server` the accepted end a BBS hands to a
// door. Both close on exec; the caller owns and closes them.

struct LoopbackConnection {
  int client = -1;
  int server = -1;
};

// Throws std::runtime_error when the loopback cannot be used.
LoopbackConnection openLoopbackConnection();
