// The client connection against the local game server over real TCP: the worked frames, bad
// frames, the payload limit, resume at every kind of cut point, reconnect, liveness, servers that
// misbehave, and the addresses.
#include <gtest/gtest.h>

#include <regex>

#include <asio.hpp>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "net/connection/Frames.h"
#include "protocol/SprotoMessages.h"
#include "protocol/SprotoPack.h"
#include "protocol/meta/account.h"
#include "protocol/meta/operate_windows.h"
#include "tests/net/CutProxy.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace nettest;
using Bytes = std::vector<uint8_t>;

// Reads two hex digits, then skips one separator, so the text must have exactly one character
// between bytes. "00 0F" has 5 characters: i takes 0 and 3 and gives two bytes, and 6 ends the
// loop.
Bytes Hex(std::string_view text) {
    Bytes out;
    for (size_t i = 0; i + 1 < text.size() + 1; i += 3)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return out;
}

const Bytes kOperateWindowsFrame = Hex("00 0F 1D 03 2C 01 01 E1 04 F1 53 65 55 03 01 04 54");
const Bytes kPingFrame = Hex("00 12 1D 03 D2 07 10 E1 04 F1 53 65 45 02 01 04 38 F1 53 65");

// EncodeFrame makes the payload and AppendFrame puts it behind its two-byte length. A refused
// payload fails the running test through EXPECT_TRUE, but the function still returns.
Bytes Framed(const SprotoType::package& header, const sproto::SprotoTypeBase* body) {
    Bytes out;
    EXPECT_TRUE(netconn::AppendFrame(out, sproto::EncodeFrame(header, body)));
    return out;
}

// Pins the wire format in both directions: the encoder must produce the constants exactly, and the
// cutter and decoder must get the same values back from them.
TEST(WorkedFrames, EncodeByteForByteAndCutAndDecodeBack) {
    SprotoType::package h1;
    h1.type(149);
    h1.timestamp(1700000000);
    SprotoType::OperateWindows::request ow;
    ow.operate(1);
    ow.w_id(41);
    EXPECT_EQ(Framed(h1, &ow), kOperateWindowsFrame);

    SprotoType::package h2;
    h2.type(1000);
    h2.session(7);
    h2.timestamp(1700000000);
    SprotoType::Ping::request ping;
    ping.timestamp(1700000000);
    EXPECT_EQ(Framed(h2, &ping), kPingFrame);
    // Its tag expects a response.
    const sproto::MessageInfo* info = sproto::FindMessage(protocol::MessageTable(), 1000);
    // An assertion, since the lines below dereference info.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "Ping");
    EXPECT_TRUE(info->response.exists);

    // Both frames go in with a single Append, so only their length prefixes tell the cutter where
    // one ends and the other starts.
    Bytes stream = kOperateWindowsFrame;
    stream.insert(stream.end(), kPingFrame.begin(), kPingFrame.end());
    netconn::FrameCutter cutter;
    cutter.Append(stream);
    // p is only a view and is overwritten by the following call to Next, so each payload is
    // decoded before the cutter moves on.
    std::span<const uint8_t> p;
    ASSERT_TRUE(cutter.Next(p));
    auto f1 = sproto::DecodeFrame(p);
    EXPECT_EQ(f1.header.type(), 149);
    EXPECT_FALSE(f1.header.HasSession());
    auto b1 = f1.DecodeBody<SprotoType::OperateWindows::request>();
    EXPECT_EQ(b1.operate(), 1);
    EXPECT_EQ(b1.w_id(), 41);
    ASSERT_TRUE(cutter.Next(p));
    auto f2 = sproto::DecodeFrame(p);
    EXPECT_EQ(f2.header.session(), 7);
    EXPECT_TRUE(f2.HasBody());
    EXPECT_EQ(f2.DecodeBody<SprotoType::Ping::request>().timestamp(), 1700000000);
    // Both frames are used up, so the cutter must report that no whole frame is left.
    EXPECT_FALSE(cutter.Next(p));
}

using ConnectionTest = NetFixture;

TEST_F(ConnectionTest, WorkedFramesGoOverTheSocketAsTheyStand) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen()) << es.server.error();
    Client c(protocol::MessageTable());  // the game's own messages: the panel report and the ping
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    EXPECT_EQ(Setting::ClientAddress, "127.0.0.1");

    SprotoType::OperateWindows::request ow;
    ow.operate(1);
    ow.w_id(41);
    c.conn.SendToServer(&ow, 149);
    // kPingFrame carries session 7, so the counter is set just before the ping to make the sent
    // bytes match. The panel report before it has no session and takes none.
    c.conn.SetNextSession(7);
    SprotoType::Ping::request ping;
    ping.timestamp(1700000000);
    c.conn.SendToServer(&ping, 1000);
    EXPECT_FALSE(c.conn.IsSendCacheEmpty());
    // Arrival at the server is not enough: the cache empties when the client has noted the
    // completed send, which can come later.
    ASSERT_TRUE(c.PumpUntil([&] { return es.server.ReceivedFrames().size() == 2 && c.conn.IsSendCacheEmpty(); }));
    auto got = es.server.ReceivedFrames();
    // ReceivedFrames holds payloads without the two-byte length, so the expected bytes start at
    // offset 2.
    EXPECT_EQ(got[0].payload, Bytes(kOperateWindowsFrame.begin() + 2, kOperateWindowsFrame.end()));
    EXPECT_EQ(got[1].payload, Bytes(kPingFrame.begin() + 2, kPingFrame.end()));
    EXPECT_EQ(c.conn.OutstandingRequests(), 1u) << "the ping waits for its response";

    // Back as a push and as the ping's response (session 7).
    std::vector<std::string> seen;
    c.conn.RegisterHandler(149, [&](const netconn::Incoming& in) { seen.push_back("149 " + in.record->ToString()); });
    c.conn.RegisterHandler(1000, [&](const netconn::Incoming& in) {
        seen.push_back(std::string(in.isResponse ? "response " : "push ") + in.record->ToString());
    });
    const std::string sid = es.server.Sessions().at(0);
    es.server.SendPayload(sid, got[0].payload);
    // The same bytes are sent back unchanged. Their session 7 matches the outstanding ping, so the
    // client must treat them as its response and not as a push.
    es.server.SendPayload(sid, got[1].payload);
    ASSERT_TRUE(c.PumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0], "149 {operate:1;w_id:41;}");
    // The body was encoded as a request with a timestamp, but it is decoded with the response
    // type, where the same field reads as lag. This shows that the session chose the record type.
    EXPECT_EQ(seen[1], "response {lag:1700000000;}");
    EXPECT_EQ(c.conn.OutstandingRequests(), 0u);

    // The client log has its send lines.
    EXPECT_FALSE(ClientLogStarting("NOPBYTE Send thread=").empty());
    EXPECT_FALSE(ClientLogStarting("NOPBYTE SendRaw thread=").empty());
    // The completion line is written on its own schedule, so the test pumps until it appears
    // before matching its format.
    ASSERT_TRUE(c.PumpUntil([&] { return !ClientLogStarting("NOPBYTE OnSendCompleted thread=").empty(); }));
    const auto sends = ClientLogStarting("NOPBYTE Send thread=");
    // The ping was sent last, so its line is the last one. Its 20 bytes are the 18-byte payload
    // plus the two-byte length.
    EXPECT_NE(sends.back().find(" type=1000 request=7 bytes=20"), std::string::npos) << sends.back();
    const std::regex raw("NOPBYTE SendRaw thread=[0-9]+ desc=[a-z]+ bytes=[0-9]+ count=[0-9]+");
    for (const auto& l : ClientLogStarting("NOPBYTE SendRaw ")) EXPECT_TRUE(std::regex_match(l, raw)) << l;
    const std::regex done("NOPBYTE OnSendCompleted thread=[0-9]+ bytes=[0-9]+ count=[0-9]+ send=[0-9]+ left=[0-9]+");
    for (const auto& l : ClientLogStarting("NOPBYTE OnSendCompleted ")) EXPECT_TRUE(std::regex_match(l, done)) << l;
    for (const auto& l : clientLog)
        EXPECT_EQ(l.find(sid), std::string::npos) << "the session id is never logged: " << l;
}

TEST_F(ConnectionTest, EachBadFrameIsLoggedOnceAndTheNextOneIsDispatched) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    // The client's own handler is taken off first, so that this one alone decides what lands in
    // pushes and can refuse negative numbers.
    c.conn.RemoveHandlers(SprotoType::Counted::Tag);
    c.conn.RegisterHandler(SprotoType::Counted::Tag, [&](const netconn::Incoming& in) {
        const auto n = static_cast<const SprotoType::Counted::request&>(*in.record).n();
        // The exception leaves the handler inside the connection's dispatch, which has to catch
        // and log it like a bad frame.
        if (n < 0) throw std::runtime_error("handler refused");
        c.pushes.push_back(n);
    });
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    const std::string sid = es.server.Sessions().at(0);

    auto pack = [](Bytes unpacked) { return sproto::Pack(unpacked); };
    SprotoType::package unknownSession;
    unknownSession.type(3);
    unknownSession.session(99);
    SprotoType::package unknownTag;
    unknownTag.type(77);
    SprotoType::package counted;
    counted.type(SprotoType::Counted::Tag);
    // The header in front is valid and names a known message, so decoding gets past it and the
    // failure falls in the body.
    Bytes badBody = counted.encode();
    for (uint8_t b : {0x05, 0x00, 0x01}) badBody.push_back(b);  // five fields, nothing behind them
    struct Case {
        const char* name;
        Bytes payload;
        const char* cause;
    };
    // Each case fails at a later step than a broken header or at a different lookup, and cause is
    // the piece of the log line that tells them apart. Session 99 belongs to no request of this
    // client.
    const std::vector<Case> cases = {
        {"empty payload", {}, "bad frame header"},
        {"header fields past the end", pack({0x09, 0x00}), "bad frame header"},
        {"unknown session", sproto::EncodeFrame(unknownSession, nullptr), "unknown session 99"},
        {"unknown tag", sproto::EncodeFrame(unknownTag, nullptr), "unknown message 77"},
        {"body that does not decode", pack(badBody), "(4, Counted) does not decode"},
    };
    base::LogCapture capture;
    base::SetLogEcho(false);
    // Numbers the good pushes. Each bad payload is followed by one, which gives 0 to 4 for the
    // five cases; after the refused -1 comes 5, so n ends at 6.
    int64_t n = 0;
    for (const auto& k : cases) {
        ASSERT_TRUE(es.server.SendPayload(sid, k.payload)) << k.name;
        EchoServer::Push(es.server, sid, n++);
    }
    EchoServer::Push(es.server, sid, -1);  // its handler throws
    EchoServer::Push(es.server, sid, n++);
    // The last good push is sent after everything else on an ordered stream, so once it has
    // arrived all the bad frames before it have been handled.
    ASSERT_TRUE(c.PumpUntil([&] { return c.pushes.size() == cases.size() + 1; }));
    base::SetLogEcho(true);
    EXPECT_EQ(c.pushes, Range(0, n));
    std::vector<std::string> errors;
    for (const auto& l : capture.Lines())
        if (l.text.starts_with("Error when parse data or handle message:")) errors.push_back(l.text);
    // Five bad payloads and one throwing handler make six lines; a frame logged twice or not at
    // all changes the count.
    ASSERT_EQ(errors.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_NE(errors[i].find(cases[i].cause), std::string::npos) << cases[i].name << ": " << errors[i];
    EXPECT_NE(errors.back().find("handler refused"), std::string::npos);
    EXPECT_TRUE(c.Live()) << "the stream goes on";
}

TEST_F(ConnectionTest, APayloadOverTheLimitIsRefusedAndTheStreamGoesOn) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    // Pads that make payloads of exactly 65535 and 65536 bytes (sessions 1 and 2 encode alike).
    auto payloadSize = [](size_t pad) {
        // The header has to carry the same fields as the one the client will write, or the sizes
        // measured here would not hold for the real request.
        SprotoType::package h;
        h.type(3);
        h.session(1);
        h.timestamp(1700000000);
        SprotoType::Echo::request r;
        r.n(1);
        r.pad(std::string(pad, 'p'));
        return sproto::EncodeFrame(h, &r).size();
    };
    size_t fits = 0, over = 0;
    // The payload is packed, so its size is not simply the pad plus a constant, and the pads are
    // found by trying. Zero means not found yet, which is clear because the search starts at
    // 65000.
    for (size_t pad = 65000; pad < 66000 && (!fits || !over); ++pad) {
        if (payloadSize(pad) == 65535) fits = pad;
        if (payloadSize(pad) == 65536) over = pad;
    }
    ASSERT_TRUE(fits && over);
    base::LogCapture capture;
    base::SetLogEcho(false);
    // The refusal is logged within the call itself, so the capture is checked without pumping.
    c.Echo(1, over);
    base::SetLogEcho(true);
    EXPECT_TRUE(capture.Contains("over the frame limit of 65535"));
    c.Echo(2, fits);
    c.Echo(3);
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 2; }));
    EXPECT_EQ(c.responses, (std::vector<int64_t>{2, 3}));
    // Echo 1 never reached the wire. The first frame the server sees is echo 2, with the largest
    // payload a two-byte length can state, and echo 3 behind it shows that the stream stayed in
    // step.
    auto got = es.server.ReceivedFrames();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].payload.size(), 65535u);
    EXPECT_EQ(c.conn.OutstandingRequests(), 0u) << "the refused request keeps no session";
}

// The server's frames reach the client in reads of every size, down to a byte per read: the
// same frames in order, a 65535-byte payload among them.
TEST_F(ConnectionTest, FramesArriveWholeHoweverTheStreamIsChunked) {
    for (size_t chunk : {size_t{1}, size_t{5}, size_t{1000}, size_t{0}}) {
        EchoServer es;
        ASSERT_TRUE(es.server.Listen());
        CutProxy proxy(es.server.port(), {}, chunk);
        Client c;
        c.conn.SetClientLogSink(ClientLogSink());
        std::vector<size_t> bigs;
        c.conn.RemoveHandlers(SprotoType::Echo::Tag);
        // Echo frames arrive here as pushes, because the header built below has no session. Only
        // the pad length is kept, which is enough to tell that the large body came through whole.
        c.conn.RegisterHandler(SprotoType::Echo::Tag, [&](const netconn::Incoming& in) {
            ASSERT_FALSE(in.isResponse);
            bigs.push_back(static_cast<const SprotoType::Echo::request&>(*in.record).pad().size());
        });
        c.conn.Start("127.0.0.1", proxy.port());
        ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); })) << chunk;
        const std::string sid = es.server.Sessions().at(0);
        // A push of 65535 payload bytes: the pad length found by trying.
        SprotoType::package h;
        h.type(SprotoType::Echo::Tag);
        h.timestamp(1700000000);
        SprotoType::Echo::request big;
        // Declared outside the loop because the value found is compared with the received length
        // at the end; 66000 means that no pad gave the exact size.
        size_t pad = 65000;
        for (; pad < 66000; ++pad) {
            big.pad(std::string(pad, 'q'));
            if (sproto::EncodeFrame(h, &big).size() == netconn::kMaxPayload) break;
        }
        ASSERT_LT(pad, 66000u);
        for (int i = 0; i < 10; ++i) EchoServer::Push(es.server, sid, i);
        // At one byte per read the large payload alone would take 65535 reads, so that round
        // checks the small frames only.
        if (chunk != 1) {
            ASSERT_TRUE(es.server.Send(sid, h, &big));
        }
        // Ten pushes go before the large frame and ten after it. If the cutter misjudged its end,
        // the second ten would be lost or garbled.
        for (int i = 10; i < 20; ++i) EchoServer::Push(es.server, sid, i);
        ASSERT_TRUE(c.PumpUntil([&] { return c.pushes.size() == 20; }, 20000ms)) << chunk;
        EXPECT_EQ(c.pushes, Range(0, 20)) << chunk;
        if (chunk != 1) {
            EXPECT_EQ(bigs, std::vector<size_t>{pad}) << chunk;
        }
    }
}

// Every frame once and in order on both sides, whatever the cut.
struct ResumeCase {
    // Doubles as the test's name suffix, so it must be unique and contain only characters that
    // gtest accepts in names.
    const char* name;
    std::vector<CutProxy::Cut> cuts;
    const char* countCheck;  // a piece of the SendCacheData line, or ""
};

class ResumeTest : public NetFixture, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, NothingIsLostDoubledOrReordered) {
    const ResumeCase& k = GetParam();
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    CutProxy proxy(es.server.port(), k.cuts);
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", proxy.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    // Kept from before the cut, to show later that the client came back to the same session and
    // did not open a new one.
    const std::string sid = c.conn.sessionId();
    for (int i = 0; i < 20; ++i) c.Echo(i);
    ASSERT_TRUE(c.PumpUntil([&] { return proxy.cutsDone() >= 1; })) << "the first cut happens";
    // More requests and pushes while the connection is down or coming back.
    for (int i = 20; i < 30; ++i) c.Echo(i);
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() >= 30 && c.pushes.size() >= 30; }, 8000ms))
        << c.responses.size() << " responses, " << c.pushes.size() << " pushes";
    // A doubled frame could come just after the counts reach 30; this wait gives it time to show
    // up before the exact comparison.
    c.PumpFor(50ms);
    // The server's list covers the requests, and the two client lists below cover what came back,
    // so both directions are checked for loss, repeats and order.
    EXPECT_EQ(es.EchoNumbers(), Range(0, 30));
    EXPECT_EQ(c.responses, Range(0, 30));
    EXPECT_EQ(c.pushes, Range(0, 30));
    // Without this a case with two cuts could pass although its second cut never happened.
    EXPECT_EQ(proxy.cutsDone(), static_cast<int>(k.cuts.size()));
    EXPECT_EQ(c.conn.sessionId(), sid);
    EXPECT_EQ(c.errors, 0);
    EXPECT_EQ(es.server.Sessions().size(), 1u);
    // The first line belongs to the first resume that got as far as the exchange of counts, so
    // that is the one countCheck describes.
    const auto lines = ClientLogStarting("NOPBYTE SendCacheData ");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(k.countCheck), std::string::npos) << lines.front();
    EXPECT_TRUE(lines.front().starts_with("NOPBYTE SendCacheData mSendTotal=")) << lines.front();
    EXPECT_NE(lines.front().find(" recv_number="), std::string::npos);
    EXPECT_NE(lines.front().find(", mServerRecvTotal="), std::string::npos);
    // Every resume line names the client's session.
    for (const auto& l : es.server.Lines()) EXPECT_TRUE(l == "NEW" || l.starts_with("RESUME " + sid + " ")) << l;
}

// The expected count follows from the cut: with 30 bytes let through to the server, its total must
// read 30, and with 30 let through to the client, recv_number must. In BeforeTheReplyLine the
// second connection dies before any reply, so the first count the client sees comes later and is
// still 45. The last two cases cut a second time while a resend is under way.
INSTANTIATE_TEST_SUITE_P(
    CutPoints, ResumeTest,
    ::testing::Values(ResumeCase{"InsideARequestFrame", {{0, false, true, 30}}, "mServerRecvTotal=30"},
                      ResumeCase{"InsideAReplyFrame", {{0, true, true, 30}}, "recv_number=30,"},
                      ResumeCase{
                          "BeforeTheReplyLine", {{0, false, true, 45}, {1, true, false, 0}}, "mServerRecvTotal=45"},
                      ResumeCase{"DuringTheClientsResend", {{0, false, true, 200}, {1, false, true, 10}}, ""},
                      ResumeCase{"DuringTheServersResend", {{0, true, true, 200}, {1, true, true, 10}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, AResumeTheServerCannotServeFailsAndRaisesTheEventOnce) {
    // An unknown session: the server restarted and forgot it.
    {
        auto first = std::make_unique<EchoServer>();
        ASSERT_TRUE(first->server.Listen());
        const uint16_t port = first->server.port();
        Client c;
        c.conn.SetClientLogSink(ClientLogSink());
        c.conn.Start("127.0.0.1", port);
        ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
        // Destroying the server frees the port and forgets its sessions, so the second server on
        // the same port gets a RESUME for a session it does not know.
        first.reset();
        server::GameServer::Options o;
        o.port = port;
        EchoServer second(o);
        ASSERT_TRUE(second.server.Listen()) << second.server.error();
        ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Failed; }));
        // Leaves time for a second error event or another attempt, so that the exact counts below
        // mean something.
        c.PumpFor(150ms);
        EXPECT_EQ(c.errors, 1);
        // A single line shows that a refused resume is final: the client does not use up its
        // remaining attempts on it.
        ASSERT_EQ(second.server.Lines().size(), 1u);
        EXPECT_TRUE(second.server.Lines()[0].starts_with("RESUME "));
        EXPECT_TRUE(second.server.Sessions().empty());
    }
    // A count outside the server's ring: it sent more than it keeps since the client's count.
    {
        server::GameServer::Options o;
        // The client has only 2 bytes when the cut comes, while the answers to ten echoes outgrow
        // 64 bytes. The bytes right after the client's count are then no longer in the ring.
        o.settings.resendRingBytes = 64;
        EchoServer es(o);
        ASSERT_TRUE(es.server.Listen());
        CutProxy proxy(es.server.port(), {{0, true, true, 2}});
        Client c;
        c.conn.SetClientLogSink(ClientLogSink());
        c.conn.Start("127.0.0.1", proxy.port());
        ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
        for (int i = 0; i < 10; ++i) c.Echo(i);
        ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Failed; }));
        c.PumpFor(150ms);
        EXPECT_EQ(c.errors, 1);
        // Two bytes do not make a whole frame, so nothing was dispatched before the connection
        // failed.
        EXPECT_TRUE(c.responses.empty());
    }
    // The same on the client's side: the server's count is older than the client's ring holds.
    {
        // Set before the client is created. The cut now runs towards the server, which has 2
        // bytes, while the ten requests have pushed the bytes after them out of the client's ring.
        NetConnection::ClientSettings().resendRingBytes = 64;
        EchoServer es;
        ASSERT_TRUE(es.server.Listen());
        CutProxy proxy(es.server.port(), {{0, false, true, 2}});
        Client c;
        c.conn.SetClientLogSink(ClientLogSink());
        c.conn.Start("127.0.0.1", proxy.port());
        ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
        for (int i = 0; i < 10; ++i) c.Echo(i);
        ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Failed; }));
        c.PumpFor(150ms);
        EXPECT_EQ(c.errors, 1);
        EXPECT_TRUE(es.EchoNumbers().empty());
        EXPECT_TRUE(ClientLogStarting("NOPBYTE SendCacheData ").empty()) << "nothing was resent";
    }
}

TEST_F(ConnectionTest, TheNetManagerDrivesTheConnectionAndANewerTimestampAdvancesTheClock) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    auto* root = engine::GameObject::Create("GameApp");
    auto* net = root->AddComponent<NetManager>();
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    // From here the manager forwards to this connection, and its cache check below reads the
    // connection's queue.
    net->SetSink(&c.conn);
    c.conn.Start("127.0.0.1", es.server.port());
    c.Echo(1);
    EXPECT_FALSE(net->IsSendCacheEmpty()) << "queued while it connects";
    const auto end = std::chrono::steady_clock::now() + 5s;
    // Only engine frames run here, not the client's own pump, so a push can arrive only if the
    // manager drives the connection. The time limit ends the loop and the assertion after it
    // reports the failure.
    while (c.pushes.empty() && std::chrono::steady_clock::now() < end) {
        eng.RunFrame();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(c.pushes, std::vector<int64_t>{1});
    EXPECT_TRUE(net->IsSendCacheEmpty());

    SprotoType::package later;
    later.type(SprotoType::Counted::Tag);
    // 100 seconds ahead of the time used in the other frames, so the clock must move to it when
    // the header is read.
    later.timestamp(1700000100);
    SprotoType::Counted::request push;
    push.n(2);
    es.server.Send(es.server.Sessions().at(0), later, &push);
    ASSERT_TRUE(c.PumpUntil([&] { return c.pushes.size() == 2; }));
    EXPECT_EQ(GameTime::GameSystemTime(), 1700000100);
    // The client is destroyed at the end of this function while the manager lives on in the
    // engine, so its pointer to the connection is taken away first.
    net->SetSink(nullptr);
}

TEST_F(ConnectionTest, WithTheServerGoneThreeAttemptsAndOneEvent) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    es.server.StopListening();
    c.Echo(1);
    ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Failed; }));
    // Time for a fourth attempt or a second event, neither of which may come.
    c.PumpFor(200ms);
    EXPECT_EQ(c.errors, 1);
    EXPECT_EQ(NetConnection::StartCount(), 1);
    // The connection made by Start is counted apart, so the 3 are the attempts after the loss.
    EXPECT_EQ(NetConnection::ReconnectTotal(), 3);
    // The counters are static and outlive the connection, so they go back to zero only by a call
    // like this.
    NetConnection::ResetReconnectStatistics();
    EXPECT_EQ(NetConnection::StartCount(), 0);
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
}

TEST_F(ConnectionTest, AStartsFirstConnectionIsRetriedLikeALostOne) {
    // A port nothing listens on, held for the whole test by a bound socket that never listens
    // (a connection to it is refused), so no other test's server can take it meanwhile.
    asio::io_context io;
    asio::ip::tcp::socket held(io);
    held.open(asio::ip::tcp::v4());
    // Port 0 lets the system pick a free port, which is then read back from the socket.
    held.bind({asio::ip::make_address("127.0.0.1"), 0});
    const uint16_t port = held.local_endpoint().port();
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", port);
    c.Echo(5);
    EXPECT_FALSE(c.conn.IsSendCacheEmpty()) << "queued while connecting";
    ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Failed; }));
    EXPECT_EQ(c.errors, 1);
    // The failed first try is not counted, so the port was tried four times in all: once by Start
    // and three times as a reconnect.
    EXPECT_EQ(NetConnection::ReconnectTotal(), 3);
}

TEST_F(ConnectionTest, WithTheServerBackBeforeTheLastAttemptTheSessionResumes) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    // The first attempt comes quickly and fails; the 150 ms before the second leave room to bring
    // the server back.
    NetConnection::ClientSettings().reconnectDelays = {20ms, 150ms, 150ms};
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    const std::string sid = c.conn.sessionId();
    c.Echo(0);
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 1; }));
    es.server.StopListening();
    for (int i = 1; i < 5; ++i) c.Echo(i);  // queued while it reconnects
    // Waits until the first attempt has failed and the client is sitting out the next delay.
    // Listening earlier would let the first attempt succeed and change the count checked below.
    ASSERT_TRUE(c.PumpUntil(
        [&] { return NetConnection::ReconnectTotal() == 1 && c.conn.status() == NetConnection::Status::Waiting; }));
    ASSERT_TRUE(es.server.Listen());
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 5 && c.pushes.size() == 5; }));
    EXPECT_EQ(c.responses, Range(0, 5));
    EXPECT_EQ(c.pushes, Range(0, 5));
    EXPECT_EQ(c.conn.sessionId(), sid);
    EXPECT_EQ(c.errors, 0);
    EXPECT_EQ(NetConnection::StartCount(), 1);
    // One attempt failed while the server was away and the second one resumed the session.
    EXPECT_EQ(NetConnection::ReconnectTotal(), 2);
    // Requests 1 to 4 were queued during the outage and went out in a single resend.
    EXPECT_EQ(ClientLogStarting("NOPBYTE SendCacheData ").size(), 1u);
}

TEST_F(ConnectionTest, AClosureOnPurposeRaisesNothingAndLaterSendsAreDropped) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    c.conn.Close();
    // After Close the request must be dropped and not queued, or the cache would never read empty
    // again.
    c.Echo(1);
    EXPECT_TRUE(c.conn.IsSendCacheEmpty());
    c.PumpFor(200ms);
    EXPECT_EQ(c.errors, 0);
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
    EXPECT_TRUE(es.EchoNumbers().empty());
}

// Liveness: a silent connection with a response outstanding is dropped and resumed; traffic
// keeps it alive; with the check off nothing happens.
TEST_F(ConnectionTest, AWithheldResponseOnASilentConnectionDropsAndResumesIt) {
    // Short enough to run out during the test, and set before the client is created.
    NetConnection::ClientSettings().livenessTimeout = 300ms;
    EchoServer es;
    // The server takes request 7 but keeps its response back, so the connection falls silent with
    // one request outstanding.
    es.Withhold(7);
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    EXPECT_TRUE(NetConnection::MessageCheckingEnabled()) << "on once connected";
    c.Echo(7);
    // Both conditions are needed: the client is live before the drop as well, so only the
    // reconnect count shows that this is the resumed connection.
    ASSERT_TRUE(c.PumpUntil([&] { return NetConnection::ReconnectTotal() >= 1 && c.Live(); }));
    // Had the client sent the request again after resuming, two responses would be held here.
    ASSERT_EQ(es.HeldCount(), 1u);
    es.Release();
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 1; }));
    // Gives a second copy of the response time to arrive before the exact comparison.
    c.PumpFor(100ms);
    EXPECT_EQ(c.responses, std::vector<int64_t>{7});
    EXPECT_EQ(es.EchoNumbers(), std::vector<int64_t>{7}) << "the request went to the server once";
    EXPECT_EQ(c.errors, 0);
    bool resumed = false;
    for (const auto& l : es.server.Lines()) resumed |= l.starts_with("RESUME ");
    EXPECT_TRUE(resumed);
}

TEST_F(ConnectionTest, AWithheldResponseWhileOtherFramesArriveDropsNothing) {
    // Pushes every 50 ms, well inside the limit even on a loaded machine; the wait is longer.
    NetConnection::ClientSettings().livenessTimeout = 500ms;
    EchoServer es;
    es.Withhold(7);
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    const std::string sid = es.server.Sessions().at(0);
    c.Echo(7);
    // 24 pushes at 50 ms make about 1200 ms, more than twice the 500 ms limit, so without the
    // pushes the check would have dropped the connection.
    for (int i = 0; i < 24; ++i) {
        EchoServer::Push(es.server, sid, 100 + i);
        c.PumpFor(50ms);
    }
    es.Release();
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 1; }));
    c.PumpFor(50ms);
    EXPECT_EQ(c.responses, std::vector<int64_t>{7});
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
    // The one line is the first handshake; a resume would have added another.
    EXPECT_EQ(es.server.Lines().size(), 1u);
}

TEST_F(ConnectionTest, WithTheCheckOffASilentWaitChangesNothing) {
    NetConnection::ClientSettings().livenessTimeout = 150ms;
    EchoServer es;
    es.Withhold(7);
    ASSERT_TRUE(es.server.Listen());
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    // Has to come after the client is live, because connecting switches the check on.
    NetConnection::EnableMessageChecking(false);
    c.Echo(7);
    // Four times the 150 ms limit, so a check that still ran would have acted by now.
    c.PumpFor(600ms);
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
    EXPECT_TRUE(c.Live());
    EXPECT_EQ(c.conn.OutstandingRequests(), 1u);
}

TEST_F(ConnectionTest, ServersThatMisbehaveInTheHandshakeFailCleanly) {
    NetConnection::ClientSettings().handshakeTimeout = 200ms;
    // One attempt after the first try keeps each round short and sets the two handshake lines
    // expected below.
    NetConnection::ClientSettings().reconnectAttempts = 1;
    // A silent server gives the client nothing to reject, so there only the handshake timeout can
    // end a try; the other two send bytes that are not a valid reply.
    for (auto greeting : {server::GameServer::Greeting::Silent, server::GameServer::Greeting::Garbage,
                          server::GameServer::Greeting::LongLine}) {
        server::GameServer::Options o;
        o.greeting = greeting;
        server::GameServer s(o);
        ASSERT_TRUE(s.Listen());
        Client c;
        c.conn.SetClientLogSink(ClientLogSink());
        c.conn.Start("127.0.0.1", s.port());
        ASSERT_TRUE(c.PumpUntil([&] { return c.conn.status() == NetConnection::Status::Failed; }))
            << static_cast<int>(greeting);
        EXPECT_EQ(c.errors, 1) << static_cast<int>(greeting);
        EXPECT_EQ(s.Lines().size(), 2u) << "the first try and one attempt";
    }
}

TEST_F(ConnectionTest, NamesAndIPv6Connect) {
    {
        EchoServer es;
        ASSERT_TRUE(es.server.Listen());
        Client c;
        c.conn.SetClientLogSink(ClientLogSink());
        // The name can resolve to an IPv6 and an IPv4 address, and the connection has to end up on
        // the one the server listens on.
        c.conn.Start("localhost", es.server.port());
        ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
        c.Echo(1);
        ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 1; }));
    }
    server::GameServer::Options o;
    o.address = "::1";
    EchoServer es6(o);
    // A machine without IPv6 skips only the rest; the check by name above has already run.
    if (!es6.server.Listen()) GTEST_SKIP() << "no IPv6 loopback: " << es6.server.error();
    Client c;
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("::1", es6.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    EXPECT_EQ(Setting::ClientAddress, "::1");
    c.Echo(1);
    ASSERT_TRUE(c.PumpUntil([&] { return c.responses.size() == 1; }));
}

}  // namespace
