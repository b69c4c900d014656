#pragma once
// The telnet protocol on a caller's line that is a network stream, through
// libtelnet: the client's negotiation is answered and never reaches the game,
// the door asks for character mode (it echoes, no go-aheads) and 8-bit binary,
// a caller's byte 255 (sent as IAC IAC) arrives as one 255, and every 255 the
// door sends is doubled.
//
// A stream a BBS has already decoded carries no negotiation, and the same
// requests from the door would show there as stray characters. So a stream
// that may be either (a socket the BBS hands over) speaks telnet only from the
// first negotiation the peer sends; one that can only be the caller's own
// connection (a socket on the door's standard input) speaks it at once.

#include <memory>
#include <string>
#include <string_view>

struct telnet_t;

enum class TelnetStart { atOnce, whenPeerNegotiates };

struct TelnetStream {
  TelnetStart start = TelnetStart::whenPeerNegotiates;
  bool spoken = false;      // negotiation is answered and IAC doubled from here on
  bool heldIac = false;     // an undecided stream's last byte was IAC; the next one decides
  telnet_t* protocol = nullptr;
  std::string toPeer;       // bytes waiting to be sent: answers, requests, encoded text
  std::string* dataOut = nullptr;  // where the protocol's decoded bytes go during a receive

  TelnetStream() = default;
  TelnetStream(const TelnetStream&) = delete;
  TelnetStream& operator=(const TelnetStream&) = delete;
  ~TelnetStream();
};

// With TelnetStart::atOnce the door's requests are already waiting in toPeer.
std::shared_ptr<TelnetStream> makeTelnetStream(TelnetStart start);
// Takes bytes from the peer: the caller's own bytes are appended to `data`,
// whatever the protocol answers waits in toPeer.
void telnetReceive(TelnetStream& t, std::string_view bytes, std::string& data);
// Puts the door's `text` into toPeer, with 255 doubled once telnet is spoken.
void telnetSend(TelnetStream& t, std::string_view text);
