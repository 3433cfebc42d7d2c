/*
 * Keeps the latest stream bytes in a circular buffer indexed by stream position. Append and Since
 * compute the same index from the running total, so no separate read or write position has to be
 * kept in step.
 */
#include "net/connection/ResendRing.h"

#include <algorithm>

namespace netconn {

// At least 1, because positions are taken modulo the capacity.
ResendRing::ResendRing(size_t capacity) : m_capacity(std::max<size_t>(capacity, 1)) {}

void ResendRing::Append(std::span<const uint8_t> bytes) {
    const size_t cap = m_capacity;
    if (m_data.size() < cap) {
        // Still the stream's first `cap` bytes: grow (doubling, so that appends stay cheap), and
        // to the whole capacity once the stream reaches it.
        const uint64_t need = m_total + bytes.size();
        if (need > m_data.size())
            m_data.resize(need >= cap ? cap
                                      : std::min(cap, std::max<size_t>(static_cast<size_t>(need), 2 * m_data.size())));
    }
    // Only the last `cap` bytes can be kept.
    size_t skip = bytes.size() > cap ? bytes.size() - cap : 0;
    uint64_t pos = m_total + skip;
    for (size_t i = skip; i < bytes.size();) {
        // With capacity 8 and total 6, five new bytes go in two pieces: two at index 6, then three
        // at index 0.
        const size_t at = static_cast<size_t>(pos % cap);
        const size_t n = std::min(cap - at, bytes.size() - i);
        std::copy_n(bytes.data() + i, n, m_data.data() + at);
        i += n;
        pos += n;
    }
    // Counts skipped bytes too, since the total is a position in the stream, not an amount held.
    m_total += bytes.size();
}

bool ResendRing::CanResendFrom(uint64_t peerReceived) const {
    // The first test keeps the unsigned subtraction from wrapping.
    return peerReceived <= m_total && m_total - peerReceived <= m_capacity;
}

std::vector<uint8_t> ResendRing::Since(uint64_t peerReceived) const {
    std::vector<uint8_t> out;
    if (!CanResendFrom(peerReceived)) return out;
    const size_t cap = m_capacity;
    out.resize(static_cast<size_t>(m_total - peerReceived));
    uint64_t pos = peerReceived;
    for (size_t i = 0; i < out.size();) {
        const size_t at = static_cast<size_t>(pos % cap);
        const size_t n = std::min(cap - at, out.size() - i);
        std::copy_n(m_data.data() + at, n, out.data() + i);
        i += n;
        pos += n;
    }
    return out;
}

void ResendRing::Clear() {
    m_total = 0;
    std::vector<uint8_t>().swap(m_data);
}

}  // namespace netconn
