#pragma once
// Frames on the stream: a 2-byte big-endian length, then that many payload bytes (the packed
// header and body of protocol/SprotoFrame.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace netconn {

inline constexpr size_t kMaxPayload = 65535;
inline constexpr size_t kLengthBytes = 2;

// Appends the length prefix and the payload. A payload longer than kMaxPayload cannot be
// described by the prefix: nothing is appended and false is returned.
bool AppendFrame(std::vector<uint8_t>& out, std::span<const uint8_t> payload);

// Collects stream bytes and hands out complete payloads in order. A partial frame waits for the
// rest, whatever way the bytes were split.
class FrameCutter {
public:
    void Append(std::span<const uint8_t> bytes);
    // The next complete payload; it stays valid until the next Append. False when none is whole.
    bool Next(std::span<const uint8_t>& payload);
    // Bytes held that no complete frame has taken yet.
    size_t Buffered() const { return m_buf.size() - m_pos; }
    void Clear();

private:
    std::vector<uint8_t> m_buf;
    size_t m_pos = 0;
};

}  // namespace netconn
