#pragma once
// What one end last sent on its stream, bounded: after a reconnect the peer says how many bytes it
// received and the rest is sent again from here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace netconn {

class ResendRing {
public:
    explicit ResendRing(size_t capacity);

    void Append(std::span<const uint8_t> bytes);
    // Bytes sent since the stream began.
    uint64_t total() const { return m_total; }
    // Whether the bytes after `peerReceived` are all still held (and it is not past what was sent).
    bool CanResendFrom(uint64_t peerReceived) const;
    // The bytes after `peerReceived`; empty when CanResendFrom is false.
    std::vector<uint8_t> Since(uint64_t peerReceived) const;
    size_t capacity() const { return m_data.size(); }
    void Clear();

private:
    std::vector<uint8_t> m_data;  // circular; byte n of the stream sits at n % capacity
    uint64_t m_total = 0;
};

}  // namespace netconn
