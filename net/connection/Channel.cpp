/*
 * Carries one byte stream over a succession of sockets. Flush records queued frames in the resend
 * ring and hands them to the socket; Receive moves arrived bytes to the cutter and counts them.
 * Attach changes sockets and first resends from the ring what the peer has not received, so the
 * stream goes on where it broke. Handshake waits for the server's line on a socket, with a
 * deadline, and is polled rather than blocking.
 */
#include "net/connection/Channel.h"

#include <algorithm>
#include <utility>

#include "net/connection/ClientLog.h"

namespace netconn {

Channel::Channel(size_t ringBytes) : m_ring(ringBytes) {}

void Channel::Detach() {
    if (!m_socket) return;
    // Takes what the old socket has already received before it goes, so the cutter and the
    // received count include those bytes.
    Receive();
    m_socket->Close();
    m_socket.reset();
}

uint64_t Channel::Attach(std::shared_ptr<Socket> socket, uint64_t peerReceived, std::span<const uint8_t> early) {
    Detach();
    m_socket = std::move(socket);
    m_holdBackFrom = UINT64_MAX;
    // These bytes were read before the socket was attached, so they are cut and counted just as
    // Receive would do.
    if (!early.empty()) {
        m_cutter.Append(early);
        m_received += early.size();
    }
    std::vector<uint8_t> resend = m_ring.Since(peerReceived);
    const uint64_t n = resend.size();
    // Goes out before any later Flush, so old bytes stay ahead of frames still queued. The return
    // value is the number of bytes resent.
    if (!resend.empty()) m_socket->Send(std::move(resend), "resend", 1);
    return n;
}

size_t Channel::Receive() {
    if (!m_socket) return 0;
    m_scratch.clear();
    const size_t n = m_socket->TakeReceived(m_scratch);
    if (n > 0) {
        m_cutter.Append(m_scratch);
        m_received += n;
    }
    return n;
}

void Channel::Flush(const ClientLogSink* clientLog) {
    // Without a live socket the frames stay queued for a later flush.
    if (!Live() || m_queue.empty()) return;
    std::vector<uint8_t> batch;
    int count = 0;
    // The stream position of the batch's first byte, taken before the loop below appends to the
    // ring.
    const uint64_t start = m_ring.total();
    while (!m_queue.empty()) {
        OutFrame& f = m_queue.front();
        if (clientLog)
            WriteClientLog(*clientLog, FieldLine("NOPBYTE Send")
                                           .Add("thread", ThreadNumber())
                                           .Add("type", f.type)
                                           .Add("request", f.session)
                                           .Add("bytes", f.bytes.size())
                                           .Take());
        // Must come before the move below, which empties the frame's bytes.
        m_ring.Append(f.bytes);
        // The first frame's bytes become the batch: a flush mostly has one frame to send.
        if (batch.empty())
            batch = std::move(f.bytes);
        else
            batch.insert(batch.end(), f.bytes.begin(), f.bytes.end());
        ++count;
        m_queue.pop_front();
    }
    m_queueBytes = 0;
    // Bytes from the hold-back position on stay in the ring but are not sent. With start 1000, a
    // position of 1040 and a batch of 100, 40 bytes go out; a position at or before 1000 sends
    // none.
    if (m_holdBackFrom != UINT64_MAX)
        batch.resize(m_holdBackFrom > start ? std::min<uint64_t>(batch.size(), m_holdBackFrom - start) : 0);
    if (m_writeChunk == 0 || batch.size() <= m_writeChunk) {
        if (!batch.empty()) m_socket->Send(std::move(batch), "frames", count);
        return;
    }
    // A batch of 10 with a chunk of 4 goes out as 4, 4 and 2. Each piece carries the frame count
    // of the whole flush.
    for (size_t at = 0; at < batch.size(); at += m_writeChunk) {
        const size_t n = std::min(m_writeChunk, batch.size() - at);
        m_socket->Send(std::vector<uint8_t>(batch.begin() + static_cast<std::ptrdiff_t>(at),
                                            batch.begin() + static_cast<std::ptrdiff_t>(at + n)),
                       "frames", count);
    }
}

void Channel::Reset() {
    // Detach comes first because it still receives: run later, it would refill the cutter and the
    // count just cleared.
    Detach();
    m_sid.clear();
    m_ring.Clear();
    m_received = 0;
    m_cutter.Clear();
}

Handshake::Handshake(std::shared_ptr<Socket> socket, std::chrono::steady_clock::time_point deadline)
    : m_socket(std::move(socket)), m_deadline(deadline) {}

Handshake::Result Handshake::Poll(std::chrono::steady_clock::time_point now) {
    // A result is final: later polls repeat it without touching the socket.
    if (m_result != Result::Pending) return m_result;
    // The state first: bytes arrive before a close is marked, so none are missed.
    const Socket::State state = m_socket->state();
    const bool ended = state == Socket::State::Failed || state == Socket::State::Closed;
    m_socket->TakeReceived(m_bytes);
    switch (m_reader.Feed(m_bytes)) {
        case LineReader::Result::Done: return m_result = Result::Line;
        case LineReader::Result::Bad: m_failure = "bad handshake line"; return m_result = Result::Failed;
        case LineReader::Result::NeedMore: break;
    }
    // Looked at only after the reader, so a complete line that arrived just before the close still
    // counts. The deadline below likewise loses to a line read in the same poll.
    if (ended) {
        m_failure = "closed during the handshake: " + m_socket->error();
        return m_result = Result::Failed;
    }
    if (now >= m_deadline) {
        m_failure = "no handshake line in time";
        return m_result = Result::Failed;
    }
    return Result::Pending;
}

}  // namespace netconn
