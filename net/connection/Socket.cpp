/*
 * Runs TCP connections on a network thread and exchanges bytes with their owner through locked
 * buffers. Send queues a buffer and posts StartWrite, which keeps a single write in flight;
 * reading restarts itself until the receive buffer is full, then waits for TakeReceived. The
 * handlers of a Socket hold a shared_ptr to it, so it must be owned by one and lives until they
 * are gone. Errors, timeouts and Close all end in Fail, which records the reason, closes the
 * socket and notifies the owner.
 */
#include "net/connection/Socket.h"

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "net/connection/ClientLog.h"

namespace netconn {

// The work guard keeps run() from returning while no operation is pending; without it the thread
// could end before the first socket is made.
NetworkThread::NetworkThread() : m_work(asio::make_work_guard(m_io)), m_thread([this] { m_io.run(); }) {}

NetworkThread::~NetworkThread() { Stop(); }

// Handlers not yet run are abandoned, not waited for. Must not be called from the network thread,
// which cannot join itself. A second call finds the thread no longer joinable and does nothing
// more.
void NetworkThread::Stop() {
    m_work.reset();
    m_io.stop();
    if (m_thread.joinable()) m_thread.join();
}

Socket::Socket(NetworkThread& net, SocketLimits limits)
    : m_socket(net.io()), m_resolver(net.io()), m_timer(net.io()), m_limits(limits) {}

Socket::~Socket() = default;

std::shared_ptr<Socket> Socket::Connect(NetworkThread& net, const std::string& host, uint16_t port,
                                        std::chrono::milliseconds timeout, SocketLimits limits) {
    auto s = std::make_shared<Socket>(net, limits);
    asio::post(net.io(), [s, host, port, timeout] {
        // One timer covers both name resolution and connecting, so a slow lookup leaves less time
        // for the connect.
        s->m_timer.expires_after(timeout);
        s->m_timer.async_wait([s](const asio::error_code& ec) {
            if (!ec && s->state() == State::Connecting) s->Fail("connect timed out", State::Failed);
        });
        s->m_resolver.async_resolve(
            host, std::to_string(port), [s](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
                // After a timeout Fail has cancelled the lookup, but this handler still runs. The
                // state test keeps it from starting a connect on a failed socket or replacing the
                // recorded error.
                if (s->state() != State::Connecting) return;
                if (ec) {
                    s->Fail("cannot resolve: " + ec.message(), State::Failed);
                    return;
                }
                asio::async_connect(s->m_socket, results,
                                    [s](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                                        if (s->state() != State::Connecting) return;
                                        s->m_timer.cancel();
                                        if (ec2) {
                                            s->Fail("cannot connect: " + ec2.message(), State::Failed);
                                            return;
                                        }
                                        asio::error_code lec;
                                        auto local = s->m_socket.local_endpoint(lec);
                                        {
                                            std::lock_guard lock(s->m_infoMutex);
                                            if (!lec) s->m_local = local.address().to_string();
                                        }
                                        asio::error_code ignored;
                                        s->m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                                        s->m_state = State::Open;
                                        s->StartRead();
                                        // Buffers sent while connecting are waiting in m_tx, as
                                        // StartWrite does nothing before the state is Open. This
                                        // call gets them moving.
                                        s->StartWrite();
                                        s->Notify();
                                    });
            });
    });
    return s;
}

// The socket must be connected already, as the state goes straight to Open. m_local needs no lock
// here: no other thread knows the object yet. The first read is posted because the caller may be
// on another thread.
std::shared_ptr<Socket> Socket::Adopt(NetworkThread& net, asio::ip::tcp::socket socket, SocketLimits limits) {
    auto s = std::make_shared<Socket>(net, limits);
    s->m_socket = std::move(socket);
    asio::error_code ec;
    auto local = s->m_socket.local_endpoint(ec);
    if (!ec) s->m_local = local.address().to_string();
    s->m_socket.set_option(asio::ip::tcp::no_delay(true), ec);
    s->m_state = State::Open;
    asio::post(s->m_socket.get_executor(), [s] { s->StartRead(); });
    return s;
}

std::string Socket::error() const {
    std::lock_guard lock(m_infoMutex);
    return m_error;
}

std::string Socket::localAddress() const {
    std::lock_guard lock(m_infoMutex);
    return m_local;
}

void Socket::SetOnActivity(std::function<void()> fn) {
    std::lock_guard lock(m_infoMutex);
    m_onActivity = std::move(fn);
}

void Socket::Notify() {
    std::function<void()> fn;
    {
        std::lock_guard lock(m_infoMutex);
        // Copied so that the callback runs without the lock and may itself call error() or
        // SetOnActivity. A callback that has just been replaced can therefore still run once more.
        fn = m_onActivity;
    }
    if (fn) fn();
}

void Socket::StartRead() {
    if (state() != State::Open) return;
    auto self = shared_from_this();
    m_socket.async_read_some(asio::buffer(m_readBuf), [self](const asio::error_code& ec, size_t n) {
        // The decision is kept in a local variable. Once the lock is released, TakeReceived may
        // clear m_readPaused and post a read; testing the member again below would then start a
        // second read into the same m_readBuf.
        bool paused = false;
        if (n > 0) {
            std::lock_guard lock(self->m_rxMutex);
            self->m_rx.insert(self->m_rx.end(), self->m_readBuf.begin(),
                              self->m_readBuf.begin() + static_cast<std::ptrdiff_t>(n));
            // A full buffer waits for its owner: the next read is started by TakeReceived.
            if (self->m_rx.size() >= self->m_limits.receiveBufferBytes) paused = self->m_readPaused = true;
        }
        if (ec) {
            self->Fail(ec == asio::error::eof ? std::string("closed by the peer") : ec.message(), State::Closed);
            return;
        }
        self->Notify();
        if (!paused) self->StartRead();
    });
}

void Socket::SetClientLog(ClientLogSink sink) {
    std::lock_guard lock(m_clientLogMutex);
    // A new object replaces the old one, so a thread that is just writing a line keeps the sink it
    // has already picked up.
    m_clientLog = std::make_shared<const ClientLogSink>(std::move(sink));
}

void Socket::ClientLog(const std::function<std::string()>& line) const {
    std::shared_ptr<const ClientLogSink> sink;
    {
        std::lock_guard lock(m_clientLogMutex);
        sink = m_clientLog;
    }
    // The line is built only when there is a sink object, and the sink runs outside the mutex.
    if (sink) WriteClientLog(*sink, line());
}

void Socket::Send(std::vector<uint8_t> bytes, std::string_view desc, int count) {
    const State st = state();
    if (bytes.empty() || (st != State::Open && st != State::Connecting)) return;
    ClientLog([&] {
        return FieldLine("NOPBYTE SendRaw")
            .Add("thread", ThreadNumber())
            .Add("desc", desc)
            .Add("bytes", bytes.size())
            .Add("count", count)
            .Take();
    });
    bool overflow = false;
    size_t queued = 0;
    {
        std::lock_guard lock(m_txMutex);
        // The state stays Open until the posted Fail has run. Without this flag a smaller buffer
        // could still fit in the queue after one was dropped, and the peer would get a stream with
        // a gap.
        if (m_overflowed) return;
        queued = m_txBytes;
        if (m_txBytes + bytes.size() > m_limits.sendQueueBytes) {
            m_overflowed = overflow = true;
        } else {
            // The clock starts when the queue stops being empty, so idle time before this send
            // does not count as waiting.
            if (m_txBytes == 0) m_sendProgress = Clock::now();
            m_txBytes += bytes.size();
            m_tx.push_back(std::move(bytes));
        }
    }
    if (overflow) {
        // The peer has stopped reading: holding more would only grow without end.
        base::LogWarning(
            base::Format("connection: the send queue is full ({0} bytes waiting, limit {1}); the "
                         "socket is closed",
                         queued, m_limits.sendQueueBytes));
        FailSoon("send queue full");
        return;
    }
    auto self = shared_from_this();
    asio::post(m_socket.get_executor(), [self] { self->StartWrite(); });
}

void Socket::StartWrite() {
    if (state() != State::Open) return;
    std::lock_guard lock(m_txMutex);
    // A second write started now could mix its bytes with those of the first; the completion
    // handler takes the next buffer instead.
    if (m_writing || m_tx.empty()) return;
    m_writing = true;
    // asio does not copy the data, so the buffer stays in a member, untouched, until the handler
    // runs.
    m_writingBuf = std::move(m_tx.front());
    m_tx.pop_front();
    auto self = shared_from_this();
    asio::async_write(m_socket, asio::buffer(m_writingBuf), [self](const asio::error_code& ec, size_t n) {
        size_t left = 0;
        uint64_t count = 0;
        uint64_t sent = 0;
        {
            std::lock_guard lock(self->m_txMutex);
            self->m_writing = false;
            self->m_writingBuf.clear();
            if (ec) {
                self->m_tx.clear();
            } else {
                self->m_sentBytes += n;
                count = ++self->m_sendCompletions;
                self->m_sendProgress = Clock::now();
            }
            // m_txBytes includes the write in flight until this point. With buffers of 100 and 50
            // bytes it stays at 150 during the first write and falls to 50 here.
            for (const auto& b : self->m_tx) left += b.size();
            self->m_txBytes = left;
            sent = self->m_sentBytes;
        }
        if (ec) {
            self->Fail(ec.message(), State::Closed);
            return;
        }
        self->ClientLog([&] {
            return FieldLine("NOPBYTE OnSendCompleted")
                .Add("thread", ThreadNumber())
                .Add("bytes", n)
                .Add("count", count)
                .Add("send", sent)
                .Add("left", left)
                .Take();
        });
        self->StartWrite();
    });
}

bool Socket::SendQueueEmpty() const {
    std::lock_guard lock(m_txMutex);
    return m_tx.empty() && !m_writing;
}

size_t Socket::SendQueueBytes() const {
    std::lock_guard lock(m_txMutex);
    return m_txBytes;
}

std::optional<Socket::Clock::time_point> Socket::SendWaitingSince() const {
    std::lock_guard lock(m_txMutex);
    if (m_txBytes == 0) return std::nullopt;
    return m_sendProgress;
}

size_t Socket::TakeReceived(std::vector<uint8_t>& out) {
    bool resume = false;
    size_t n = 0;
    {
        std::lock_guard lock(m_rxMutex);
        n = m_rx.size();
        // Appends to what `out` already holds. Fail does not clear m_rx, so bytes that arrived
        // before the socket closed can still be taken.
        out.insert(out.end(), m_rx.begin(), m_rx.end());
        m_rx.clear();
        // A paused read goes on from the network thread, where every read starts.
        resume = std::exchange(m_readPaused, false);
    }
    if (resume) {
        auto self = shared_from_this();
        asio::post(m_socket.get_executor(), [self] { self->StartRead(); });
    }
    return n;
}

void Socket::Fail(const std::string& why, State state) {
    // Runs on the network thread only.
    State expected = m_state.load();
    // The first failure wins. Closing the socket makes pending reads and writes end with an error,
    // and their own calls to Fail stop here, so the owner keeps the real reason.
    if (expected == State::Failed || expected == State::Closed) return;
    {
        std::lock_guard lock(m_infoMutex);
        m_error = why;
    }
    // Set after the error text, so a thread that sees the final state also finds the reason.
    m_state = state;
    asio::error_code ignored;
    m_timer.cancel();
    m_resolver.cancel();
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    {
        std::lock_guard lock(m_txMutex);
        m_tx.clear();
        // A write in flight still owns its buffer, so those bytes count until its handler runs and
        // sets the figure to zero.
        m_txBytes = m_writing ? m_writingBuf.size() : 0;
    }
    Notify();
}

void Socket::FailSoon(std::string why) {
    auto self = shared_from_this();
    // Posting lets any thread ask for the close while Fail itself stays on the network thread.
    asio::post(m_socket.get_executor(), [self, why = std::move(why)] { self->Fail(why, State::Closed); });
}

// Does not wait for queued bytes, which Fail drops. An owner whose last bytes must go out waits
// for SendQueueEmpty() first.
void Socket::Close() { FailSoon("closed"); }

}  // namespace netconn
