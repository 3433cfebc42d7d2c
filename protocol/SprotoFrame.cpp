#include "protocol/SprotoFrame.h"

#include <algorithm>

#include "protocol/SprotoPack.h"

namespace sproto {

std::vector<uint8_t> EncodeFrame(const SprotoType::package& header, const SprotoTypeBase* body) {
    size_t headerSize = header.EncodedSize();
    std::vector<uint8_t> plain(headerSize + (body ? body->EncodedSize() : 0));
    header.EncodeTo(plain.data());
    if (body) body->EncodeTo(plain.data() + headerSize);
    return Pack(plain);
}

bool Frame::HasBody() const {
    // Packing pads the last word with fewer than 8 zeros; an empty record is all zeros too, and
    // reads the same as no body.
    return body.size() >= 8 || std::any_of(body.begin(), body.end(), [](uint8_t b) { return b != 0; });
}

Frame DecodeFrame(std::span<const uint8_t> payload) {
    Frame frame;
    frame.body = Unpack(payload);
    Decoder decoder(frame.body);
    frame.header.decode(decoder);
    // The header is a few bytes: moving the body down keeps it in the one buffer.
    frame.body.erase(frame.body.begin(), frame.body.begin() + static_cast<std::ptrdiff_t>(decoder.Size()));
    return frame;
}

}  // namespace sproto
