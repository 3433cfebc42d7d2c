#include "protocol/SprotoFrame.h"

#include <algorithm>

#include "protocol/SprotoPack.h"

namespace sproto {

std::vector<uint8_t> EncodeFrame(const SprotoType::package& header, const SprotoTypeBase* body) {
    std::vector<uint8_t> plain;
    header.encode(plain);
    if (body) body->encode(plain);
    return Pack(plain);
}

bool Frame::HasBody() const {
    // Packing pads the last word with fewer than 8 zeros; an empty record is all zeros too, and
    // reads the same as no body.
    return body.size() >= 8 || std::any_of(body.begin(), body.end(), [](uint8_t b) { return b != 0; });
}

Frame DecodeFrame(std::span<const uint8_t> payload) {
    Frame frame;
    std::vector<uint8_t> plain = Unpack(payload);
    Decoder decoder(plain);
    frame.header.decode(decoder);
    frame.body.assign(plain.begin() + static_cast<std::ptrdiff_t>(decoder.Size()), plain.end());
    return frame;
}

}  // namespace sproto
