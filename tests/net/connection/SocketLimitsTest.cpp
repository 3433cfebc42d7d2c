// What one socket holds against a peer that floods it or never reads, over real TCP on 127.0.0.1:
// the receive buffer stays within its limit (reading pauses until the owner takes the bytes, and
// every byte still arrives), and a send queue that the peer does not drain closes the socket.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "net/connection/Socket.h"
#include "support/StepUntil.h"

namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

// A listener on 127.0.0.1 and the socket it accepted, on a thread of its own.
struct Peer {
    asio::io_context io;
    tcp::acceptor acceptor{io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    tcp::socket accepted{io};
    uint16_t port() const { return acceptor.local_endpoint().port(); }
};

std::shared_ptr<netconn::Socket> ConnectTo(netconn::NetworkThread& net, Peer& peer, netconn::SocketLimits limits) {
    auto s = netconn::Socket::Connect(net, "127.0.0.1", peer.port(), 5000ms, limits);
    peer.acceptor.accept(peer.accepted);
    EXPECT_TRUE(testsupport::StepUntil([] {}, [&] { return s->IsOpen(); }, 10s));
    return s;
}

TEST(SocketLimits, AFloodWaitsForTheOwnerWithinTheReceiveLimitAndNothingIsLost) {
    netconn::NetworkThread net;
    Peer peer;
    netconn::SocketLimits limits;
    limits.receiveBufferBytes = 64 * 1024;
    auto s = ConnectTo(net, peer, limits);
    ASSERT_TRUE(s->IsOpen());

    // 8 MiB pushed as fast as loopback goes, taken by an owner that comes by only now and then.
    const size_t total = size_t{8} << 20;
    std::thread flood([&] {
        std::vector<uint8_t> bytes(total);
        for (size_t i = 0; i < total; ++i) bytes[i] = static_cast<uint8_t>(i * 31);
        std::error_code ignored;
        asio::write(peer.accepted, asio::buffer(bytes), ignored);
    });
    std::vector<uint8_t> got;
    size_t largestTake = 0;
    const bool all = testsupport::StepUntil(
        [&] {
            std::this_thread::sleep_for(5ms);
            largestTake = std::max(largestTake, s->TakeReceived(got));
        },
        [&] { return got.size() >= total; }, 60s);
    flood.join();
    ASSERT_TRUE(all) << got.size() << " of " << total << " bytes arrived";
    // One read past the limit at most (a read is 16 KiB).
    EXPECT_LE(largestTake, limits.receiveBufferBytes + 16384);
    bool same = got.size() == total;
    for (size_t i = 0; same && i < total; ++i) same = got[i] == static_cast<uint8_t>(i * 31);
    EXPECT_TRUE(same) << "the bytes arrive whole and in order across the pauses";
}

TEST(SocketLimits, APeerThatNeverReadsFillsTheSendQueueAndTheSocketCloses) {
    base::LogCapture log;
    netconn::NetworkThread net;
    Peer peer;
    netconn::SocketLimits limits;
    limits.sendQueueBytes = 256 * 1024;
    auto s = ConnectTo(net, peer, limits);
    ASSERT_TRUE(s->IsOpen());

    // The kernel's buffers take the first megabytes; after them the queue fills and stays full.
    const std::vector<uint8_t> chunk(64 * 1024, 0x5a);
    const bool closed = testsupport::StepUntil([&] { s->Send(chunk, "test", 1); }, [&] { return !s->IsOpen(); }, 30s);
    ASSERT_TRUE(closed) << "queued " << s->SendQueueBytes();
    EXPECT_EQ(s->error(), "send queue full");
    EXPECT_LE(s->SendQueueBytes(), limits.sendQueueBytes);
    EXPECT_TRUE(log.Contains("the send queue is full"));
}

TEST(SocketLimits, WritesThatDoNotCompleteShowHowLongTheyHaveWaited) {
    netconn::NetworkThread net;
    Peer peer;
    auto s = ConnectTo(net, peer, {});
    ASSERT_TRUE(s->IsOpen());
    EXPECT_FALSE(s->SendWaitingSince().has_value()) << "nothing waits";

    // A peer that reads: every write completes and nothing is left waiting.
    s->Send(std::vector<uint8_t>(1000, 1), "test", 1);
    std::vector<uint8_t> in(1000);
    asio::read(peer.accepted, asio::buffer(in));
    EXPECT_TRUE(testsupport::StepUntil([] {}, [&] { return !s->SendWaitingSince().has_value(); }, 10s));

    // A peer that stops reading: once the kernel's buffers are full the waiting time only grows.
    const auto before = netconn::Socket::Clock::now();
    const std::vector<uint8_t> chunk(256 * 1024, 2);
    ASSERT_TRUE(testsupport::StepUntil(
        [&] {
            if (s->SendQueueBytes() < (size_t{4} << 20)) s->Send(chunk, "test", 1);
        },
        [&] {
            const auto since = s->SendWaitingSince();
            return since && netconn::Socket::Clock::now() - *since > 200ms;
        },
        30s));
    EXPECT_GE(*s->SendWaitingSince(), before);
}

}  // namespace
