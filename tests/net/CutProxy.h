/*
 * Pairs each accepted client with a connection to the target port and runs two Relay loops, one
 * per direction, which read a block, hand it to WritePieces and read again only after that write
 * is done. Accept numbers the connections in order and copies the matching cuts into the pipe
 * before any byte moves. The handlers run on the one thread the constructor starts, so a pipe's
 * state needs no lock, while the counters that callers read from other threads are atomic. An
 * error or end of stream in either direction ends both.
 */
#pragma once
// A TCP relay between the client and the local game server that cuts chosen connections at a
// byte offset in one direction: it forwards exactly that many bytes, then closes both sides.
// Offsets count from the first byte of the connection or from just after the first newline in
// that direction (behind the handshake line).
#include <asio.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nettest {

class CutProxy {
public:
    struct Cut {
        int connection = 0;     // 0 is the first accepted connection
        bool toClient = false;  // the server-to-client direction
        bool afterLine = true;  // offset counted after the first newline
        size_t offset = 0;
    };

    // `chunk` > 0: the server's bytes reach the client in writes of at most that many bytes, one
    // after the other (a read of the client then takes few bytes at a time).
    CutProxy(uint16_t targetPort, std::vector<Cut> cuts, size_t chunk = 0)
        : m_target(targetPort),
          m_cuts(std::move(cuts)),
          m_chunk(chunk),
          m_work(asio::make_work_guard(m_io)),
          m_acceptor(m_io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        // The acceptor was bound to port 0, so the system chose the number. It is stored before
        // the thread starts and not changed later, which lets port() read it without a lock.
        m_port = m_acceptor.local_endpoint().port();
        Accept();
        m_thread = std::thread([this] { m_io.run(); });
    }
    ~CutProxy() {
        asio::post(m_io, [this] {
            asio::error_code ec;
            m_acceptor.close(ec);
            for (auto& p : m_pipes)
                if (auto s = p.lock()) s->CloseBoth();
        });
        m_work.reset();
        m_io.stop();
        // The handlers use this object's members, so the thread has to end before those are
        // destroyed.
        m_thread.join();
    }
    uint16_t port() const { return m_port; }
    int connections() const { return m_accepted.load(); }
    int cutsDone() const { return m_cutsDone.load(); }

private:
    // No member owns a pipe. The shared_ptr captured by its pending handlers keeps it alive, and
    // it goes when the last handler of both directions has finished.
    struct Pipe : std::enable_shared_from_this<Pipe> {
        Pipe(asio::io_context& io, CutProxy& proxy) : client(io), server(io), owner(proxy) {}
        asio::ip::tcp::socket client;
        asio::ip::tcp::socket server;
        CutProxy& owner;
        bool closed = false;
        struct Direction {
            std::array<uint8_t, 8192> buf{};
            bool hasCut = false;
            bool afterLine = true;
            bool lineSeen = false;
            // Bytes that may still pass before the cut. It starts as the cut's offset and shrinks
            // with each read that counts.
            size_t budget = 0;
            size_t chunk = 0;
        } up, down;  // up: client to server

        // Writes buf[at, end) in pieces of d.chunk (all at once without), then calls done.
        template <class Done>
        void WritePieces(asio::ip::tcp::socket& to, Direction& d, size_t at, size_t end, Done done) {
            const size_t n = d.chunk ? std::min(d.chunk, end - at) : end - at;
            auto self = shared_from_this();
            asio::async_write(to, asio::buffer(d.buf.data() + at, n),
                              [self, &to, &d, at, n, end, done](const asio::error_code& ec, size_t) {
                                  if (ec || at + n >= end) {
                                      done(ec);
                                      return;
                                  }
                                  self->WritePieces(to, d, at + n, end, done);
                              });
        }

        void CloseBoth() {
            // Both directions can arrive here: closing the sockets makes the other direction's
            // pending read complete with an error, which leads to a second call.
            if (closed) return;
            closed = true;
            asio::error_code ec;
            client.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
            server.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
            client.close(ec);
            server.close(ec);
        }
        void Relay(asio::ip::tcp::socket& from, asio::ip::tcp::socket& to, Direction& d) {
            auto self = shared_from_this();
            from.async_read_some(asio::buffer(d.buf), [self, &from, &to, &d](const asio::error_code& ec, size_t n) {
                if (ec || self->closed) {
                    self->CloseBoth();
                    return;
                }
                // Without a cut, or before the newline has been seen, the whole block passes.
                size_t pass = n;
                bool cutNow = false;
                if (d.hasCut) {
                    size_t i = 0;
                    if (d.afterLine && !d.lineSeen) {
                        for (; i < n; ++i)
                            if (d.buf[i] == '\n') {
                                d.lineSeen = true;
                                // Steps past the newline, so that i is the number of bytes in this
                                // block that do not count towards the offset. Without a newline in
                                // the block, i ends at n and the budget stays as it was.
                                ++i;
                                break;
                            }
                    }
                    if (!d.afterLine || d.lineSeen) {
                        const size_t rest = n - i;
                        // Take offset 10 after the line. A first read of "hello\nABCD" has i = 6
                        // and rest = 4, leaving a budget of 6; a next read of 8 bytes passes 6 and
                        // cuts. Equality cuts too, so the connection closes with the last allowed
                        // byte and does not wait for another read.
                        if (rest >= d.budget) {
                            pass = i + d.budget;
                            cutNow = true;
                        } else {
                            d.budget -= rest;
                        }
                    }
                }
                auto next = [self, &from, &to, &d, cutNow](const asio::error_code& ec2) {
                    if (ec2 || cutNow) {
                        if (cutNow) ++self->owner.m_cutsDone;
                        self->CloseBoth();
                        return;
                    }
                    self->Relay(from, to, d);
                };
                // An offset of 0 counted from the first byte leaves nothing to write, but the cut
                // must still be counted and the sockets closed.
                if (pass == 0) {
                    next(asio::error_code());
                } else {
                    self->WritePieces(to, d, 0, pass, next);
                }
            });
        }
    };

    void Accept() {
        m_acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket s) {
            if (ec) return;
            const int index = m_accepted++;
            auto pipe = std::make_shared<Pipe>(m_io, *this);
            pipe->client = std::move(s);
            pipe->down.chunk = m_chunk;
            // A pipe can be cut in both directions, but each direction holds one cut: a later
            // entry for the same connection and direction replaces the earlier one.
            for (const Cut& c : m_cuts) {
                if (c.connection != index) continue;
                auto& d = c.toClient ? pipe->down : pipe->up;
                d.hasCut = true;
                d.afterLine = c.afterLine;
                d.budget = c.offset;
            }
            m_pipes.push_back(pipe);
            // Reading from the client begins only once the server side is connected, so whatever
            // the client sends earlier waits in its socket.
            pipe->server.async_connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), m_target),
                                       [pipe](const asio::error_code& ec2) {
                                           if (ec2) {
                                               pipe->CloseBoth();
                                               return;
                                           }
                                           asio::error_code ignored;
                                           // Turns off the coalescing of small writes towards the
                                           // client, which would otherwise work against the chunk
                                           // size.
                                           pipe->client.set_option(asio::ip::tcp::no_delay(true), ignored);
                                           pipe->Relay(pipe->client, pipe->server, pipe->up);
                                           pipe->Relay(pipe->server, pipe->client, pipe->down);
                                       });
            // Asks for the next connection only after this one has its number, so indexes follow
            // the order of acceptance. A reconnecting client therefore gets the next index.
            Accept();
        });
    }

    uint16_t m_target;
    std::vector<Cut> m_cuts;
    size_t m_chunk = 0;
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    asio::ip::tcp::acceptor m_acceptor;
    uint16_t m_port = 0;
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_cutsDone{0};
    // Weak, so the list does not prolong a pipe's life; entries of finished pipes stay and lock()
    // gives null for them.
    std::vector<std::weak_ptr<Pipe>> m_pipes;
    std::thread m_thread;
};

}  // namespace nettest
