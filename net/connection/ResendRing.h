#pragma once
// What one end last sent on its stream, bounded: after a reconnect the peer says how many bytes it
// received and the rest is sent again from here. The buffer grows with the bytes sent, up to the
// capacity, so a stream that sends little holds little (a server keeps one ring per session).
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
    size_t capacity() const { return m_capacity; }
    // Bytes held in memory now (at most the capacity).
    size_t held() const { return m_data.size(); }
    // A new stream: nothing held, the memory given back.
    void Clear();

private:
    size_t m_capacity;
    // Circular once full; byte n of the stream sits at n % capacity. Until then it holds the
    // stream from its start, so the same index holds.
    std::vector<uint8_t> m_data;
    uint64_t m_total = 0;
};

}  // namespace netconn
