/*
 * Writes and cuts length-prefixed frames. AppendFrame builds a frame for sending; on the other
 * side FrameCutter gathers stream bytes and moves a read position over each complete frame.
 */
#include "net/connection/Frames.h"

#include <cstring>

namespace netconn {

bool AppendFrame(std::vector<uint8_t>& out, std::span<const uint8_t> payload) {
    if (payload.size() > kMaxPayload) return false;
    const size_t at = out.size();
    out.resize(at + kLengthBytes + payload.size());
    // High byte first: 300 payload bytes give 1 and 44.
    out[at] = static_cast<uint8_t>(payload.size() >> 8);
    out[at + 1] = static_cast<uint8_t>(payload.size() & 0xFF);
    if (!payload.empty()) std::memcpy(out.data() + at + kLengthBytes, payload.data(), payload.size());
    return true;
}

void FrameCutter::Append(std::span<const uint8_t> bytes) {
    if (m_pos > 0) {
        // Payloads handed out before are no longer needed: keep only the unread tail.
        m_buf.erase(m_buf.begin(), m_buf.begin() + static_cast<std::ptrdiff_t>(m_pos));
        m_pos = 0;
    }
    m_buf.insert(m_buf.end(), bytes.begin(), bytes.end());
}

bool FrameCutter::Next(std::span<const uint8_t>& payload) {
    const size_t left = m_buf.size() - m_pos;
    if (left < kLengthBytes) return false;
    const size_t len = (size_t{m_buf[m_pos]} << 8) | m_buf[m_pos + 1];
    // Nothing is consumed until the whole frame is there, so a later call reads the same prefix
    // again.
    if (left < kLengthBytes + len) return false;
    payload = std::span<const uint8_t>(m_buf.data() + m_pos + kLengthBytes, len);
    m_pos += kLengthBytes + len;
    return true;
}

void FrameCutter::Clear() {
    m_buf.clear();
    m_pos = 0;
}

}  // namespace netconn
