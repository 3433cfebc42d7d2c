// The local test server under a hostile peer, over real sockets on 127.0.0.1: what a peer can make
// it hold stays bounded (sessions, head, records), it accepts again after running out of file
// descriptors, and silent connections are let go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "httpserver/HttpServer.h"
#include "protocol/meta/account.h"
#include "server/GameServer.h"
#include "server/TestGameServer.h"

namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

// The process's resident memory in bytes (the second field of /proc/self/statm, in pages).
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

tcp::endpoint Local(uint16_t port) { return {asio::ip::make_address("127.0.0.1"), port}; }

// Connects an open socket to 127.0.0.1:port with the system call itself.
bool ConnectRaw(tcp::socket& sock, uint16_t port) {
    const tcp::endpoint to = Local(port);
    return ::connect(sock.native_handle(), to.data(), static_cast<socklen_t>(to.size())) == 0;
}

// Reads up to the first newline (or the end); "" when the peer closed first.
std::string ReadLine(tcp::socket& sock) {
    std::string line;
    char c = 0;
    std::error_code ec;
    while (asio::read(sock, asio::buffer(&c, 1), ec) == 1 && !ec) {
        line.push_back(c);
        if (c == '\n') break;
    }
    return line;
}

// Everything until the peer closes.
std::string ReadAll(tcp::socket& sock) {
    std::string all;
    char buf[4096];
    std::error_code ec;
    while (true) {
        const size_t n = sock.read_some(asio::buffer(buf), ec);
        if (ec) break;
        all.append(buf, n);
    }
    return all;
}

// Whether a new client that sends `request` gets an answer that starts with `answer` (its first
// line only when `oneLine`: the game side keeps the connection open).
bool Answers(asio::io_context& io, uint16_t port, const std::string& request, const std::string& answer, bool oneLine) {
    tcp::socket sock(io);
    std::error_code ec;
    sock.connect(Local(port), ec);
    if (!ec) asio::write(sock, asio::buffer(request), ec);
    return !ec && (oneLine ? ReadLine(sock) : ReadAll(sock)).starts_with(answer);
}

bool GameServes(asio::io_context& io, uint16_t port) { return Answers(io, port, "NEW\n", "OK ", true); }
bool WebServes(asio::io_context& io, uint16_t port) {
    return Answers(io, port, "GET /x HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 200", false);
}

// Whether the peer closed the connection within `limit` (reads until the end).
bool ClosedWithin(tcp::socket& sock, std::chrono::milliseconds limit) {
    std::atomic<bool> closed{false};
    std::thread reader([&] {
        ReadAll(sock);
        closed = true;
    });
    const bool ok = WaitFor([&] { return closed.load(); }, limit);
    if (!ok) {
        std::error_code ignored;
        sock.shutdown(tcp::socket::shutdown_both, ignored);
    }
    reader.join();
    return ok;
}

TEST(HostilePeer, TwoThousandNewSessionsKeepTheServersMemoryBounded) {
    // Each NEW used to make a session whose resend ring zero-filled 1 MiB at once and that was never
    // forgotten: these cycles took 2 GB. The bound stated here: the whole process grows by less
    // than 64 MiB over the 2,000 cycles, and the table holds at most maxSessions sessions.
    base::SetLogEcho(false);
    const server::GameServer::Options o;
    server::GameServer srv(o);
    ASSERT_TRUE(srv.Listen()) << srv.error();
    asio::io_context io;
    ASSERT_TRUE(GameServes(io, srv.port()));
    const size_t before = ResidentBytes();
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(GameServes(io, srv.port())) << "cycle " << i;
    const size_t after = ResidentBytes();
    base::SetLogEcho(true);
    EXPECT_LT(after, before + (size_t{64} << 20)) << "grew by " << (after - before) / 1024 << " KiB";
    EXPECT_LE(srv.Sessions().size(), o.maxSessions);
}

TEST(HostilePeer, TheSessionTableForgetsTheDetachedFirstAndSessionsPastTheResumeWindow) {
    base::LogCapture log;
    base::SetLogEcho(false);
    server::GameServer::Options o;
    o.maxSessions = 3;
    o.resumeWindow = 300ms;
    server::GameServer srv(o);
    ASSERT_TRUE(srv.Listen()) << srv.error();
    asio::io_context io;
    tcp::socket live(io);
    live.connect(Local(srv.port()));
    asio::write(live, asio::buffer(std::string("NEW\n")));
    const std::string ok = ReadLine(live);
    ASSERT_TRUE(ok.starts_with("OK "));
    const std::string liveSid = ok.substr(3, 32);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(GameServes(io, srv.port()));
        std::this_thread::sleep_for(50ms);  // lets the server see the close before the next one
    }
    EXPECT_EQ(srv.Sessions().size(), 3u);
    const auto sessions = srv.Sessions();
    EXPECT_NE(std::find(sessions.begin(), sessions.end(), liveSid), sessions.end());
    EXPECT_TRUE(log.Contains("the session table is full (3 sessions): the session detached longest ago is forgotten"));
    EXPECT_FALSE(log.Contains("the oldest session is closed")) << "the live client keeps its session";
    // Once past the resume window only the live client's session is left.
    EXPECT_TRUE(WaitFor([&] { return srv.Sessions().size() == 1; }));
    EXPECT_TRUE(log.Contains("session(s) without a socket for 300 ms forgotten"));
    base::SetLogEcho(true);
}

TEST(HostilePeer, AfterTheOpenFileLimitBothSidesServeANewClient) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The sanitizers' checks read the process's memory map through a descriptor of their own: with
    // every descriptor used up they report faults that are not there, in any thread.
    GTEST_SKIP() << "not under the sanitizers: they need descriptors this test uses up";
#endif
#endif
    base::LogCapture log;
    base::SetLogEcho(false);
    server::GameServer game(server::GameServer::Options{});
    ASSERT_TRUE(game.Listen()) << game.error();
    httpserver::HttpServer web;
    web.SetReply("/x", httpserver::HttpReply::Text("fine"));
    asio::io_context io;

    // A low limit, filled up to the last descriptor; a client whose socket was made before waits
    // in each side's backlog, whose accept then fails for want of a descriptor.
    tcp::socket waitingGame(io), waitingWeb(io);
    waitingGame.open(tcp::v4());
    waitingWeb.open(tcp::v4());
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    size_t open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) (void)entry, ++open;
    rlimit low = old;
    low.rlim_cur = open + 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    while (true) {
        const int fd = ::open("/dev/null", O_RDONLY);
        if (fd < 0) break;
        filler.push_back(fd);
    }
    // The plain call: with no descriptor left, the sanitizers' own checks inside the library's
    // connect cannot read what they need and report a fault that is not there.
    ASSERT_TRUE(ConnectRaw(waitingGame, game.port()));
    ASSERT_TRUE(ConnectRaw(waitingWeb, web.Port()));
    const bool bothFailed = WaitFor([&] {
        return log.Contains("server: game side: accepting failed (Too many open files)") &&
               log.Contains("http server: accepting failed (Too many open files)");
    });
    for (int fd : filler) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    ASSERT_TRUE(bothFailed) << "the accepts did not run out of descriptors";

    // The waiting clients are taken once descriptors are free, and new ones too.
    asio::write(waitingGame, asio::buffer(std::string("NEW\n")));
    EXPECT_TRUE(ReadLine(waitingGame).starts_with("OK "));
    asio::write(waitingWeb, asio::buffer(std::string("GET /x HTTP/1.1\r\n\r\n")));
    EXPECT_TRUE(ReadAll(waitingWeb).starts_with("HTTP/1.1 200"));
    EXPECT_TRUE(GameServes(io, game.port()));
    EXPECT_TRUE(WebServes(io, web.Port()));
    EXPECT_TRUE(log.Contains("server: game side: accepting again after"));
    base::SetLogEcho(true);
}

TEST(HostilePeer, SilentConnectionsAreLetGo) {
    // The web side: no head, or a body that stops after 14 of its 100 bytes, is closed after its
    // timeout (the deadlines here only bound the wait for that close).
    httpserver::HttpServer::Options wo;
    wo.headTimeout = 200ms;
    wo.bodyTimeout = 200ms;
    httpserver::HttpServer web(wo);
    asio::io_context io;
    tcp::socket silent(io);
    silent.connect(Local(web.Port()));
    EXPECT_TRUE(ClosedWithin(silent, 10s));
    tcp::socket partial(io);
    partial.connect(Local(web.Port()));
    asio::write(partial, asio::buffer(std::string("POST /x HTTP/1.1\r\nContent-Length: 100\r\n\r\n14 bytes only.")));
    EXPECT_TRUE(ClosedWithin(partial, 10s));
    EXPECT_EQ(web.RequestCount(), 0u);

    // The game side: a socket silent past the liveness window is detached; its session stays.
    base::LogCapture log;
    server::GameServer::Options go;
    go.settings.livenessTimeout = 200ms;
    server::GameServer game(go);
    ASSERT_TRUE(game.Listen());
    tcp::socket quiet(io);
    quiet.connect(Local(game.port()));
    asio::write(quiet, asio::buffer(std::string("NEW\n")));
    ASSERT_TRUE(ReadLine(quiet).starts_with("OK "));
    EXPECT_TRUE(ClosedWithin(quiet, 10s));
    EXPECT_TRUE(log.Contains("a client silent for 200 ms is detached"));
    EXPECT_EQ(game.Sessions().size(), 1u) << "kept for the resume";
}

// One framed request as the stream carries it.
std::vector<uint8_t> FramedRequest(int tag, const sproto::SprotoTypeBase* record, int64_t session) {
    SprotoType::package h;
    h.type(tag);
    h.session(session);
    const std::vector<uint8_t> payload = sproto::EncodeFrame(h, record);
    std::vector<uint8_t> out = {static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(payload.size() & 0xff)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

TEST(HostilePeer, AClientThatSendsButNeverReadsIsDetached) {
    // Its requests kept arriving, so it counted as alive, and the answers it never read were queued
    // without a limit: 600,000 requests took the server from 11 to 964 MB. Now the writes that do
    // not complete count against the liveness window as silence does.
    base::SetLogEcho(false);
    base::LogCapture log;
    server::TestGameServer::Options o;
    o.game.settings.livenessTimeout = 300ms;
    server::TestGameServer game(o);
    ASSERT_TRUE(game.Start()) << game.error();
    asio::io_context io;
    tcp::socket sock(io);
    sock.connect(Local(game.port()));
    asio::write(sock, asio::buffer(std::string("NEW\n")));
    ASSERT_TRUE(ReadLine(sock).starts_with("OK "));
    // 2,000 pings a write, each answered; this end never reads again.
    std::vector<uint8_t> batch;
    SprotoType::Ping::request ping;
    ping.timestamp(1);
    for (int i = 0; i < 2000; ++i) {
        const auto one = FramedRequest(SprotoType::Ping::Tag, &ping, 1 + i);
        batch.insert(batch.end(), one.begin(), one.end());
    }
    const size_t before = ResidentBytes();
    std::error_code ec;
    size_t requests = 0;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!ec && std::chrono::steady_clock::now() < end) {
        asio::write(sock, asio::buffer(batch), ec);
        if (!ec) requests += 2000;
    }
    const size_t grown = ResidentBytes() > before ? ResidentBytes() - before : 0;
    EXPECT_TRUE(ec) << "still accepted after " << requests << " requests";
    EXPECT_TRUE(log.Contains("a client that read nothing for 300 ms is detached") ||
                log.Contains("the send queue is full"));
    // Under AddressSanitizer freed blocks wait in its quarantine (256 MiB) and its shadow grows with
    // them, so the resident size says nothing of the server's own bound there: the release build
    // measures it.
    bool measured = true;
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    measured = false;
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    measured = false;
#endif
    if (measured) {
        EXPECT_LT(grown, size_t{64} << 20) << requests << " requests";
    }
    base::SetLogEcho(true);
}

TEST(HostilePeer, ParallelUploadsShareOneBoundForTheirBodies) {
    // Each upload was bounded alone: 20 at once took the server to 1.2 GB. Here the bodies may hold
    // 1 MiB together; one of 600 KB being received leaves no room for a second, until it is done.
    httpserver::HttpServer::Options wo;
    wo.bodiesBytes = size_t{1} << 20;
    httpserver::HttpServer web(wo);
    web.SetReply("/up", httpserver::HttpReply::Text("ok"));
    asio::io_context io;
    const std::string body(600 * 1000, 'u');
    const std::string head = "POST /up HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    tcp::socket first(io);
    first.connect(Local(web.Port()));
    asio::write(first, asio::buffer(head + body.substr(0, 1000)));
    // Whole uploads come until the first's head has been taken; from then on they are refused.
    ASSERT_TRUE(WaitFor([&] {
        tcp::socket probe(io);
        probe.connect(Local(web.Port()));
        std::error_code ignored;
        asio::write(probe, asio::buffer(head + body), ignored);
        return ReadAll(probe).starts_with("HTTP/1.1 503");
    }));
    asio::write(first, asio::buffer(body.substr(1000)));
    EXPECT_TRUE(ReadAll(first).starts_with("HTTP/1.1 200"));
    tcp::socket third(io);
    third.connect(Local(web.Port()));
    asio::write(third, asio::buffer(head + body));
    EXPECT_TRUE(ReadAll(third).starts_with("HTTP/1.1 200")) << "the finished upload gave its share back";
    EXPECT_GE(web.RequestCount(), 2u);
}

TEST(HostilePeer, StrangersCannotPushAPlayerOutAndWhatTheServerKeepsStaysBounded) {
    // 1,100 anonymous sessions used to push a logged-in player's out, every handshake line was kept
    // for the server's life, and the last 1,000 frames were kept whole whatever their size.
    base::SetLogEcho(false);
    base::LogCapture log;
    server::TestGameServer::Options o;
    o.game.maxAnonymousSessions = 4;
    o.game.recordBytes = 64 * 1024;
    server::TestGameServer game(o);
    ASSERT_TRUE(game.Start()) << game.error();
    asio::io_context io;
    tcp::socket player(io);
    player.connect(Local(game.port()));
    asio::write(player, asio::buffer(std::string("NEW\n")));
    const std::string ok = ReadLine(player);
    ASSERT_TRUE(ok.starts_with("OK "));
    const std::string sid = ok.substr(3, 32);
    SprotoType::Login::request login;
    login.account_type(1);
    login.account_id("fb-player");
    login.token("t");
    asio::write(player, asio::buffer(FramedRequest(SprotoType::Login::Tag, &login, 1)));
    ASSERT_TRUE(WaitFor([&] { return game.UidOf(sid) != 0; }));

    // Twenty strangers that stay connected.
    std::vector<tcp::socket> strangers;
    for (int i = 0; i < 20; ++i) {
        strangers.emplace_back(io);
        strangers.back().connect(Local(game.port()));
        asio::write(strangers.back(), asio::buffer(std::string("NEW\n")));
        ASSERT_TRUE(ReadLine(strangers.back()).starts_with("OK "));
    }
    const auto sessions = game.raw().Sessions();
    EXPECT_NE(std::find(sessions.begin(), sessions.end(), sid), sessions.end()) << "the player keeps its session";
    EXPECT_EQ(sessions.size(), 5u) << "the player and the last four strangers";
    EXPECT_TRUE(log.Contains("the sessions that never logged in are at their bound"));
    EXPECT_EQ(game.raw().Lines().size(), sessions.size()) << "the forgotten sessions' lines went with them";

    // Ten frames of 30 KB: the kept ones stay within their bytes.
    login.token(std::string(30000, 'x'));
    for (int i = 0; i < 10; ++i)
        asio::write(player, asio::buffer(FramedRequest(SprotoType::Login::Tag, &login, 2 + i)));
    ASSERT_TRUE(WaitFor([&] { return game.raw().ReceivedFrames().back().frame.header.session() == 11; }));
    size_t kept = 0;
    for (const auto& r : game.raw().ReceivedFrames()) kept += r.payload.size() + r.frame.body.size();
    EXPECT_LE(kept, o.game.recordBytes);
    EXPECT_GE(game.raw().ReceivedFrames().size(), 1u);
    base::SetLogEcho(true);
}

TEST(HostilePeer, AHeadOverTheLimitIsAnswered400WithoutBeingHeld) {
    httpserver::HttpServer web;
    asio::io_context io;
    tcp::socket sock(io);
    sock.connect(Local(web.Port()));
    // 1 MiB of header line and no end of head: answered as soon as the 64 KiB bound is passed.
    std::thread writer([&] {
        std::string head = "GET /x HTTP/1.1\r\nX-Long: " + std::string(size_t{1} << 20, 'a');
        std::error_code ignored;
        asio::write(sock, asio::buffer(head), ignored);
    });
    const std::string answer = ReadAll(sock);
    writer.join();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 400 Bad Request")) << answer.substr(0, 40);
    EXPECT_EQ(web.RequestCount(), 0u);
}

TEST(HostilePeer, OnlyTheLastRecordsAreKeptWithTheirBodiesCut) {
    httpserver::HttpServer::Options wo;
    wo.records = 2;
    wo.recordBodyBytes = 16;
    httpserver::HttpServer web(wo);
    std::vector<size_t> seen;
    std::mutex seenLock;
    web.SetHandler("/post", [&](const httpserver::HttpRequestRecord& r) {
        std::lock_guard lock(seenLock);
        seen.push_back(r.body.size());
        return httpserver::HttpReply::Text("ok");
    });
    asio::io_context io;
    for (char c : std::string("abcd")) {
        tcp::socket sock(io);
        sock.connect(Local(web.Port()));
        const std::string body(size_t{1} << 20, c);
        asio::write(sock, asio::buffer("POST /post HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\n\r\n" + body));
        ASSERT_TRUE(ReadAll(sock).starts_with("HTTP/1.1 200"));
    }
    EXPECT_EQ(seen, std::vector<size_t>(4, size_t{1} << 20)) << "the handler gets the whole body";
    const auto kept = web.Requests();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].body, std::string(16, 'c'));
    EXPECT_EQ(kept[1].body, std::string(16, 'd'));
    EXPECT_EQ(web.RequestCount(), 4u);

    // The game side keeps its last frames and requests the same way.
    server::TestGameServer::Options go;
    go.game.records = 3;
    server::TestGameServer game(go);
    ASSERT_TRUE(game.Start()) << game.error();
    tcp::socket sock(io);
    sock.connect(Local(game.port()));
    asio::write(sock, asio::buffer(std::string("NEW\n")));
    ASSERT_TRUE(ReadLine(sock).starts_with("OK "));
    for (int i = 0; i < 5; ++i) {
        SprotoType::package h;
        h.type(SprotoType::SyncTime::Tag);
        SprotoType::SyncTime::request r;
        r.timestamp(1000 + i);
        const std::vector<uint8_t> payload = sproto::EncodeFrame(h, &r);
        const uint8_t length[2] = {static_cast<uint8_t>(payload.size() >> 8),
                                   static_cast<uint8_t>(payload.size() & 0xff)};
        asio::write(sock, asio::buffer(length));
        asio::write(sock, asio::buffer(payload));
    }
    ASSERT_TRUE(WaitFor(
        [&] { return game.Requests().size() == 3 && game.Requests().back().text.find("1004") != std::string::npos; }));
    EXPECT_NE(game.Requests().front().text.find("1002"), std::string::npos);
    EXPECT_EQ(game.raw().ReceivedFrames().size(), 3u);
}

}  // namespace
