#pragma once
// One end of a resumable frame stream, the same for the client and the server. The stream
// outlives its sockets: each end counts the frame bytes it sent (kept in a bounded ring) and
// received; after a new socket's handshake each first resends what the other has not received,
// so nothing is lost, doubled or reordered either way. Used from its owner's thread only.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/connection/Frames.h"
#include "net/connection/HandshakeLine.h"
#include "net/connection/ResendRing.h"
#include "net/connection/Socket.h"

namespace netconn {

// A frame waiting in the stream's queue; type and session only go into the client log.
struct OutFrame {
    std::vector<uint8_t> bytes;  // length prefix included
    int64_t type = 0;
    int64_t session = 0;
};

class Channel {
public:
    explicit Channel(size_t ringBytes);

    const std::string& sid() const { return m_sid; }
    void SetSid(std::string sid) { m_sid = std::move(sid); }
    uint64_t sentTotal() const { return m_ring.total(); }
    uint64_t receivedTotal() const { return m_received; }
    size_t ringBytes() const { return m_ring.capacity(); }

    void Queue(OutFrame frame) {
        m_queueBytes += frame.bytes.size();
        m_queue.push_back(std::move(frame));
    }
    bool QueueEmpty() const { return m_queue.empty(); }
    // Bytes of the frames queued and not yet flushed (they wait there while there is no socket).
    size_t QueuedBytes() const { return m_queueBytes; }
    const std::shared_ptr<Socket>& socket() const { return m_socket; }
    bool Live() const { return m_socket && m_socket->IsOpen(); }

    // Lets go of the socket, first taking what it received: a partial frame stays for the resend
    // to complete.
    void Detach();
    // Whether a peer that received `peerReceived` bytes can be served from the ring.
    bool CanResume(uint64_t peerReceived) const { return m_ring.CanResendFrom(peerReceived); }
    // Takes a socket whose handshake is done. `early` are the stream bytes that arrived behind
    // the peer's line. Resends what the peer lacks; returns how many bytes that was. Call only
    // when CanResume(peerReceived).
    uint64_t Attach(std::shared_ptr<Socket> socket, uint64_t peerReceived, std::span<const uint8_t> early);
    // Takes the bytes the socket received into the cutter; returns how many.
    size_t Receive();
    // Stream bytes that came some other way (the test server's fuzz target feeds them): counted
    // and cut as received ones.
    void TakeBytes(std::span<const uint8_t> bytes) {
        m_cutter.Append(bytes);
        m_received += bytes.size();
    }
    bool NextPayload(std::span<const uint8_t>& payload) { return m_cutter.Next(payload); }
    // Moves queued frames to the socket (into the ring first). Nothing moves without a live
    // socket. With a `clientLog` each frame writes its "NOPBYTE Send" line to it.
    void Flush(const ClientLogSink* clientLog);
    // A new stream: counts, ring, cutter and sid cleared; the queue is kept.
    void Reset();

    // For the test server's misbehaviour: writes of at most `bytes` each (0: a flush is one
    // write), and no writing past the stream total `total` on this socket (the bytes past it
    // are kept in the ring, so the next Attach resends them); the next Attach lifts the limit.
    void SetWriteChunk(size_t bytes) { m_writeChunk = bytes; }
    void HoldBackFrom(uint64_t total) { m_holdBackFrom = total; }

private:
    std::string m_sid;
    ResendRing m_ring;
    uint64_t m_received = 0;
    FrameCutter m_cutter;
    std::deque<OutFrame> m_queue;
    size_t m_queueBytes = 0;
    std::shared_ptr<Socket> m_socket;
    std::vector<uint8_t> m_scratch;
    size_t m_writeChunk = 0;
    uint64_t m_holdBackFrom = UINT64_MAX;
};

// Waits on a new socket for the peer's handshake line, for both ends.
class Handshake {
public:
    enum class Result { Pending, Line, Failed };
    Handshake(std::shared_ptr<Socket> socket, std::chrono::steady_clock::time_point deadline);
    Result Poll(std::chrono::steady_clock::time_point now);
    const std::string& line() const { return m_reader.line(); }
    // Bytes that came behind the line.
    const std::vector<uint8_t>& rest() const { return m_bytes; }
    const std::string& failure() const { return m_failure; }
    const std::shared_ptr<Socket>& socket() const { return m_socket; }

private:
    std::shared_ptr<Socket> m_socket;
    std::chrono::steady_clock::time_point m_deadline;
    LineReader m_reader;
    std::vector<uint8_t> m_bytes;
    std::string m_failure;
    Result m_result = Result::Pending;
};

}  // namespace netconn
