#include "net/connection/Socket.h"

#include "base/Format.h"
#include "net/connection/ClientLog.h"

namespace netconn {

NetworkThread::NetworkThread() : m_work(asio::make_work_guard(m_io)), m_thread([this] { m_io.run(); }) {}

NetworkThread::~NetworkThread() { Stop(); }

void NetworkThread::Stop() {
    m_work.reset();
    m_io.stop();
    if (m_thread.joinable()) m_thread.join();
}

Socket::Socket(NetworkThread& net) : m_socket(net.io()), m_resolver(net.io()), m_timer(net.io()) {}

Socket::~Socket() = default;

std::shared_ptr<Socket> Socket::Connect(NetworkThread& net, const std::string& host, uint16_t port,
                                        std::chrono::milliseconds timeout) {
    auto s = std::make_shared<Socket>(net);
    asio::post(net.io(), [s, host, port, timeout] {
        s->m_timer.expires_after(timeout);
        s->m_timer.async_wait([s](const asio::error_code& ec) {
            if (!ec && s->state() == State::Connecting) s->Fail("connect timed out", State::Failed);
        });
        s->m_resolver.async_resolve(
            host, std::to_string(port), [s](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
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
                                        s->StartWrite();
                                        s->Notify();
                                    });
            });
    });
    return s;
}

std::shared_ptr<Socket> Socket::Adopt(NetworkThread& net, asio::ip::tcp::socket socket) {
    auto s = std::make_shared<Socket>(net);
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
        fn = m_onActivity;
    }
    if (fn) fn();
}

void Socket::StartRead() {
    if (state() != State::Open) return;
    auto self = shared_from_this();
    m_socket.async_read_some(asio::buffer(m_readBuf), [self](const asio::error_code& ec, size_t n) {
        if (n > 0) {
            std::lock_guard lock(self->m_rxMutex);
            self->m_rx.insert(self->m_rx.end(), self->m_readBuf.begin(),
                              self->m_readBuf.begin() + static_cast<std::ptrdiff_t>(n));
        }
        if (ec) {
            self->Fail(ec == asio::error::eof ? std::string("closed by the peer") : ec.message(), State::Closed);
            return;
        }
        self->Notify();
        self->StartRead();
    });
}

void Socket::Send(std::vector<uint8_t> bytes, std::string_view desc, int count) {
    const State st = state();
    if (bytes.empty() || (st != State::Open && st != State::Connecting)) return;
    if (m_clientLog)
        WriteClientLog(base::Format("NOPBYTE SendRaw thread={0} desc={1} bytes={2} count={3}", ThreadNumber(), desc,
                                    bytes.size(), count));
    {
        std::lock_guard lock(m_txMutex);
        m_tx.push_back(std::move(bytes));
    }
    auto self = shared_from_this();
    asio::post(m_socket.get_executor(), [self] { self->StartWrite(); });
}

void Socket::StartWrite() {
    if (state() != State::Open) return;
    std::lock_guard lock(m_txMutex);
    if (m_writing || m_tx.empty()) return;
    m_writing = true;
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
            }
            for (const auto& b : self->m_tx) left += b.size();
            sent = self->m_sentBytes;
        }
        if (ec) {
            self->Fail(ec.message(), State::Closed);
            return;
        }
        if (self->m_clientLog)
            WriteClientLog(base::Format("NOPBYTE OnSendCompleted thread={0} bytes={1} count={2} send={3} left={4}",
                                        ThreadNumber(), n, count, sent, left));
        self->StartWrite();
    });
}

bool Socket::SendQueueEmpty() const {
    std::lock_guard lock(m_txMutex);
    return m_tx.empty() && !m_writing;
}

size_t Socket::TakeReceived(std::vector<uint8_t>& out) {
    std::lock_guard lock(m_rxMutex);
    const size_t n = m_rx.size();
    out.insert(out.end(), m_rx.begin(), m_rx.end());
    m_rx.clear();
    return n;
}

void Socket::Fail(const std::string& why, State state) {
    // Runs on the network thread only.
    State expected = m_state.load();
    if (expected == State::Failed || expected == State::Closed) return;
    {
        std::lock_guard lock(m_infoMutex);
        m_error = why;
    }
    m_state = state;
    asio::error_code ignored;
    m_timer.cancel();
    m_resolver.cancel();
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    {
        std::lock_guard lock(m_txMutex);
        m_tx.clear();
    }
    Notify();
}

void Socket::Close() {
    auto self = shared_from_this();
    asio::post(m_socket.get_executor(), [self] { self->Fail("closed", State::Closed); });
}

}  // namespace netconn
