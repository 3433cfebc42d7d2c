#pragma once
// One TCP socket driven by one network thread. The thread only appends received bytes under the
// receive lock, completes sends and closes the socket; whoever owns the socket takes the bytes
// out and decides everything else on its own thread.
#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/connection/ClientLog.h"

namespace netconn {

// An io_context and the one thread that runs it, from construction to destruction.
class NetworkThread {
public:
    NetworkThread();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;
    asio::io_context& io() { return m_io; }
    // Stops the thread and waits for it (the destructor does it too). Handlers not yet run are
    // dropped.
    void Stop();

private:
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::thread m_thread;
};

// What one socket may hold in memory on each side. A peer that does not read fills the send
// queue: the socket then fails ("send queue full"), so its owner detaches it. A peer that sends
// faster than the owner takes the bytes fills the receive buffer: reading pauses until the owner
// has taken them, and TCP's own flow control holds the peer back.
struct SocketLimits {
    size_t sendQueueBytes = size_t{16} << 20;
    size_t receiveBufferBytes = size_t{1} << 20;
};

class Socket : public std::enable_shared_from_this<Socket> {
public:
    enum class State { Connecting, Open, Failed, Closed };
    using Clock = std::chrono::steady_clock;

    // Resolves host (IPv4 or IPv6, names too) and connects to the first address that answers.
    // A one-shot timer fails the attempt when it has not completed within `timeout`.
    static std::shared_ptr<Socket> Connect(NetworkThread& net, const std::string& host, uint16_t port,
                                           std::chrono::milliseconds timeout, SocketLimits limits = {});
    // An accepted socket, reading at once.
    static std::shared_ptr<Socket> Adopt(NetworkThread& net, asio::ip::tcp::socket socket, SocketLimits limits = {});

    explicit Socket(NetworkThread& net, SocketLimits limits = {});
    ~Socket();

    State state() const { return m_state.load(); }
    bool IsOpen() const { return state() == State::Open; }
    // Why it failed or closed ("" while it is fine).
    std::string error() const;
    // The local address once open ("" before).
    std::string localAddress() const;

    // Queues bytes for writing, in order. Dropped once the socket is not open or connecting.
    // Bytes that would take the queue past its limit are dropped and the socket fails (a log
    // line says so): the peer has stopped reading. `desc` and `count` only go into the
    // client-log line.
    void Send(std::vector<uint8_t> bytes, std::string_view desc, int count);
    // Moves every byte received so far to the end of `out`; returns how many.
    size_t TakeReceived(std::vector<uint8_t>& out);
    // True while nothing waits to be written.
    bool SendQueueEmpty() const;
    // Bytes queued and in the write in progress.
    size_t SendQueueBytes() const;
    // Since when bytes have waited without a write completing: the later of the last completed
    // write and the moment the queue stopped being empty. None while nothing waits. A peer that
    // has stopped reading keeps this in the past.
    std::optional<Clock::time_point> SendWaitingSince() const;
    // Closes from any thread; pending writes are dropped.
    void Close();
    // Called on the network thread after bytes arrived or the socket failed or closed.
    void SetOnActivity(std::function<void()> fn);
    // Writes the client-log lines of its sends to `sink` (an empty one: the log); the client's
    // socket does, the server's not.
    void SetClientLog(ClientLogSink sink);

private:
    void StartRead();
    void StartWrite();
    // Fails from any thread (posted to the network thread).
    void FailSoon(std::string why);
    void Fail(const std::string& why, State state);
    void Notify();

    asio::ip::tcp::socket m_socket;
    asio::ip::tcp::resolver m_resolver;
    asio::steady_timer m_timer;
    std::atomic<State> m_state{State::Connecting};
    // The client log of the sends, read on both threads; null: none written.
    mutable std::mutex m_clientLogMutex;
    std::shared_ptr<const ClientLogSink> m_clientLog;
    void ClientLog(const std::function<std::string()>& line) const;

    mutable std::mutex m_rxMutex;  // the receive lock
    std::vector<uint8_t> m_rx;
    bool m_readPaused = false;  // the receive buffer is full; TakeReceived reads again
    std::array<uint8_t, 16384> m_readBuf{};
    const SocketLimits m_limits;

    mutable std::mutex m_txMutex;
    std::deque<std::vector<uint8_t>> m_tx;
    bool m_writing = false;
    std::vector<uint8_t> m_writingBuf;  // the bytes of the write in progress, out of the queue
    size_t m_txBytes = 0;               // in m_tx and m_writingBuf
    bool m_overflowed = false;
    Clock::time_point m_sendProgress{};  // the last completed write, or when bytes began to wait
    uint64_t m_sentBytes = 0;
    uint64_t m_sendCompletions = 0;

    mutable std::mutex m_infoMutex;
    std::string m_error;
    std::string m_local;
    std::function<void()> m_onActivity;
};

}  // namespace netconn
