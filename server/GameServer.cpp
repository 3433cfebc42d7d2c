/*
 * Runs a game server whose sockets, timers and sessions are worked on by one network thread, while
 * other threads leave requests in members guarded by m_mutex. Accept turns a new socket into a
 * pending handshake; Pump polls those, lets Answer create or resume a session, reads and decodes
 * frames, calls the handler and flushes what was queued. Pump runs from the 20 ms Tick and from
 * PumpSoon, which callers use after changing state. Methods ending in Locked, and Answer,
 * MakeRoom, Expire and KeepLine, need m_mutex held. The handler and the gone callback run without
 * it, so they can call back into the server.
 */
#include "server/GameServer.h"

#include <future>

#include "base/Log.h"
#include "net/connection/Frames.h"
#include "net/connection/HandshakeLine.h"

namespace server {

namespace {

// Posts f to the io context and blocks until it has run, handing back its result or rethrowing its
// exception through the future. It must not be called on the thread that runs io: that thread
// would wait for a task only it can run. So Listen, StopListening, DropConnections and FeedStream
// cannot be used from a handler.
template <class F>
auto RunOn(asio::io_context& io, F&& f) {
    std::packaged_task<decltype(f())()> task(std::forward<F>(f));
    auto result = task.get_future();
    asio::post(io, [&task] { task(); });
    return result.get();
}

}  // namespace

GameServer::GameServer(Options options)
    : m_options(std::move(options)), m_net(std::make_unique<netconn::NetworkThread>()) {
    m_tick = std::make_unique<asio::steady_timer>(m_net->io());
    m_acceptRetry = std::make_unique<httpserver::AcceptRetry>(m_net->io(), "server: game side");
    m_port = m_options.port;
    // The first Tick runs on the network thread like all later ones, so the timer is never armed
    // from the constructing thread.
    RunOn(m_net->io(), [this] { Tick(); });
}

GameServer::~GameServer() {
    // Closing happens on the network thread, so it cannot run in the middle of a pump; only then
    // is the thread stopped.
    RunOn(m_net->io(), [this] {
        m_tick->cancel();
        m_acceptRetry->Cancel();
        if (m_acceptor) m_acceptor->close();
        std::lock_guard lock(m_mutex);
        for (auto& [sid, s] : m_sessions) s->channel.Detach();
        for (auto& p : m_pending) p.handshake->socket()->Close();
        for (auto& s : m_unanswered) s->Close();
    });
    m_net->Stop();
}

std::string GameServer::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

bool GameServer::Listen() {
    return RunOn(m_net->io(), [this] {
        try {
            auto address = asio::ip::make_address(m_options.address);
            auto acc = std::make_unique<asio::ip::tcp::acceptor>(m_net->io());
            asio::ip::tcp::endpoint ep(address, m_port);
            acc->open(ep.protocol());
            // Lets the port be bound again soon after StopListening, while connections of the
            // earlier run may still linger in the system.
            acc->set_option(asio::ip::tcp::acceptor::reuse_address(true));
            acc->bind(ep);
            acc->listen();
            // With port 0 the system picks the port at bind. Writing it back makes port() report
            // the real number and a later Listen ask for the same one.
            m_port = acc->local_endpoint().port();
            // Stored only after every step has succeeded; an exception on the way leaves
            // m_acceptor as it was and the cause in m_error.
            m_acceptor = std::move(acc);
        } catch (const std::exception& e) {
            std::lock_guard lock(m_mutex);
            m_error = e.what();
            return false;
        }
        Accept();
        return true;
    });
}

void GameServer::Accept() {
    if (!m_acceptor) return;
    // The captured raw pointer only identifies the acceptor this wait belongs to; it is compared
    // with m_acceptor, not dereferenced. After StopListening the two differ, so the aborted wait
    // neither reports a failure nor starts another accept.
    m_acceptor->async_accept([this, acceptor = m_acceptor.get()](const asio::error_code& ec,
                                                                 asio::ip::tcp::socket socket) {
        // A retry planned for an acceptor that StopListening has taken away does nothing.
        auto again = [this, acceptor] {
            if (m_acceptor.get() == acceptor) Accept();
        };
        if (ec) {
            if (m_acceptor.get() == acceptor) m_acceptRetry->Failed(ec, again);
            return;
        }
        m_acceptRetry->Succeeded();
        const netconn::ConnectionSettings& cs = m_options.settings;
        auto s = netconn::Socket::Adopt(*m_net, std::move(socket),
                                        netconn::SocketLimits{cs.sendQueueBytes, cs.receiveBufferBytes});
        // Activity only asks for a pump; the reading itself is done in Pump, under the lock and in
        // a fixed order.
        s->SetOnActivity([this] { PumpSoon(); });
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(
                Pending{std::make_unique<netconn::Handshake>(s, Clock::now() + m_options.settings.handshakeTimeout)});
        }
        PumpSoon();
        Accept();
    });
}

void GameServer::StopListening() {
    RunOn(m_net->io(), [this] {
        m_acceptRetry->Cancel();
        if (m_acceptor) m_acceptor->close();
        m_acceptor.reset();
        // Sessions lose their sockets but stay in the map, and their resume window starts at the
        // next Expire. Pending handshakes have no session yet, so they are dropped altogether.
        std::lock_guard lock(m_mutex);
        for (auto& [sid, s] : m_sessions) s->channel.Detach();
        for (auto& p : m_pending) p.handshake->socket()->Close();
        m_pending.clear();
        for (auto& s : m_unanswered) s->Close();
        m_unanswered.clear();
    });
}

void GameServer::DropConnections() {
    RunOn(m_net->io(), [this] {
        std::lock_guard lock(m_mutex);
        for (auto& [sid, s] : m_sessions) s->channel.Detach();
    });
}

void GameServer::DropConnection(const std::string& sid) {
    {
        std::lock_guard lock(m_mutex);
        // Only noted here, as the Detach belongs to the network thread. Since nothing waits for
        // it, a handler can call this, unlike DropConnections.
        m_toDrop.push_back(sid);
    }
    PumpSoon();
}

void GameServer::CloseSession(const std::string& sid) {
    {
        std::lock_guard lock(m_mutex);
        m_toClose.push_back(sid);
    }
    PumpSoon();
}

// The mark is a total of the whole stream, not of one socket: with 1000 bytes sent so far and
// bytes = 50, dropAt becomes 1050, and the end of Pump detaches once sentTotal reaches it and the
// socket's queue is empty. An unknown sid is ignored.
void GameServer::DropAfterBytes(const std::string& sid, uint64_t bytes) {
    {
        std::lock_guard lock(m_mutex);
        auto it = m_sessions.find(sid);
        if (it == m_sessions.end()) return;
        it->second->dropAt = it->second->channel.sentTotal() + bytes;
        it->second->channel.HoldBackFrom(it->second->dropAt);
    }
    PumpSoon();
}

// The flag is used up by the first resume that names a known session; a line with an unknown sid
// is refused earlier in Answer and leaves it set.
void GameServer::RefuseNextResume() {
    std::lock_guard lock(m_mutex);
    m_refuseNextResume = true;
}

// Applied to the sessions that exist and kept in m_writeChunk for those Answer makes later.
void GameServer::SetWriteChunk(size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_writeChunk = bytes;
    for (auto& [sid, s] : m_sessions) s->channel.SetWriteChunk(bytes);
}

void GameServer::SetBatching(bool on) {
    {
        std::lock_guard lock(m_mutex);
        m_batching = on;
    }
    // The pump asked for here is what flushes the waiting frames once batching is off.
    PumpSoon();
}

void GameServer::RunAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    auto timer = std::make_shared<asio::steady_timer>(m_net->io(), delay);
    // The handler holds the timer's shared_ptr, which keeps the timer alive until it fires;
    // without it the timer would be destroyed on return and the wait cancelled.
    timer->async_wait([timer, fn = std::move(fn)](const asio::error_code& ec) {
        if (!ec) fn();
    });
}

void GameServer::SetHandler(Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void GameServer::SetOnSessionGone(SessionGone fn) {
    std::lock_guard lock(m_mutex);
    m_onGone = std::move(fn);
}

// The iterator is dead afterwards, so a caller that loops must step past it first. The sid is used
// for the lines and copied to m_gone before the erase, because it->first goes with the node. The
// callback is left to DeliverGone, as m_mutex is held here.
void GameServer::ForgetLocked(std::map<std::string, std::unique_ptr<Session>>::iterator it) {
    it->second->channel.Detach();
    std::erase_if(m_lines, [&](const auto& kept) { return kept.first == it->first; });
    m_gone.push_back(it->first);
    m_sessions.erase(it);
}

void GameServer::DeliverGone() {
    std::vector<std::string> gone;
    SessionGone fn;
    {
        std::lock_guard lock(m_mutex);
        // Taken out under the lock and reported after it is released: m_mutex is not recursive,
        // and a callback that calls the server would block on it. Without a callback the sids are
        // discarded, not saved for one set later.
        gone.swap(m_gone);
        fn = m_onGone;
    }
    if (fn)
        for (const auto& sid : gone) fn(sid);
}

bool GameServer::Send(const std::string& sid, const SprotoType::package& header, const sproto::SprotoTypeBase* body) {
    std::vector<uint8_t> payload = sproto::EncodeFrame(header, body);
    return SendPayload(sid, payload, header.type(), header.session());
}

bool GameServer::SendPayload(const std::string& sid, std::span<const uint8_t> payload, int64_t type, int64_t session) {
    netconn::OutFrame f;
    // A payload past the frame limit fails before the session is looked up, so the session goes on
    // unharmed.
    if (!netconn::AppendFrame(f.bytes, payload)) return false;
    f.type = type;
    f.session = session;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_sessions.find(sid);
        if (it == m_sessions.end()) return false;
        // The framed size counts against the limit, and an exact fit passes: with a limit of 1000
        // and 900 bytes waiting, a frame of 100 bytes is queued, while one of 101 ends the
        // session.
        netconn::Channel& ch = it->second->channel;
        // Frames wait in the stream's queue while the session has no socket (or between pumps);
        // a client that stays away while they pile up cannot be served any more.
        if (ch.QueuedBytes() + f.bytes.size() > m_options.settings.sendQueueBytes) {
            base::LogWarning("server: a session's send queue is full (" + std::to_string(ch.QueuedBytes()) +
                             " bytes waiting); the session is closed");
            // Marked, not erased, since this may be another thread; CloseMarked does the rest on
            // the network thread.
            m_toClose.push_back(sid);
            PumpSoon();
            return false;
        }
        ch.Queue(std::move(f));
    }
    PumpSoon();
    return true;
}

void GameServer::FeedStream(std::span<const uint8_t> bytes) {
    // The span is captured without a copy of its bytes, which holds because RunOn keeps the caller
    // waiting until the lambda is done.
    RunOn(m_net->io(), [this, bytes] {
        std::string sid = netconn::NewSessionId();
        {
            std::lock_guard lock(m_mutex);
            auto s = std::make_unique<Session>(m_options.settings.resendRingBytes, m_sessionsMade++, Clock::now());
            s->channel.SetSid(sid);
            s->channel.TakeBytes(bytes);
            m_sessions[sid] = std::move(s);
        }
        // Pump takes m_mutex itself, hence the separate locked blocks around it.
        Pump();
        {
            std::lock_guard lock(m_mutex);
            // Looked up afresh, because the pump may already have closed and forgotten the
            // session, for instance over a frame that does not decode.
            if (auto it = m_sessions.find(sid); it != m_sessions.end()) ForgetLocked(it);
        }
        DeliverGone();
    });
}

std::vector<GameServer::Received> GameServer::ReceivedFrames() const {
    std::lock_guard lock(m_mutex);
    return {m_received.begin(), m_received.end()};
}

std::vector<std::string> GameServer::Sessions() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [sid, s] : m_sessions) out.push_back(sid);
    return out;
}

std::vector<std::string> GameServer::Lines() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [sid, line] : m_lines) out.push_back(line);
    return out;
}

// Each sid has its own bound, so a busy session does not push out the lines of others. New lines
// go to the back and the search starts at the front, so the oldest goes first: a session's 17th
// line makes count 17 and erases its first.
void GameServer::KeepLine(const std::string& sid, const std::string& line) {
    m_lines.emplace_back(sid, line);
    const size_t bound = sid.empty() ? 64 : 16;
    size_t count = 0;
    for (const auto& kept : m_lines) count += kept.first == sid;
    for (auto it = m_lines.begin(); count > bound && it != m_lines.end();) {
        if (it->first == sid) {
            it = m_lines.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

// Only MakeRoom reads this mark, when it counts the anonymous sessions and picks which to forget.
// An unknown sid is ignored.
void GameServer::MarkLoggedIn(const std::string& sid) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_sessions.find(sid); it != m_sessions.end()) it->second->loggedIn = true;
}

// Requests made before the posted pump starts share it: three Sends in a row post one. It takes no
// lock, so it can be called with m_mutex held, as SendPayload does.
void GameServer::PumpSoon() {
    if (m_pumpPosted.exchange(true)) return;
    asio::post(m_net->io(), [this] {
        // Cleared before Pump, not after: a request arriving while the pump runs may have missed
        // its step and must be able to post another.
        m_pumpPosted = false;
        Pump();
    });
}

void GameServer::CloseMarked() {
    std::lock_guard lock(m_mutex);
    for (const auto& sid : m_toClose) {
        auto it = m_sessions.find(sid);
        // A sid can be marked twice or be forgotten in the meantime; the later entry finds nothing
        // and is passed over.
        if (it == m_sessions.end()) continue;
        if (auto sock = it->second->channel.socket()) sock->Close();
        ForgetLocked(it);
    }
    m_toClose.clear();
}

// Handshake timeouts, silent clients and resume windows have to be noticed even when no traffic
// asks for a pump. The next wait is set after Pump returns, so the period is 20 ms plus the pump's
// own time. Cancelling the timer ends the chain.
void GameServer::Tick() {
    Pump();
    m_tick->expires_after(std::chrono::milliseconds(20));
    m_tick->async_wait([this](const asio::error_code& ec) {
        if (!ec) Tick();
    });
}

std::string GameServer::Answer(Pending& p) {
    // m_mutex held.
    const auto& socket = p.handshake->socket();
    // Tells the client the reason, closes the socket and yields the empty sid that KeepLine files
    // under "no session".
    auto refuse = [&](const std::string& reason) {
        const std::string line = netconn::FormatServerLine(netconn::ServerLine{false, {}, 0, reason});
        socket->Send(std::vector<uint8_t>(line.begin(), line.end()), "fail", 1);
        socket->Close();
        return std::string();
    };
    auto hello = netconn::ParseClientLine(p.handshake->line());
    if (!hello) return refuse("bad line");
    Session* session = nullptr;
    if (!hello->resume) {
        // Room is made before the new session enters the map, so the newcomer cannot be the one
        // picked.
        MakeRoom();
        auto s = std::make_unique<Session>(m_options.settings.resendRingBytes, m_sessionsMade++, Clock::now());
        s->channel.SetSid(netconn::NewSessionId());
        s->channel.SetWriteChunk(m_writeChunk);
        session = s.get();
        m_sessions[s->channel.sid()] = std::move(s);
    } else {
        auto it = m_sessions.find(hello->sid);
        if (it == m_sessions.end()) return refuse("unknown session");
        session = it->second.get();
        if (m_refuseNextResume) {
            m_refuseNextResume = false;
            return refuse("resume refused");
        }
        // All refusals come before the Detach below, so a rejected resume leaves the session and
        // the socket it may still have untouched.
        if (!session->channel.CanResume(hello->received)) return refuse("count outside the resend ring");
    }
    netconn::Channel& ch = session->channel;
    ch.Detach();  // what the old socket still held counts before the reply
    const std::string line = netconn::FormatServerLine(netconn::ServerLine{true, ch.sid(), ch.receivedTotal(), {}});
    // Sent before Attach hands the socket to the channel, so that the reply line precedes any
    // stream bytes.
    socket->Send(std::vector<uint8_t>(line.begin(), line.end()), "line", 1);
    // A drop planned for the previous socket does not carry over to this one.
    session->dropAt = UINT64_MAX;
    session->heard = Clock::now();
    session->detachedSince.reset();
    ch.Attach(socket, hello->received, p.handshake->rest());
    return ch.sid();
}

void GameServer::MakeRoom() {
    size_t anonymous = 0;
    for (const auto& [sid, s] : m_sessions) anonymous += !s->loggedIn;
    // A bound of 0 means no limit, here and for maxSessions. One session is forgotten per call,
    // which is enough as Answer calls this before each one it adds.
    const bool anonymousFull = m_options.maxAnonymousSessions != 0 && anonymous >= m_options.maxAnonymousSessions;
    if (!anonymousFull && (m_options.maxSessions == 0 || m_sessions.size() < m_options.maxSessions)) return;
    // The session detached longest ago, else the oldest: a client that is gone before one that
    // may still be playing. Anonymous ones go first; past their own bound only they do.
    auto pick = m_sessions.end();
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (anonymousFull && it->second->loggedIn) continue;
        if (pick == m_sessions.end()) {
            pick = it;
            continue;
        }
        const Session& a = *it->second;
        const Session& b = *pick->second;
        // Three keys in turn: anonymous before logged in, detached before attached, then the
        // earlier detachedSince, or the lower order if both are attached. Of three anonymous
        // sessions, one attached, one detached for 5 s and one for 30 s, the last is picked.
        if (a.loggedIn != b.loggedIn) {
            if (!a.loggedIn) pick = it;
        } else if (a.detachedSince.has_value() != b.detachedSince.has_value()) {
            if (a.detachedSince) pick = it;
        } else if (a.detachedSince ? *a.detachedSince < *b.detachedSince : a.order < b.order) {
            pick = it;
        }
    }
    if (pick == m_sessions.end()) return;
    // Read now for the log text, because ForgetLocked destroys the session.
    const bool detached = pick->second->detachedSince.has_value();
    const std::string full =
        anonymousFull ? "the sessions that never logged in are at their bound (" + std::to_string(anonymous) + " of " +
                            std::to_string(m_sessions.size()) + " sessions)"
                      : "the session table is full (" + std::to_string(m_sessions.size()) + " sessions)";
    base::LogWarning(
        "server: " + full + ": " +
        (detached ? "the session detached longest ago is forgotten" : "the oldest session is closed and forgotten"));
    ForgetLocked(pick);
}

void GameServer::Expire(Clock::time_point now) {
    size_t forgotten = 0;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        Session& s = *it->second;
        netconn::Channel& ch = s.channel;
        // Pump calls Expire after receiving, so bytes read in this very pump have already renewed
        // heard.
        if (ch.socket() && now - s.heard > m_options.settings.livenessTimeout) {
            base::LogInfo("server: a client silent for " + std::to_string(m_options.settings.livenessTimeout.count()) +
                          " ms is detached; its session is kept for a resume");
            ch.Detach();
        }
        // Receiving is not enough: a client that sends but never reads leaves our writes waiting.
        if (const auto& sock = ch.socket()) {
            const auto waiting = sock->SendWaitingSince();
            if (waiting && now - *waiting > m_options.settings.livenessTimeout) {
                base::LogInfo("server: a client that read nothing for " +
                              std::to_string(m_options.settings.livenessTimeout.count()) +
                              " ms is detached; its session is kept for a resume");
                ch.Detach();
            }
        }
        // A session detached just above gets its detachedSince in the same pass. With a window of
        // 60000 ms it is still kept at exactly 60000 and forgotten at the first pump after that.
        if (ch.socket()) {
            s.detachedSince.reset();
        } else if (!s.detachedSince) {
            s.detachedSince = now;
        } else if (now - *s.detachedSince > m_options.resumeWindow) {
            ++forgotten;
            // The iterator moves on before ForgetLocked erases the node it pointed to.
            ForgetLocked(it++);
            continue;
        }
        ++it;
    }
    if (forgotten > 0)
        base::LogInfo("server: " + std::to_string(forgotten) + " session(s) without a socket for " +
                      std::to_string(m_options.resumeWindow.count()) + " ms forgotten");
}

void GameServer::Pump() {
    // Frames are gathered under the lock and handed out after it, since handlers call Send, which
    // locks m_mutex. Each carries a copy of the handler set at that moment, so a SetHandler call
    // made meanwhile applies to frames read later.
    std::vector<std::pair<Handler, Received>> deliveries;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& sid : m_toDrop)
            if (auto it = m_sessions.find(sid); it != m_sessions.end()) it->second->channel.Detach();
        m_toDrop.clear();
        const auto now = Clock::now();
        // The index moves on only past handshakes that stay; the erase below shifts the next one
        // into place i.
        for (size_t i = 0; i < m_pending.size();) {
            Pending& p = m_pending[i];
            auto r = p.handshake->Poll(now);
            if (r == netconn::Handshake::Result::Pending) {
                ++i;
                continue;
            }
            if (r == netconn::Handshake::Result::Line) {
                const std::string line = p.handshake->line();
                std::string attached;
                switch (m_options.greeting) {
                    case Greeting::Normal: attached = Answer(p); break;
                    case Greeting::Silent: m_unanswered.push_back(p.handshake->socket()); break;
                    case Greeting::Garbage: {
                        static const std::string junk = "HELLO there\n\x01\x02";
                        p.handshake->socket()->Send(std::vector<uint8_t>(junk.begin(), junk.end()), "junk", 1);
                        break;
                    }
                    case Greeting::LongLine: {
                        std::vector<uint8_t> junk(300, 'A');
                        p.handshake->socket()->Send(std::move(junk), "junk", 1);
                        break;
                    }
                }
                // Refused lines and the misbehaving greetings leave attached empty, so these lines
                // share the bound for lines without a session.
                KeepLine(attached, line);
            } else {
                // A handshake that ended without a line is closed, and nothing is kept in m_lines.
                p.handshake->socket()->Close();
            }
            m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
        for (auto& [sid, s] : m_sessions) {
            netconn::Channel& ch = s->channel;
            if (ch.Receive() > 0) s->heard = now;
            std::span<const uint8_t> payload;
            while (ch.NextPayload(payload)) {
                Received r;
                r.sid = sid;
                r.payload.assign(payload.begin(), payload.end());
                try {
                    r.frame = sproto::DecodeFrame(payload);
                } catch (const std::exception& e) {
                    // A client that sends garbage is closed; the others go on.
                    base::LogWarning(std::string("server: bad frame, the client is closed: ") + e.what());
                    // The break leaves the rest of this session's stream unread. Frames decoded
                    // before the bad one are still delivered, though the session is forgotten by
                    // then and a Send to it returns false.
                    m_toClose.push_back(sid);
                    break;
                }
                // The trimming below subtracts the same two sizes; both sums must stay alike or
                // the total drifts.
                m_receivedBytes += r.payload.size() + r.frame.body.size();
                m_received.push_back(r);
                // With recordBytes at 100, two records of 60 make 120, so the older goes and 60
                // remain. A single record above recordBytes stays until the next arrives.
                while (!m_received.empty() && (m_received.size() > m_options.records ||
                                               (m_received.size() > 1 && m_receivedBytes > m_options.recordBytes))) {
                    m_receivedBytes -= m_received.front().payload.size() + m_received.front().frame.body.size();
                    m_received.pop_front();
                }
                if (m_handler) deliveries.emplace_back(m_handler, std::move(r));
            }
            // Checked after the payloads are taken, so what a client sent just before closing is
            // still handled.
            if (ch.socket() && !ch.socket()->IsOpen()) ch.Detach();
        }
        Expire(now);
    }
    CloseMarked();
    for (auto& [h, r] : deliveries) h(*this, r);
    // A second round for sessions that handlers closed or whose send queue they filled. A
    // DropConnection from a handler waits for the next pump instead, after the flush below.
    CloseMarked();
    DeliverGone();
    // Flushing comes after the handlers, so their replies leave in the same pump.
    std::lock_guard lock(m_mutex);
    for (auto& [sid, s] : m_sessions) {
        if (!m_batching) s->channel.Flush(nullptr);
        // A drop after N bytes closes once those bytes are written.
        const auto& sock = s->channel.socket();
        // UINT64_MAX stands for no planned drop. The empty queue is required too, because bytes
        // counted in sentTotal may still wait in the socket.
        if (s->dropAt != UINT64_MAX && sock && s->channel.sentTotal() >= s->dropAt && sock->SendQueueEmpty()) {
            s->dropAt = UINT64_MAX;
            s->channel.Detach();  // closes the socket
        }
    }
}

}  // namespace server
