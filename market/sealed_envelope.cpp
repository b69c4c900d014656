/*
 * Builds and checks envelopes made of a 20-byte header and a body. Building writes the header with
 * a zero seal, then the body, then the seal, which is computed from the body bytes already in
 * place, so putSeal has to come last. Opening runs its checks in an order where each early return
 * leaves the state that fits what has been seen so far.
 */
#include "market/sealed_envelope.h"

#include <algorithm>
#include <cstring>

#include "market/byte_coding.h"

namespace {

// Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
  // The top byte is widened before its shift; as a plain int, a byte of 128 or more would run into
  // the sign bit.
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

void putUnsealedHeader(Bytes& envelope, const char (&magic)[8], std::uint32_t version) {
  std::memcpy(envelope.data(), magic, 8);
  put32(envelope, 8, version);
  put32(envelope, kEnvelopeSealOffset, 0);
  put32(envelope, kEnvelopeSealOffset + 4, 0);
}

Bytes envelopeSeal(const Bytes& envelope) {
  Bytes seal(kEnvelopeSealLength, 0);
  // The envelope must already hold its 20 header bytes, since this unsigned difference would wrap
  // round for a shorter one.
  const std::size_t length = envelope.size() - kEnvelopeHeaderLength;
  put32(seal, 0, static_cast<std::uint32_t>(length));
  put32(seal, 4, fnv1aChecksum(envelope.data() + kEnvelopeHeaderLength, length));
  return seal;
}

void putSeal(Bytes& envelope) {
  const Bytes seal = envelopeSeal(envelope);
  std::copy(seal.begin(), seal.end(), envelope.begin() + static_cast<std::ptrdiff_t>(kEnvelopeSealOffset));
}

Bytes sealedEnvelope(const char (&magic)[8], std::uint32_t version, const Bytes& body) {
  Bytes b(kEnvelopeHeaderLength + body.size(), 0);
  putUnsealedHeader(b, magic, version);
  std::copy(body.begin(), body.end(), b.begin() + static_cast<std::ptrdiff_t>(kEnvelopeHeaderLength));
  putSeal(b);
  return b;
}

OpenedEnvelope openEnvelope(const Bytes& b, const char (&magic)[8], std::uint32_t version, bool trailing) {
  OpenedEnvelope e;
  // For an empty file this is 0, and all_of over no bytes is true, so it comes out unsealed too.
  const std::size_t headerSeen = std::min(b.size(), kEnvelopeHeaderLength);
  // A header of zeros: never written, put to rest, or its first sector lost
  // before the sync; once sealed and synced it is never zero again.
  if (std::all_of(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(headerSeen), [](std::uint8_t c) { return c == 0; })) {
    return e;
  }
  // A file shorter than the magic is compared only as far as it goes: 5 matching bytes are a
  // header cut short, not a foreign file.
  if (std::memcmp(b.data(), magic, std::min(headerSeen, sizeof magic)) != 0) {
    e.state = EnvelopeState::foreign;
    return e;
  }
  // Cut off inside its header: the seal, the last of it, was never written.
  if (b.size() < kEnvelopeHeaderLength) return e;
  e.version = get32(b, 8);
  const std::uint32_t length = get32(b, kEnvelopeSealOffset);
  const std::uint32_t checksum = get32(b, kEnvelopeSealOffset + 4);
  if (length == 0 && checksum == 0) return e;
  // A seal exists from here on, so a failed check means damage.
  e.state = EnvelopeState::damaged;
  const std::size_t room = b.size() - kEnvelopeHeaderLength;
  // The length is held against the room before the checksum reads that many bytes. In a 30-byte
  // file the room is 10: a length of 8 passes only with trailing, 12 never does.
  if (e.version != version || length > room || (!trailing && length != room)) return e;
  if (checksum != fnv1aChecksum(b.data() + kEnvelopeHeaderLength, length)) return e;
  e.state = EnvelopeState::sealed;
  e.bodyLength = length;
  return e;
}
