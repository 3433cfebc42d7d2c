/*
 * Runs the web layer against temporary files and small HTTP servers on the local machine, checking
 * results, error texts, time-outs, size limits, aborts and the worker pool. Transfers run on
 * worker threads, but their completion is delivered through the main thread's queue, so a test
 * starts a request and then pumps that queue with RunMainThreadUntil until its callbacks have run.
 * Only the blocking send needs no pumping. Calls gathers what the callbacks saw. Settings and
 * workers are shared by the whole process, which is why the fixture shuts down and restores them
 * after each test; the last test skips the fixture to leave a request running at exit.
 */
#include "engine/Web.h"

#include <zlib.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/MainThreadQueue.h"
#include "engine/Paths.h"
#include "support/LocalHttpServer.h"
#include "support/MainThreadPump.h"
#include "support/TempFolder.h"

namespace {

using engine::Web;
using engine::WebForm;
using engine::WebRequest;
using namespace std::chrono_literals;
using testsupport::HttpReply;
using testsupport::RunMainThreadUntil;

// What the two callbacks of a fetch saw.
struct Calls {
    int successes = 0;
    int failures = 0;
    std::string text;
    std::string error;
    // -1 means that no callback has run; a request that got no response at all reports 0, so the
    // two can be told apart.
    int64_t code = -1;
    std::thread::id thread;

    // Both callbacks hold a pointer to this object, so it must stay at its address until the
    // request has ended. Don't copy it, or let a vector of them grow, while a fetch is running.
    Web::Callback Success() {
        return [this](const WebRequest& r) {
            ++successes;
            text = r.Text();
            code = r.ResponseCode();
            thread = std::this_thread::get_id();
        };
    }
    Web::Callback Failure() {
        return [this](const WebRequest& r) {
            ++failures;
            error = r.Error();
            code = r.ResponseCode();
            thread = std::this_thread::get_id();
        };
    }
    // True from the first callback of either kind. It doesn't show that there was just one; tests
    // that care compare the counters.
    bool Done() const { return successes + failures > 0; }
};

class WebTest : public ::testing::Test {
protected:
    // The order matters: Shutdown ends the requests and joins the workers, and only then can
    // RunPending deliver the last completions, so that none turns up in the next test. The
    // settings are static and would otherwise carry over too.
    void TearDown() override {
        Web::Shutdown();
        engine::MainThreadQueue::RunPending();
        Web::SetDefaultTimeout(Web::kDefaultTimeout);
        Web::SetDefaultMaxBytes(Web::kDefaultMaxBytes);
        Web::SetMaxWorkers(4);
    }

    // Runs a fetch to its end; the request must be done within the time.
    Calls FetchToEnd(const std::string& address) {
        // The callbacks point at this local, so it is returned only after the wait. The checks are
        // EXPECT because gtest's ASSERT can't be used in a function that returns a value.
        Calls calls;
        auto request = Web::Fetch(address, calls.Success(), calls.Failure());
        EXPECT_TRUE(RunMainThreadUntil([&] { return calls.Done(); })) << address;
        EXPECT_TRUE(request->IsDone());
        return calls;
    }

    testsupport::LocalHttpServer m_server;
    testsupport::TempFolder m_folder;
};

TEST_F(WebTest, MissingFileReportsThePathAndNeverSucceeds) {
    std::string missing = m_folder.File("Config.bin");
    // Three spellings of one path: plain, as a URI with an empty host, and with the host
    // localhost. The error has to contain the plain path for each of them.
    for (const std::string& address : {missing, "file://" + missing, "file://localhost" + missing}) {
        SCOPED_TRACE(address);
        Calls calls = FetchToEnd(address);
        EXPECT_EQ(calls.successes, 0);
        EXPECT_EQ(calls.failures, 1);
        EXPECT_NE(calls.error.find(missing), std::string::npos) << calls.error;
    }
    // Addresses that name no readable file.
    for (const std::string& address : {std::string("file://relative/x"), std::string("ftp://127.0.0.1/x"),
                                       std::string("jar:file:///x.apk!/assets/x")}) {
        SCOPED_TRACE(address);
        Calls calls = FetchToEnd(address);
        EXPECT_EQ(calls.successes, 0);
        EXPECT_FALSE(calls.error.empty());
    }
}

TEST_F(WebTest, FileFetchCompletesOnTheMainThreadOnly) {
    std::string path = m_folder.File("localize_en.json");
    ASSERT_TRUE(engine::Files::WriteText(path, "{\"k\":\"v\"}", engine::Bom::With));

    Calls calls;
    auto request = Web::Fetch(engine::Paths::ToFileUri(path), calls.Success(), calls.Failure());
    // The worker is done long before this, but nothing changes until the main thread runs.
    std::this_thread::sleep_for(100ms);
    // The request's own state waits for the main thread as well, so code there never sees it turn
    // done halfway through a frame.
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(calls.Done());
    ASSERT_TRUE(RunMainThreadUntil([&] { return calls.Done(); }));

    EXPECT_EQ(calls.successes, 1);
    // RunMainThreadUntil pumps the queue on the thread that calls it, so the test's own thread is
    // the one expected here.
    EXPECT_EQ(calls.thread, std::this_thread::get_id());
    EXPECT_EQ(calls.text, "{\"k\":\"v\"}");
    // Text() drops the three-byte UTF-8 mark and Bytes() keeps it: 9 characters of text against 12
    // bytes.
    EXPECT_EQ(request->Bytes().size(), calls.text.size() + 3) << "the bytes keep the mark";
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
    EXPECT_TRUE(request->Error().empty());

    // "file:///" followed by an absolute path (an extra slash) names the same file.
    Calls again = FetchToEnd("file:///" + path);
    EXPECT_EQ(again.successes, 1) << again.error;
    EXPECT_EQ(again.text, "{\"k\":\"v\"}");
}

TEST_F(WebTest, HttpGetGivesTheBodyAndStatus) {
    HttpReply reply = HttpReply::Text("{\"ServerPartition\":[]}");
    reply.headers.emplace_back("X-Version", "7");
    m_server.SetReply("/server_conf.json", reply);

    auto request = WebRequest::Get(m_server.Url("/server_conf.json"));
    bool completed = false;
    // Send takes one completion for both outcomes, so success is asked of the request afterwards.
    // Get has only built it; nothing is sent before this.
    request->Send([&](WebRequest&) { completed = true; });
    ASSERT_TRUE(RunMainThreadUntil([&] { return completed; }));

    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "{\"ServerPartition\":[]}");
    // Asked for in lower case though the server sent "X-Version": header names are matched without
    // regard to case.
    EXPECT_EQ(request->ResponseHeader("x-version"), "7");
    EXPECT_EQ(request->FinalUrl(), m_server.Url("/server_conf.json"));
    ASSERT_EQ(m_server.RequestCount(), 1u);
    EXPECT_EQ(m_server.Requests()[0].method, "GET");
    EXPECT_EQ(m_server.Requests()[0].path, "/server_conf.json");
}

TEST_F(WebTest, HttpErrorStatusIsAFailureWithTheStatus) {
    m_server.SetReply("/gone", HttpReply::Text("gone for good", 404));
    m_server.SetReply("/broken", HttpReply::Text("oops", 500));
    // No reply is set for the last path; the server answers it with 404 by itself.
    for (const char* path : {"/gone", "/broken", "/never-set"}) {
        SCOPED_TRACE(path);
        Calls calls = FetchToEnd(m_server.Url(path));
        EXPECT_EQ(calls.successes, 0);
        EXPECT_EQ(calls.failures, 1);
        std::string code = path == std::string("/broken") ? "500" : "404";
        EXPECT_EQ(std::to_string(calls.code), code);
        EXPECT_NE(calls.error.find(code), std::string::npos) << calls.error;
    }
}

TEST_F(WebTest, PostedFormFieldsReachTheServerInOrder) {
    m_server.SetReply("/pay/create_order.php", HttpReply::Text("ok"));
    WebForm form;
    // The value holds the characters that have a meaning in a form body. Unescaped, the & would
    // start a new field and the = would split it.
    form.AddField("payload", "a b&c=d+e%");
    form.AddField("orderId", "brevik:42");
    form.AddField("name", "\xE8\x8B\xB1\xE9\x9B\x84");
    Calls calls;
    Web::PostForm(m_server.Url("/pay/create_order.php"), form, calls.Success(), calls.Failure());
    ASSERT_TRUE(RunMainThreadUntil([&] { return calls.Done(); }));
    EXPECT_EQ(calls.successes, 1) << calls.error;
    EXPECT_EQ(calls.text, "ok");

    ASSERT_EQ(m_server.RequestCount(), 1u);
    auto seen = m_server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.FormFields(), form.Fields());
    // The exact body is checked besides the parsed fields because it fixes the spelling: a space
    // is %20 and not +, and text outside ASCII is escaped byte by byte, so the six bytes of the
    // name give six groups.
    EXPECT_EQ(seen.body, "payload=a%20b%26c%3Dd%2Be%25&orderId=brevik%3A42&name=%E8%8B%B1%E9%9B%84");
}

// A PUT of bytes sent on the calling thread: the result is there on return, with no frame run,
// and a held reply ends at the request's time-out.
TEST_F(WebTest, ABlockingPutCarriesItsBytesAndEndsAtItsTimeout) {
    // The length is passed because the data contains a NUL, where a plain C string would end after
    // four bytes. 14 is the 13 characters written here plus the literal's terminating NUL, and the
    // "PUT 14" below relies on it.
    const std::string bytes("PK\x03\x04\0\xff binary", 14);
    // Echoes the method and body size, so the reply itself shows what arrived. The status 201
    // checks that success is not limited to 200.
    m_server.SetHandler("/logs/a.zip", [](const testsupport::HttpRequestRecord& r) {
        return HttpReply::Text(r.method + " " + std::to_string(r.body.size()), 201);
    });
    auto put = WebRequest::Put(m_server.Url("/logs/a.zip"), bytes, "application/zip");
    put->SetRequestHeader("X-Check", "1");
    put->SendBlocking();
    EXPECT_TRUE(put->IsDone());
    EXPECT_TRUE(put->Succeeded()) << put->Error();
    EXPECT_EQ(put->ResponseCode(), 201);
    EXPECT_EQ(put->Text(), "PUT 14");
    const auto seen = m_server.Requests().back();
    EXPECT_EQ(seen.body, bytes);
    EXPECT_EQ(seen.Header("Content-Type"), "application/zip");
    EXPECT_EQ(seen.Header("X-Check"), "1");

    HttpReply slow = HttpReply::Text("late");
    slow.delay = 5s;
    m_server.SetReply("/slow", slow);
    auto held = WebRequest::Put(m_server.Url("/slow"), bytes, "application/zip");
    held->SetTimeout(200ms);
    const auto started = std::chrono::steady_clock::now();
    held->SendBlocking();
    // The bound lies below the server's delay of 5 s, so passing it means the time-out ended the
    // request and not the late reply. It is far above 200 ms to leave room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_FALSE(held->Succeeded());
    EXPECT_NE(held->Error().find("timed out"), std::string::npos) << held->Error();
}

TEST_F(WebTest, GetWithQueryFields) {
    // Returns the query as it came over the wire, so the escaping can be checked in the reply.
    m_server.SetHandler("/check",
                        [](const testsupport::HttpRequestRecord& r) { return HttpReply::Text("version " + r.query); });
    WebForm query;
    query.AddField("channel", "10");
    query.AddField("ver", "1.2 beta");
    Calls calls;
    Web::Get(m_server.Url("/check"), query, calls.Success(), calls.Failure());
    ASSERT_TRUE(RunMainThreadUntil([&] { return calls.Done(); }));
    EXPECT_EQ(calls.successes, 1) << calls.error;
    EXPECT_EQ(calls.text, "version channel=10&ver=1.2%20beta");
    EXPECT_EQ(m_server.Requests()[0].QueryFields(), query.Fields());

    // An address that already has a query gets the fields appended.
    auto request = WebRequest::Get(m_server.Url("/check?a=1"), query);
    // The address is put together when the request is made, so nothing needs to be sent. The
    // fields are joined with & because the address already has its ?.
    EXPECT_EQ(request->Url(), m_server.Url("/check?a=1&channel=10&ver=1.2%20beta"));
}

TEST_F(WebTest, HeldReplyRunsIntoTheTimeout) {
    HttpReply slow = HttpReply::Text("late");
    slow.delay = 5s;
    m_server.SetReply("/slow", slow);

    auto started = std::chrono::steady_clock::now();
    auto own = WebRequest::Get(m_server.Url("/slow"));
    // A request's own limit takes precedence over the default. Both requests are in flight
    // together, and the wait below covers the two.
    own->SetTimeout(200ms);
    Calls calls;
    Web::Send(own, calls.Success(), calls.Failure());
    // The default applies to requests that set none.
    Web::SetDefaultTimeout(300ms);
    Calls byDefault;
    Web::Fetch(m_server.Url("/slow"), byDefault.Success(), byDefault.Failure());

    ASSERT_TRUE(RunMainThreadUntil([&] { return calls.Done() && byDefault.Done(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    for (Calls* c : {&calls, &byDefault}) {
        EXPECT_EQ(c->successes, 0);
        EXPECT_NE(c->error.find("timed out"), std::string::npos) << c->error;
    }
}

// A peer of the test's own on 127.0.0.1 that answers one request with a body that never ends:
// as fast as it can, or a byte every 20 ms (too slow for the cap, too fast for the stall limit).
class EndlessServer {
public:
    // Port 0 lets the system choose a free port, which is read back before the thread starts. The
    // acceptor listens from here on, so a client may connect before the thread reaches accept.
    explicit EndlessServer(bool trickle) : m_acceptor(m_io, {asio::ip::make_address("127.0.0.1"), 0}) {
        m_port = m_acceptor.local_endpoint().port();
        m_thread = std::thread([this, trickle] {
            std::error_code ec;
            asio::ip::tcp::socket sock(m_io);
            m_acceptor.accept(sock, ec);
            // m_stop is set here when the connection is only the destructor's wake-up call, which
            // gets no answer.
            if (ec || m_stop) return;
            char head[4096];
            // The request is not parsed; one read is enough to know that the client has sent
            // something.
            sock.read_some(asio::buffer(head), ec);
            // There is no Content-Length, so the body lasts until the connection closes and the
            // client can't refuse it by its length beforehand.
            asio::write(sock, asio::buffer(std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")), ec);
            const std::vector<char> chunk(trickle ? 1 : 65536, 'x');
            // Ends when the client hangs up, which makes the write set ec, or when the destructor
            // sets m_stop.
            while (!ec && !m_stop) {
                asio::write(sock, asio::buffer(chunk), ec);
                if (trickle) std::this_thread::sleep_for(20ms);
            }
        });
    }
    ~EndlessServer() {
        // Has to come before the connect: the thread checks the flag right after accept and would
        // otherwise serve the wake-up connection. The join then lets the thread finish before the
        // sockets it uses are destroyed.
        m_stop = true;
        std::error_code ec;
        asio::ip::tcp::socket wake(m_io);  // in case nobody came
        wake.connect({asio::ip::make_address("127.0.0.1"), m_port}, ec);
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/endless"; }

private:
    asio::io_context m_io;
    asio::ip::tcp::acceptor m_acceptor;
    uint16_t m_port = 0;
    // Written by the destructor and read by the server thread, hence atomic.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Raw deflate of `input` with the given flush, every byte of output taken.
std::string Deflate(z_stream& z, std::vector<unsigned char>& input, int flush) {
    std::string out;
    unsigned char buf[1 << 16];
    // Input may be empty: with Z_FINISH and nothing to read, deflate writes just the end of the
    // stream.
    z.next_in = input.data();
    z.avail_in = static_cast<uInt>(input.size());
    int r = Z_OK;
    // An output buffer that came back full may mean that more is waiting inside zlib, so deflate
    // is called again until it leaves room. Finishing also has to go on until zlib reports the end
    // of the stream.
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        r = deflate(&z, flush);
        out.append(reinterpret_cast<char*>(buf), sizeof buf - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
    return out;
}

// A gzip body that unpacks to `mebibytes` MiB of zeros, about a thousandth of that packed. After a
// full flush the compressor starts afresh, so each mebibyte packs to the same bytes: packed once,
// repeated.
std::string GzipOfZeros(size_t mebibytes) {
    z_stream z{};
    // Negative window bits give raw deflate without zlib's header and checksum. The gzip header
    // and trailer are added by hand below, since the trailer must cover all the repeated pieces.
    EXPECT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> zeros(size_t{1} << 20, 0), none;
    // A full flush ends on a byte boundary and forgets earlier input, so copies of this piece can
    // be strung together and still decode. The call after it yields the closing block, which goes
    // in once at the end.
    const std::string piece = Deflate(z, zeros, Z_FULL_FLUSH);
    const std::string end = Deflate(z, none, Z_FINISH);
    deflateEnd(&z);
    const uLong pieceCrc = crc32(0, zeros.data(), static_cast<uInt>(zeros.size()));
    uLong crc = crc32(0, nullptr, 0);
    // The length is passed because the header contains NUL bytes.
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    for (size_t i = 0; i < mebibytes; ++i) {
        out += piece;
        // Works out the checksum of the joined data from the two checksums and the length of the
        // second part. Hashing one mebibyte once is enough, and the unpacked data never has to
        // exist in memory.
        crc = crc32_combine(crc, pieceCrc, static_cast<z_off_t>(zeros.size()));
    }
    out += end;
    const uint64_t size = uint64_t{mebibytes} << 20;
    // Only the low 32 bits of each value are written. For one mebibyte the size is 0x100000 and
    // gives the bytes 00 00 10 00.
    for (uint64_t v : {uint64_t{crc}, size})  // the trailer: CRC-32 and size mod 2^32, little-endian
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xff));
    return out;
}

TEST_F(WebTest, AnEndlessBodyOrACompressedBombEndsAtItsCapWithTheAddressInTheError) {
    // The caller's own cap, then the default for requests that set none.
    {
        // Each server lives in its own block, so its thread is joined before the next case begins.
        EndlessServer endless(false);
        auto request = WebRequest::Get(endless.Url());
        request->SetMaxBytes(size_t{1} << 20);
        Calls calls;
        Web::Send(request, calls.Success(), calls.Failure());
        ASSERT_TRUE(RunMainThreadUntil([&] { return calls.Done(); }, 30s));
        EXPECT_EQ(calls.successes, 0);
        // The whole text is compared, address and limit included: 1 << 20 is 1048576.
        EXPECT_EQ(calls.error, endless.Url() + ": the body is over its limit of 1048576 bytes; the transfer was ended");
        // What had arrived before the limit is dropped; a failed request offers no partial body.
        EXPECT_TRUE(request->Bytes().empty());
    }
    {
        EndlessServer endless(false);
        // Stays in force for the rest of this test, so the compressed and the plain body below are
        // held to 2 << 20 = 2097152 bytes.
        Web::SetDefaultMaxBytes(size_t{2} << 20);
        Calls calls = FetchToEnd(endless.Url());
        EXPECT_EQ(calls.error, endless.Url() + ": the body is over its limit of 2097152 bytes; the transfer was ended");
    }
    // 2 GiB of zeros in about 2 MB of gzip, decoded on the way: it stops at the cap all the same,
    // and a length past the cap is refused before its body.
    HttpReply bomb = HttpReply::Text(GzipOfZeros(2048));
    bomb.headers.emplace_back("Content-Encoding", "gzip");
    m_server.SetReply("/bomb", bomb);
    // One byte more than the limit, the smallest body that has to be refused.
    m_server.SetReply("/long", HttpReply::Text(std::string((size_t{2} << 20) + 1, 'x')));
    for (const char* path : {"/bomb", "/long"}) {
        Calls calls = FetchToEnd(m_server.Url(path));
        EXPECT_EQ(calls.error,
                  m_server.Url(path) + ": the body is over its limit of 2097152 bytes; the transfer was ended");
    }
    // The same form within the cap is decoded whole.
    HttpReply small = HttpReply::Text(GzipOfZeros(1));
    small.headers.emplace_back("Content-Encoding", "gzip");
    m_server.SetReply("/small", small);
    auto within = Web::Fetch(m_server.Url("/small"), {}, {});
    ASSERT_TRUE(RunMainThreadUntil([&] { return within->IsDone(); }));
    EXPECT_TRUE(within->Succeeded()) << within->Error();
    EXPECT_EQ(within->Bytes(), std::vector<uint8_t>(size_t{1} << 20, 0));
    // A body that never ends, too slowly for the cap, ends with the whole request's time.
    EndlessServer trickle(true);
    // At one byte every 20 ms about 15 bytes arrive in this time, nowhere near the size limit, so
    // only the time-out can end the request.
    Web::SetDefaultTimeout(300ms);
    Calls calls = FetchToEnd(trickle.Url());
    EXPECT_TRUE(calls.error.starts_with(trickle.Url() + ": ")) << calls.error;
    EXPECT_NE(calls.error.find("timed out"), std::string::npos) << calls.error;
}

TEST_F(WebTest, ClosedPortReportsCurlsError) {
    std::string address = "http://127.0.0.1:" + std::to_string(testsupport::LocalHttpServer::UnusedPort()) + "/x";
    Calls calls = FetchToEnd(address);
    EXPECT_EQ(calls.successes, 0);
    // No HTTP response was received, so there is no status to report.
    EXPECT_EQ(calls.code, 0);
    // Leaves out the first letter so that "Connect" and "connect" both match.
    EXPECT_NE(calls.error.find("onnect"), std::string::npos) << calls.error;
}

TEST_F(WebTest, RedirectsAreFollowedButNotToFiles) {
    HttpReply moved = HttpReply::Text("", 302);
    // A relative target, to be resolved against the address that sent it; FinalUrl() below must
    // give the full new address.
    moved.headers.emplace_back("Location", "/new");
    m_server.SetReply("/old", moved);
    m_server.SetReply("/new", HttpReply::Text("here"));
    auto request = Web::Fetch(m_server.Url("/old"), {}, {});
    ASSERT_TRUE(RunMainThreadUntil([&] { return request->IsDone(); }));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "here");
    EXPECT_EQ(request->FinalUrl(), m_server.Url("/new"));

    std::string secret = m_folder.File("secret");
    // The file exists and can be read, so the failure below comes from refusing the redirect and
    // not from a missing file.
    ASSERT_TRUE(engine::Files::WriteText(secret, "local only"));
    HttpReply toFile = HttpReply::Text("", 302);
    toFile.headers.emplace_back("Location", "file://" + secret);
    m_server.SetReply("/sneaky", toFile);
    Calls calls = FetchToEnd(m_server.Url("/sneaky"));
    EXPECT_EQ(calls.successes, 0);
    EXPECT_EQ(calls.text, "");
}

TEST_F(WebTest, AbortAndShutdownEndRequestsAtOnce) {
    HttpReply held = HttpReply::Text("late");
    held.delay = 10s;
    m_server.SetReply("/held", held);

    auto started = std::chrono::steady_clock::now();
    Calls aborted;
    auto request = Web::Fetch(m_server.Url("/held"), aborted.Success(), aborted.Failure());
    // Once the server has seen the request the transfer is under way, so the abort meets a running
    // request and not a queued one.
    ASSERT_TRUE(m_server.WaitForRequests(1));
    request->Abort();
    // An aborted request still calls back, and like any other completion this needs the main
    // thread's queue to run.
    ASSERT_TRUE(RunMainThreadUntil([&] { return aborted.Done(); }));
    EXPECT_EQ(aborted.successes, 0);
    EXPECT_EQ(aborted.error, "Request aborted");

    // Shutdown ends running and queued requests alike, and joins the workers.
    Web::SetMaxWorkers(1);
    Calls running;
    Calls queued;
    Web::Fetch(m_server.Url("/held"), running.Success(), running.Failure());
    Web::Fetch(m_server.Url("/held"), queued.Success(), queued.Failure());
    // The server counts from the start of the test: the aborted request was the first, so two
    // means that the running one has arrived.
    ASSERT_TRUE(m_server.WaitForRequests(2));
    Web::Shutdown();
    EXPECT_EQ(Web::WorkerCount(), 0);
    // Shutdown has returned, but the callbacks still wait in the main thread's queue and run only
    // here.
    ASSERT_TRUE(RunMainThreadUntil([&] { return running.Done() && queued.Done(); }));
    EXPECT_EQ(running.error, "Request aborted");
    EXPECT_EQ(queued.error, "Request aborted");
    // Half of the 10 s the server holds its replies, so neither the abort nor the shutdown can
    // have waited for one.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);

    // The pool starts again for the next request.
    m_server.SetReply("/after", HttpReply::Text("again"));
    Calls after = FetchToEnd(m_server.Url("/after"));
    EXPECT_EQ(after.text, "again");
}

TEST_F(WebTest, WorkerThreadsAreBounded) {
    Web::SetMaxWorkers(2);
    HttpReply slowish = HttpReply::Text("ok");
    slowish.delay = 100ms;
    m_server.SetReply("/a", slowish);
    // Sized before the first fetch, because the callbacks keep pointers to the elements and
    // growing the vector would move them.
    std::vector<Calls> calls(6);
    for (auto& c : calls) Web::Fetch(m_server.Url("/a"), c.Success(), c.Failure());
    EXPECT_LE(Web::WorkerCount(), 2);
    ASSERT_TRUE(RunMainThreadUntil([&] {
        for (auto& c : calls)
            if (!c.Done()) return false;
        return true;
    }));
    EXPECT_LE(Web::WorkerCount(), 2);
    // Requests beyond the limit are queued, not refused: six at 100 ms each on two workers take
    // about three rounds, and all of them succeed.
    for (auto& c : calls) EXPECT_EQ(c.successes, 1) << c.error;
    EXPECT_EQ(m_server.RequestCount(), 6u);
}

TEST_F(WebTest, ProgressAndSecondSend) {
    m_server.SetReply("/big", HttpReply::Text(std::string(200000, 'z')));
    auto request = WebRequest::Get(m_server.Url("/big"));
    EXPECT_EQ(request->DownloadProgress(), 0.0f);
    int completions = 0;
    request->Send([&](WebRequest&) { ++completions; });
    // A request can be sent once. This second call neither starts another transfer nor gets its
    // completion called, so the count below stays at 1.
    request->Send([&](WebRequest&) { ++completions; });
    ASSERT_TRUE(RunMainThreadUntil([&] { return request->IsDone(); }));
    // The condition never holds, so this simply pumps the queue for 50 ms and gives a stray second
    // completion the chance to show up. The result is false by design and ignored.
    RunMainThreadUntil([] { return false; }, 50ms);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->Bytes().size(), 200000u);
    EXPECT_EQ(request->DownloadedBytes(), 200000u);
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
}

}  // namespace

namespace {

// Nothing shuts the web layer down here: the request is still waiting when the program ends, and
// the exit itself must abort it and join the workers (the sanitizer build reports leaked threads
// and memory).
TEST(WebExitTest, RequestStillRunningAtExitIsJoined) {
    // Made before the pool, so it goes away after it and keeps holding the reply until then.
    static testsupport::LocalHttpServer server;
    HttpReply held = HttpReply::Text("never");
    // Far longer than the test program should take to end, so an exit that waited for the reply
    // would be plain to see.
    held.delay = 60s;
    server.SetReply("/held", held);
    auto request = Web::Fetch(server.Url("/held"), {}, {});
    // Makes sure that a worker is in the middle of the transfer when the test returns, not just
    // that a request was queued.
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_FALSE(request->IsDone());
}

}  // namespace
