#pragma once
// The one layout of the files that must be found whole or recognised as never
// finished: the rollback journal and setup's switch marker.
//
// "MAGICxxx" (8 bytes), version (uint32), body length and body checksum
// (uint32 each, FNV-1a), then the body. Length and checksum are the seal: 0
// until the body is on the disk. A writer that syncs the body before it
// writes the seal can tell a file cut off before its seal from one damaged
// after it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "market/records.h"

constexpr std::size_t kEnvelopeHeaderLength = 20;
constexpr std::size_t kEnvelopeSealOffset = 12;
constexpr std::size_t kEnvelopeSealLength = 8;

// The header, its seal still zero, put into the first 20 bytes of
// `envelope`, its body after them (a big body is built in place, not copied).
void putUnsealedHeader(Bytes& envelope, const char (&magic)[8], std::uint32_t version);
// The seal of such an envelope: its 8 bytes.
Bytes envelopeSeal(const Bytes& envelope);
// The same seal put into its place in the header.
void putSeal(Bytes& envelope);
// The whole file, sealed.
Bytes sealedEnvelope(const char (&magic)[8], std::uint32_t version, const Bytes& body);

enum class EnvelopeState {
  unsealed,  // nothing sealed: empty, a header still zero or with no seal, or a header lost before its sync
  foreign,   // not this system's file
  damaged,   // sealed, but not whole, or of an unknown version
  sealed,
};

struct OpenedEnvelope {
  EnvelopeState state = EnvelopeState::unsealed;
  std::uint32_t version = 0;
  std::size_t bodyLength = 0;  // sealed: the body is bytes 20 ... 20 + bodyLength
};

// What `bytes` hold. `trailing`: bytes after the sealed body are allowed (a
// file written over in place and never shortened).
OpenedEnvelope openEnvelope(const Bytes& bytes, const char (&magic)[8], std::uint32_t version, bool trailing);
