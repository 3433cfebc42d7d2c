// The connection's parts without a socket: the frame cutter under every way of splitting a
// stream, the resend ring's bounds, the handshake lines and the session table.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "net/connection/Frames.h"
#include "net/connection/HandshakeLine.h"
#include "net/connection/ResendRing.h"
#include "net/connection/Sessions.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes step by 7 modulo 256, so Payload(3, 1) is 1, 8, 15. Neighbouring bytes always differ,
// and a lost, doubled or swapped byte shows up in a comparison.
Bytes Payload(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
}

// A stream of frames of the given payload sizes, and their payloads.
struct Stream {
    Bytes bytes;
    std::vector<Bytes> payloads;
};
// Each payload gets the next seed, so two frames of equal size still differ and a change of order
// is noticed. AppendFrame adds to the end of `bytes` and returns false for a payload over the
// limit, so sizes must stay within netconn::kMaxPayload.
Stream MakeStream(const std::vector<size_t>& sizes) {
    Stream s;
    uint8_t seed = 1;
    for (size_t n : sizes) {
        s.payloads.push_back(Payload(n, seed++));
        EXPECT_TRUE(netconn::AppendFrame(s.bytes, s.payloads.back()));
    }
    return s;
}

// Feeds the stream in the given read sizes (the last read takes the rest) and collects payloads.
std::vector<Bytes> Deliver(const Bytes& stream, const std::vector<size_t>& reads) {
    netconn::FrameCutter cutter;
    std::vector<Bytes> out;
    size_t at = 0;
    auto drain = [&] {
        // The span only views bytes it does not own, so drain copies each payload into `out`
        // before the cutter is touched again.
        std::span<const uint8_t> p;
        while (cutter.Next(p)) out.emplace_back(p.begin(), p.end());
    };
    for (size_t r : reads) {
        // Clamped to what is left, so a list of reads may add up to more than the stream.
        const size_t n = std::min(r, stream.size() - at);
        cutter.Append(std::span<const uint8_t>(stream.data() + at, n));
        at += n;
        drain();
    }
    cutter.Append(std::span<const uint8_t>(stream.data() + at, stream.size() - at));
    drain();
    // Nothing may stay behind once the whole stream is in: a leftover would be a frame cut short
    // or a length misread.
    EXPECT_EQ(cutter.Buffered(), 0u);
    return out;
}

TEST(FrameCutter, EveryWayOfSplittingGivesTheSameFramesInOrder) {
    const Stream s = MakeStream({5, 0, 1, 300, 2, 17});
    struct Case {
        const char* name;
        std::vector<size_t> reads;
    };
    // The six payloads make 325 bytes and their two-byte lengths 12 more, 337 in all. Reads of 3
    // therefore need 113 entries, the last of which takes a single byte. In the last case the
    // first two reads each bring one byte of the first length, the third its 5 payload bytes, and
    // the fourth the whole empty frame.
    std::vector<Case> cases = {
        {"all at once", {s.bytes.size()}},
        {"a byte per read", std::vector<size_t>(s.bytes.size(), 1)},
        {"reads of 3", std::vector<size_t>(s.bytes.size() / 3 + 1, 3)},
        {"a length prefix split", {1, 1, 5, 2}},
    };
    for (const auto& c : cases) EXPECT_EQ(Deliver(s.bytes, c.reads), s.payloads) << c.name;
    // A split at every offset, in two reads.
    for (size_t cut = 0; cut <= s.bytes.size(); ++cut)
        EXPECT_EQ(Deliver(s.bytes, {cut}), s.payloads) << "split at " << cut;
}

TEST(FrameCutter, ThePayloadLimitIsKeptBothWays) {
    // The small frame between two of the largest shows that the cutter finds the next length right
    // after a full-sized payload. Of the reads below, the second ends at byte 71000: it completes
    // the first two frames and begins the third.
    const Stream s = MakeStream({netconn::kMaxPayload, 3, netconn::kMaxPayload});
    EXPECT_EQ(s.bytes[0], 0xFF);
    EXPECT_EQ(s.bytes[1], 0xFF);
    EXPECT_EQ(Deliver(s.bytes, {1000, 70000, 1}), s.payloads);

    // The 9 already there reveals a length written before the refusal, and also a buffer that was
    // cleared.
    Bytes out = {9};
    EXPECT_FALSE(netconn::AppendFrame(out, Payload(netconn::kMaxPayload + 1, 0)));
    EXPECT_EQ(out, Bytes{9}) << "a refused payload writes nothing";
}

TEST(FrameCutter, AnIncompleteFrameWaits) {
    netconn::FrameCutter cutter;
    // The length comes high byte first, so 0x00 0x04 announces four payload bytes, of which three
    // are here. Buffered counts the length bytes too, hence 5.
    const Bytes part = {0x00, 0x04, 1, 2, 3};
    cutter.Append(part);
    std::span<const uint8_t> p;
    EXPECT_FALSE(cutter.Next(p));
    EXPECT_EQ(cutter.Buffered(), 5u);
    const Bytes rest = {4};
    cutter.Append(rest);
    ASSERT_TRUE(cutter.Next(p));
    EXPECT_EQ(Bytes(p.begin(), p.end()), (Bytes{1, 2, 3, 4}));
}

TEST(ResendRing, GivesBackWhatThePeerLacksWithinItsBounds) {
    netconn::ResendRing ring(10);
    Bytes all(25);
    std::iota(all.begin(), all.end(), uint8_t{0});
    EXPECT_EQ(ring.held(), 0u) << "nothing is held before a byte is sent";
    ring.Append(std::span<const uint8_t>(all.data(), 3));
    ring.Append(std::span<const uint8_t>(all.data() + 3, 4));
    EXPECT_LE(ring.held(), 8u) << "it grows with the stream";
    // Positions count from the start of the stream, not of the ring: 2 asks for bytes 2 to 6,
    // which span both appends.
    EXPECT_EQ(ring.Since(2), Bytes(all.begin() + 2, all.begin() + 7));
    ring.Append(std::span<const uint8_t>(all.data() + 7, 18));  // wraps, and overflows the ring
    EXPECT_EQ(ring.held(), 10u);
    EXPECT_EQ(ring.total(), 25u);
    struct Case {
        uint64_t peer;
        bool ok;
    };
    // With 25 bytes sent and 10 held, the oldest one left is byte 15. A peer at 14 lacks a byte
    // that was overwritten, and one at 26 claims more than was sent. A peer at 25 lacks nothing,
    // which is fine.
    for (Case c : {Case{25, true}, Case{15, true}, Case{20, true}, Case{14, false}, Case{0, false}, Case{26, false}}) {
        EXPECT_EQ(ring.CanResendFrom(c.peer), c.ok) << c.peer;
        // An empty result has two meanings, nothing to resend (25) or a refusal (14), so only
        // CanResendFrom tells them apart.
        const Bytes since = ring.Since(c.peer);
        if (c.ok) {
            EXPECT_EQ(since, Bytes(all.begin() + static_cast<std::ptrdiff_t>(c.peer), all.end())) << c.peer;
        } else {
            EXPECT_TRUE(since.empty()) << c.peer;
        }
    }
    // One append longer than the ring keeps its tail.
    netconn::ResendRing small(4);
    // Of the 25 bytes the last four stay, 21 to 24, and `total` still counts them all.
    small.Append(all);
    EXPECT_EQ(small.Since(21), Bytes(all.begin() + 21, all.end()));
    EXPECT_FALSE(small.CanResendFrom(20));
    small.Clear();
    EXPECT_EQ(small.held(), 0u);
    EXPECT_EQ(small.total(), 0u);
}

TEST(HandshakeLine, ParsesOnlyTheExactForms) {
    const std::string sid(32, 'a');
    const std::string sid2 = "0123456789abcdef0123456789abcdef";
    // Client lines.
    EXPECT_FALSE(netconn::ParseClientLine("NEW")->resume);
    auto r = netconn::ParseClientLine("RESUME " + sid2 + " 1234");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->resume);
    EXPECT_EQ(r->sid, sid2);
    EXPECT_EQ(r->received, 1234u);
    EXPECT_EQ(netconn::ParseClientLine("RESUME " + sid + " 18446744073709551615")->received, 18446744073709551615ull);
    // Each entry is a near miss: a leading zero, a doubled space, an upper-case id, one digit too
    // few, a number one past the 64-bit maximum that must not wrap to 0. The last passes its
    // length so that the zero byte stays in the string.
    for (const std::string& bad :
         std::vector<std::string>{"", "new", "NEW ", " NEW", "NEW x", "RESUME", "RESUME " + sid, "RESUME " + sid + " ",
                                  "RESUME " + sid + " -1", "RESUME " + sid + " 01", "RESUME " + sid + " 1 2",
                                  "RESUME " + sid + "  1", "RESUME " + std::string(32, 'A') + " 1",
                                  "RESUME " + std::string(31, 'a') + " 1", "RESUME " + sid + " 18446744073709551616",
                                  "RESUME " + sid + " 1x", "OK " + sid + " 0", std::string("NEW\0", 4)})
        EXPECT_FALSE(netconn::ParseClientLine(bad)) << bad;
    // Server lines.
    auto ok = netconn::ParseServerLine("OK " + sid2 + " 0");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->received, 0u);
    auto fail = netconn::ParseServerLine("FAIL unknown session");
    ASSERT_TRUE(fail);
    EXPECT_FALSE(fail->ok);
    EXPECT_EQ(fail->reason, "unknown session");
    for (const std::string& bad :
         std::vector<std::string>{"", "OK", "OK " + sid2, "FAIL", "FAIL ", "ok " + sid2 + " 0", "OK " + sid2 + " 0 1",
                                  "NEW", "OK " + sid2 + " 1\t", "FAIL " + std::string(125, 'x')})
        EXPECT_FALSE(netconn::ParseServerLine(bad)) << bad;
    // Round trips.
    netconn::ClientLine cl{true, sid2, 77};
    // The formatter ends the line with a newline, while the parser expects it already removed,
    // hence the substr below.
    const std::string text = netconn::FormatClientLine(cl);
    EXPECT_EQ(text, "RESUME " + sid2 + " 77\n");
    EXPECT_EQ(netconn::ParseClientLine(text.substr(0, text.size() - 1))->received, 77u);
    EXPECT_EQ(netconn::FormatServerLine({true, sid2, 5, {}}), "OK " + sid2 + " 5\n");
    EXPECT_EQ(netconn::FormatServerLine({false, {}, 0, "no"}), "FAIL no\n");
}

TEST(HandshakeLine, ReaderStopsAtTheNewlineOrAtTheLimit) {
    netconn::LineReader reader;
    std::vector<uint8_t> bytes = {'O', 'K'};
    EXPECT_EQ(reader.Feed(bytes), netconn::LineReader::Result::NeedMore);
    // The reader keeps "OK" from the first call and removes from the vector what it consumes. The
    // two bytes after the newline must survive, since they already belong to whatever follows the
    // handshake.
    bytes = {' ', 'x', '\n', 0x00, 0x05};
    EXPECT_EQ(reader.Feed(bytes), netconn::LineReader::Result::Done);
    EXPECT_EQ(reader.line(), "OK x");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0x05})) << "what follows the line stays";

    netconn::LineReader longLine;
    std::vector<uint8_t> a(127, 'a');
    EXPECT_EQ(longLine.Feed(a), netconn::LineReader::Result::NeedMore) << "127 bytes and a newline make 128";
    std::vector<uint8_t> nl = {'\n'};
    EXPECT_EQ(longLine.Feed(nl), netconn::LineReader::Result::Done);

    netconn::LineReader tooLong;
    // Refused without waiting for a newline, which could only come as byte 129.
    std::vector<uint8_t> b(128, 'a');
    EXPECT_EQ(tooLong.Feed(b), netconn::LineReader::Result::Bad);

    netconn::LineReader binary;
    // A byte outside ASCII spoils the line even though its newline is there.
    std::vector<uint8_t> c = {'O', 0x80, '\n'};
    EXPECT_EQ(binary.Feed(c), netconn::LineReader::Result::Bad);
}

TEST(HandshakeLine, SessionIdsAreFreshLowerCaseHex) {
    const std::string a = netconn::NewSessionId();
    const std::string b = netconn::NewSessionId();
    EXPECT_TRUE(netconn::IsSessionId(a)) << a;
    EXPECT_TRUE(netconn::IsSessionId(b)) << b;
    EXPECT_NE(a, b);
}

TEST(SessionTable, CountsFromOneSkipsZeroOnTheWrapAndNeverGivesAnOpenSessionTwice) {
    netconn::SessionTable t;
    const auto now = netconn::Clock::now();
    EXPECT_EQ(t.Open(100, now), 1);
    EXPECT_EQ(t.Open(101, now), 2);
    // Moves the counter to the end of its range, so that the next Open but one has to wrap.
    t.SetNext(netconn::SessionTable::kLastSession);
    EXPECT_EQ(t.Open(102, now), netconn::SessionTable::kLastSession);
    EXPECT_EQ(t.Open(103, now), 3) << "0 is skipped, 1 and 2 are still open";
    // Close hands back the entry it removes, here the one opened with tag 101. Sessions 1, 3 and
    // kLastSession remain, the three counted at the end.
    auto closed = t.Close(2);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->tag, 101);
    EXPECT_FALSE(t.Close(2)) << "a response closes its session once";
    EXPECT_EQ(t.size(), 3u);
}

}  // namespace
