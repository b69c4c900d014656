#include "platform/telnet_stream.h"

#include <libtelnet.h>

#include <new>

namespace {

constexpr unsigned char kIac = TELNET_IAC;
// IAC followed by one of these is a telnet command (IAC IAC is a data byte 255).
constexpr unsigned char kFirstCommand = TELNET_SE;
constexpr unsigned char kLastCommand = TELNET_DONT;

// What the door agrees to: it echoes and suppresses go-aheads itself, and
// takes and sends 8-bit binary. Everything else the client offers or asks
// for (terminal type, window size, line mode ...) is refused.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

void onEvent(telnet_t*, telnet_event_t* event, void* userData) {
  TelnetStream& t = *static_cast<TelnetStream*>(userData);
  switch (event->type) {
    case TELNET_EV_DATA:
      if (t.dataOut != nullptr) t.dataOut->append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_SEND:
      t.toPeer.append(event->data.buffer, event->data.size);
      break;
    default:
      // Negotiation is answered by the option table; subnegotiations (window
      // size, terminal type), commands and malformed sequences are dropped.
      break;
  }
}

void beginSpeaking(TelnetStream& t) {
  t.spoken = true;
  t.protocol = telnet_init(kOptions, onEvent, 0, &t);
  if (t.protocol == nullptr) throw std::bad_alloc();
  // Character mode: the client stops echoing and sends each key as it is typed.
  telnet_negotiate(t.protocol, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(t.protocol, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(t.protocol, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(t.protocol, TELNET_DO, TELNET_TELOPT_BINARY);
}

bool isCommand(unsigned char c) { return c >= kFirstCommand && c <= kLastCommand; }

void decode(TelnetStream& t, std::string_view bytes, std::string& data) {
  t.dataOut = &data;
  telnet_recv(t.protocol, bytes.data(), bytes.size());
  t.dataOut = nullptr;
}

}  // namespace

TelnetStream::~TelnetStream() {
  if (protocol != nullptr) telnet_free(protocol);
}

std::shared_ptr<TelnetStream> makeTelnetStream(TelnetStart start) {
  auto t = std::make_shared<TelnetStream>();
  t->start = start;
  if (start == TelnetStart::atOnce) beginSpeaking(*t);
  return t;
}

void telnetReceive(TelnetStream& t, std::string_view bytes, std::string& data) {
  if (t.spoken) {
    decode(t, bytes, data);
    return;
  }
  std::string pending;
  if (t.heldIac) pending.push_back(static_cast<char>(kIac));
  pending.append(bytes);
  t.heldIac = false;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (static_cast<unsigned char>(pending[i]) != kIac) continue;
    if (i + 1 == pending.size()) {
      data.append(pending, 0, i);
      t.heldIac = true;
      return;
    }
    if (!isCommand(static_cast<unsigned char>(pending[i + 1]))) {
      ++i;  // a 255 pair, or a 255 before another byte: data as it came
      continue;
    }
    data.append(pending, 0, i);
    beginSpeaking(t);
    decode(t, std::string_view(pending).substr(i), data);
    return;
  }
  data.append(pending);
}

void telnetSend(TelnetStream& t, std::string_view text) {
  if (t.spoken) {
    telnet_send(t.protocol, text.data(), text.size());
  } else {
    t.toPeer.append(text);
  }
}
