#pragma once
// A frame's payload: the header record `package` followed by the message body record, zero-packed
// together as one buffer.
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/SprotoTypeBase.h"
#include "protocol/package.h"

namespace sproto {

// body may be null: the frame then carries the header alone.
std::vector<uint8_t> EncodeFrame(const SprotoType::package& header, const SprotoTypeBase* body);

struct Frame {
    SprotoType::package header;
    // The unpacked bytes after the header: the body record, then up to 7 padding zeros.
    std::vector<uint8_t> body;

    // False when only padding follows the header.
    bool HasBody() const;

    // The body as record R; a frame without a body gives an empty R. Throws DecodeError.
    template <class R>
    R DecodeBody() const {
        if (!HasBody()) return R();
        return R(std::span<const uint8_t>(body));
    }
};

// Unpacks and reads the header; throws DecodeError when either is malformed.
Frame DecodeFrame(std::span<const uint8_t> payload);

}  // namespace sproto
