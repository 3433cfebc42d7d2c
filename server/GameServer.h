#pragma once
// The local game server end of the connection: accepts on a loopback (or any) address, answers
// the handshake lines, keeps each session's stream across its sockets with the connection's own
// Channel, and hands received frames to a handler. For tests and tools only; everything runs on
// the server's one network thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "httpserver/AcceptRetry.h"
#include "net/connection/Channel.h"
#include "net/connection/Settings.h"
#include "protocol/SprotoFrame.h"

namespace server {

class GameServer {
public:
    // How the server answers a new socket's line (the misbehaving ones test the client).
    enum class Greeting { Normal, Silent, Garbage, LongLine };

    struct Options {
        std::string address = "127.0.0.1";
        uint16_t port = 0;  // 0: any free port
        // A socket that receives nothing for settings.livenessTimeout is detached (the client's own
        // pings come twice as often); its session is kept for the resume.
        netconn::ConnectionSettings settings;
        Greeting greeting = Greeting::Normal;
        // A session without a socket for this long is forgotten: a client gives up its resume well
        // before (three attempts after 0.5, 1 and 2 s, each within the connect and handshake times).
        std::chrono::milliseconds resumeWindow{60000};
        // The most sessions kept; a new one makes room by forgetting the session detached longest
        // ago, else the oldest one (logged either way).
        size_t maxSessions = 1024;
        // The most sessions that never logged in (MarkLoggedIn); a new one past it makes room among
        // them alone, so strangers cannot push a player's session out.
        size_t maxAnonymousSessions = 256;
        // How many received frames ReceivedFrames keeps (the last ones), and what they may take
        // together (payload and body bytes; the oldest go first, the last one always stays).
        size_t records = 1000;
        size_t recordBytes = size_t{4} << 20;
    };

    struct Received {
        std::string sid;
        sproto::Frame frame;
        std::vector<uint8_t> payload;
    };

    // Called on the server thread per received frame; it may Send.
    using Handler = std::function<void(GameServer& server, const Received& frame)>;

    explicit GameServer(Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Starts accepting; false (with the cause in error()) when the address cannot be bound. May be
    // called again after StopListening: the same port is taken again and the sessions go on.
    bool Listen();
    uint16_t port() const { return m_port; }
    std::string error() const;
    // The server is gone: no more accepting, every socket closed. Sessions are kept.
    void StopListening();
    // Closes every session's socket; the sessions stay to be resumed.
    void DropConnections();
    // Closes one session's socket; the session stays to be resumed (any thread, the handler too).
    void DropConnection(const std::string& sid);
    // Closes one session's socket and forgets the session: it cannot be resumed (any thread).
    void CloseSession(const std::string& sid);
    // The session belongs to a logged-in player: it no longer counts among the anonymous ones.
    void MarkLoggedIn(const std::string& sid);
    void SetHandler(Handler handler);
    // Called on the server thread with each session forgotten (past the resume window, closed,
    // made room for, or fed): it cannot come back, so whatever is kept for it can go.
    using SessionGone = std::function<void(const std::string& sid)>;
    void SetOnSessionGone(SessionGone fn);

    // Misbehaviour for the client's tests (any thread):
    // Closes the session's socket once `bytes` more stream bytes went out on it; what was queued
    // past them waits in the ring for the resume.
    void DropAfterBytes(const std::string& sid, uint64_t bytes);
    // The next resume line is answered "FAIL" (the session stays).
    void RefuseNextResume();
    // Every session writes at most `bytes` per write (1: a byte at a time; 0: whole flushes).
    void SetWriteChunk(size_t bytes);
    // While on, frames only queue; switched off, everything queued goes out in one write each.
    void SetBatching(bool on);
    // Runs `fn` on the server thread after `delay`.
    void RunAfter(std::chrono::milliseconds delay, std::function<void()> fn);

    // Queues a frame to the session (any thread; from the handler too). Bodies past the frame
    // limit are refused (false).
    bool Send(const std::string& sid, const SprotoType::package& header, const sproto::SprotoTypeBase* body);
    // Queues a payload as it stands (the tests' broken frames); false past the frame limit.
    bool SendPayload(const std::string& sid, std::span<const uint8_t> payload, int64_t type = 0, int64_t session = 0);
    // For the fuzz target of the frame handling: `bytes` as the stream of a new session without a
    // socket, cut, decoded and handed to the handler as Pump does for a socket's bytes, on the
    // server thread; the session is forgotten afterwards.
    void FeedStream(std::span<const uint8_t> bytes);
    // The last Options::records frames received, in order, from every session.
    std::vector<Received> ReceivedFrames() const;
    std::vector<std::string> Sessions() const;
    // Handshake lines received, in order (sids included: the tests check them): those of the
    // sessions still kept (the last 16 of each) and the last 64 that led to none.
    std::vector<std::string> Lines() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Session {
        Session(size_t ring, uint64_t order, Clock::time_point now) : channel(ring), order(order), heard(now) {}
        netconn::Channel channel;
        uint64_t dropAt = UINT64_MAX;  // stream total at which the socket is closed
        uint64_t order;                // when it was made, among the sessions
        Clock::time_point heard;       // the last byte received (or the attach)
        std::optional<Clock::time_point> detachedSince;
        bool loggedIn = false;
    };
    struct Pending {
        std::unique_ptr<netconn::Handshake> handshake;
    };

    void Accept();
    void Pump();  // server thread
    // Idle sockets detached, sessions past the resume window forgotten (m_mutex held).
    void Expire(Clock::time_point now);
    // A free place for one more session (m_mutex held).
    void MakeRoom();
    void PumpSoon();
    // The sid of the session the line attached to, "" when refused (server thread).
    std::string Answer(Pending& p);
    // Keeps a handshake line under the session it led to ("": none) within the bounds (m_mutex held).
    void KeepLine(const std::string& sid, const std::string& line);
    void Tick();
    void CloseMarked();  // server thread
    // Erases a session and notes it for the gone callback (m_mutex held).
    void ForgetLocked(std::map<std::string, std::unique_ptr<Session>>::iterator it);
    void DeliverGone();  // server thread, m_mutex not held

    Options m_options;
    std::unique_ptr<netconn::NetworkThread> m_net;
    std::unique_ptr<asio::ip::tcp::acceptor> m_acceptor;
    std::unique_ptr<asio::steady_timer> m_tick;
    std::unique_ptr<httpserver::AcceptRetry> m_acceptRetry;
    uint16_t m_port = 0;
    std::atomic<bool> m_pumpPosted{false};

    mutable std::mutex m_mutex;  // everything below
    std::string m_error;
    Handler m_handler;
    SessionGone m_onGone;
    std::vector<std::string> m_gone;  // forgotten since the last delivery
    std::map<std::string, std::unique_ptr<Session>> m_sessions;
    uint64_t m_sessionsMade = 0;
    std::vector<Pending> m_pending;
    std::vector<std::shared_ptr<netconn::Socket>> m_unanswered;  // kept open by a silent greeting
    std::deque<Received> m_received;
    size_t m_receivedBytes = 0;
    std::deque<std::pair<std::string, std::string>> m_lines;  // (sid or "", line)
    std::vector<std::string> m_toDrop;                        // by DropConnection, done on the next pump
    std::vector<std::string> m_toClose;                       // by CloseSession or a frame that does not decode
    bool m_refuseNextResume = false;
    size_t m_writeChunk = 0;
    bool m_batching = false;
};

}  // namespace server
