// The message log of the connection against the local game server over real TCP: the send and
// receive lines, the block list, the header-only request, and no token in any line.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/account.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/operate_windows.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace nettest;

class MessageLogTest : public NetFixture {};

// Copies just the texts, so that a failing check can print the whole list.
std::vector<std::string> Texts(const base::LogCapture& capture) {
    std::vector<std::string> out;
    for (const auto& l : capture.Lines()) out.push_back(l.text);
    return out;
}

bool AnyContains(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Sends eight requests in a fixed order, answers some of them, then checks the engine log and the
// client log separately. The later checks pick frames by their place in that order: 0 Login, 1
// Bind, 2 ChangePassword, 3 OperateWindows, 4 Ping, 5 SyncTime, 6 and 7 RegenEnergy. A request
// added or moved here shifts those indexes.
TEST_F(MessageLogTest, SendAndReceiveAreLoggedWithSecretsMaskedAndTheBlockListSilent) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    Client c(protocol::MessageTable());
    c.conn.SetClientLogSink(ClientLogSink());
    std::vector<std::string> got;
    c.conn.RemoveHandlers(3);  // the test messages' tags are Login's and Bind's here
    c.conn.RemoveHandlers(4);
    c.conn.RegisterHandler(SprotoType::Bind::Tag,
                           [&](const netconn::Incoming& in) { got.push_back(in.record->ToString()); });
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));

    // Capturing starts once the connection is live, so the engine lines of connecting stay out of
    // the checks.
    base::LogCapture capture;
    base::SetLogEcho(false);
    // Each secret is a distinct text that nothing else in the test contains, so finding it in a
    // line can only mean that its value was written there.
    const std::string loginToken = "LOGINTOKEN-6f1e2d";
    const std::string bindToken = "BINDTOKEN-93ab07";
    const std::string password = "PASSWORD-c4c4";
    SprotoType::Login::request login;
    login.account_id("acc-1");
    login.token(loginToken);
    c.conn.SendToServer(&login, SprotoType::Login::Tag);
    SprotoType::Bind::request bind;
    bind.account_id("acc-1");
    bind.token(bindToken);
    c.conn.SendToServer(&bind, SprotoType::Bind::Tag);
    SprotoType::ChangePassword::request change;
    change.password(password);
    c.conn.SendToServer(&change, SprotoType::ChangePassword::Tag);
    SprotoType::OperateWindows::request ow;
    ow.operate(1);
    c.conn.SendToServer(&ow, SprotoType::OperateWindows::Tag);
    SprotoType::Ping::request ping;
    ping.timestamp(1);
    c.conn.SendToServer(&ping, SprotoType::Ping::Tag);
    SprotoType::SyncTime::request sync;
    sync.timestamp(1700000000);
    c.conn.SendToServer(&sync, SprotoType::SyncTime::Tag);
    SprotoType::RegenEnergy::request regen;  // a record without fields
    c.conn.SendToServer(&regen, SprotoType::RegenEnergy::Tag);
    // No record at all, against the record without fields just before: the frames have the same
    // shape, but this call also logs the line about missing request data.
    c.conn.SendToServer(nullptr, SprotoType::RegenEnergy::Tag);
    ASSERT_TRUE(c.PumpUntil([&] { return es.server.ReceivedFrames().size() == 8 && c.conn.IsSendCacheEmpty(); }));

    // Both RegenEnergy requests arrive as the header alone.
    const auto frames = es.server.ReceivedFrames();
    for (size_t i : {6u, 7u}) {
        EXPECT_EQ(frames[i].frame.header.type(), SprotoType::RegenEnergy::Tag);
        EXPECT_FALSE(frames[i].frame.HasBody()) << i;
    }

    // Answers: the Bind reply, and a push and a reply on the block list.
    const std::string sid = es.server.Sessions().at(0);
    SprotoType::package h;
    h.type(SprotoType::Bind::Tag);
    // The reply carries the session of the request it answers, taken from the frame the server
    // received, because the client matches replies to requests by it.
    h.session(frames[1].frame.header.session());
    SprotoType::Bind::response bound;
    bound.errcode(0);
    bound.account_type(3);
    es.server.Send(sid, h, &bound);
    SprotoType::package hp;
    hp.type(SprotoType::Ping::Tag);
    hp.session(frames[4].frame.header.session());
    SprotoType::Ping::response lag;
    lag.lag(5);
    es.server.Send(sid, hp, &lag);
    SprotoType::package ho;
    // No session is set, which makes this frame a push. It reuses the request record sent earlier
    // as its body.
    ho.type(SprotoType::OperateWindows::Tag);
    es.server.Send(sid, ho, &ow);
    // Two of the eight requests are answered here and three remain open, so the other three never
    // waited for a reply. ChangePassword and SyncTime, which go out with session 0, are among
    // them.
    ASSERT_TRUE(c.PumpUntil([&] { return got.size() == 1 && c.conn.OutstandingRequests() == 3; }));
    // The push changes neither of the two conditions above, so extra time is given for it to
    // arrive. Otherwise the check that it leaves no line could pass merely because it came late.
    c.PumpFor(std::chrono::milliseconds(50));
    base::SetLogEcho(true);

    const auto lines = Texts(capture);
    // The space after the tag is part of the match, so a tag such as 21 would not satisfy it. The
    // session that follows is left open.
    EXPECT_TRUE(AnyContains(lines, "<color=green>Send : Login 2 ")) << testing::PrintToString(lines);
    EXPECT_TRUE(AnyContains(lines, "token:***;"));
    EXPECT_TRUE(AnyContains(lines, "password:***;"));
    // A message that expects no reply shows session 0, and a record without secrets is written out
    // in full.
    EXPECT_TRUE(AnyContains(lines, "<color=green>Send : SyncTime 14 0 {timestamp:1700000000;}</color>"));
    EXPECT_TRUE(AnyContains(lines, "<color=green>Send : RegenEnergy 1410 "));
    EXPECT_TRUE(AnyContains(lines, "(1410, RegenEnergy) without request data."));
    // The fields stand in the record's own order, not in the order they were set above:
    // account_type comes before errcode.
    EXPECT_TRUE(AnyContains(lines, "<color=green>Receive : Bind 4 " + std::to_string(h.session()) +
                                       " {account_type:3;errcode:0;}</color>"));
    for (const auto& l : lines) {
        EXPECT_EQ(l.find(loginToken), std::string::npos) << l;
        EXPECT_EQ(l.find(bindToken), std::string::npos) << l;
        EXPECT_EQ(l.find(password), std::string::npos) << l;
        EXPECT_EQ(l.find("OperateWindows"), std::string::npos) << "never logged: " << l;
        EXPECT_EQ(l.find("Ping"), std::string::npos) << "never logged: " << l;
    }

    // The client log: the frame in hexadecimal, hidden for the messages that carry secrets.
    const auto sends = ClientLogStarting("[sendMsg]");
    // Eight frames less OperateWindows and Ping leave six lines. From here the indexes differ from
    // those of the frames: sends[3] is SyncTime, which is frames[5].
    ASSERT_EQ(sends.size(), 6u) << testing::PrintToString(sends);
    EXPECT_EQ(sends[0], "[sendMsg] type:2  sid:" + std::to_string(frames[0].frame.header.session()) + " data:<hidden>");
    // 15 is the length of "[sendMsg] type:". Bind's line is checked only for its start and its
    // hidden data.
    EXPECT_EQ(sends[1].substr(0, 15), "[sendMsg] type:");
    EXPECT_NE(sends[1].find(" data:<hidden>"), std::string::npos);
    EXPECT_EQ(sends[2], "[sendMsg] type:5  sid:0 data:<hidden>");
    EXPECT_TRUE(sends[3].starts_with("[sendMsg] type:14  sid:0 data:00")) << sends[3];
    // Skips the 5 characters of "data:" to leave the digits alone. An even count of lowercase
    // hexadecimal digits means whole bytes with no separators.
    const std::string hex = sends[3].substr(sends[3].find("data:") + 5);
    EXPECT_EQ(hex.size() % 2, 0u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
    // The loop reads the shared list directly, so it holds the list's mutex. It covers every
    // client log line, not only those of sent messages.
    std::lock_guard lock(logMutex);
    for (const auto& l : clientLog) {
        EXPECT_EQ(l.find(loginToken), std::string::npos) << l;
        EXPECT_EQ(l.find(bindToken), std::string::npos) << l;
        EXPECT_EQ(l.find(password), std::string::npos) << l;
    }
}

// The frame of a record with a secret field stays hidden whatever the secret's value: the mask's
// own text, or no value at all.
TEST_F(MessageLogTest, AFrameIsHiddenByTheSchemasSecretMarkNotByItsValues) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    Client c(protocol::MessageTable());
    c.conn.SetClientLogSink(ClientLogSink());
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    base::SetLogEcho(false);
    SprotoType::ChangePassword::request masked;
    // With this value the record's text looks the same masked or not, so comparing the two texts
    // could not tell that the frame needs hiding.
    masked.password("***");
    c.conn.SendToServer(&masked, SprotoType::ChangePassword::Tag);
    SprotoType::ChangePassword::request none;  // the secret field absent
    c.conn.SendToServer(&none, SprotoType::ChangePassword::Tag);
    ASSERT_TRUE(c.PumpUntil([&] { return es.server.ReceivedFrames().size() == 2 && c.conn.IsSendCacheEmpty(); }));
    base::SetLogEcho(true);
    const auto sends = ClientLogStarting("[sendMsg]");
    ASSERT_EQ(sends.size(), 2u) << testing::PrintToString(sends);
    // Only the end is compared, since the type and session play no part in this test.
    EXPECT_TRUE(sends[0].ends_with(" data:<hidden>")) << sends[0];
    EXPECT_TRUE(sends[1].ends_with(" data:<hidden>")) << sends[1];
}

// The line's head is put together in a room of its own size: a name longer than any of the
// schema's still stands whole, between the direction and the tag.
TEST_F(MessageLogTest, ALongMessageNameStandsWholeInItsLine) {
    EchoServer es;
    ASSERT_TRUE(es.server.Listen());
    // Copies the schema's entry so that only the name changes, while the tag and the record stay
    // those of SyncTime. The tag has to be in the table, as the result is dereferenced at once.
    sproto::MessageInfo sync = *sproto::FindMessage(protocol::MessageTable(), SprotoType::SyncTime::Tag);
    const std::string name(300, 'N');
    sync.name = name;
    // The name and this one-row table are declared before the client, so they outlive it.
    const sproto::MessageInfo table[] = {sync};
    Client c(table);
    c.conn.Start("127.0.0.1", es.server.port());
    ASSERT_TRUE(c.PumpUntil([&] { return c.Live(); }));
    base::LogCapture capture;
    base::SetLogEcho(false);
    SprotoType::SyncTime::request request;
    // A negative value also checks that the sign reaches the line.
    request.timestamp(-1700000000);
    c.conn.SendToServer(&request, SprotoType::SyncTime::Tag);
    base::SetLogEcho(true);
    // Nothing is pumped between the send and this check: the line must already exist when
    // SendToServer returns, whether or not the frame has left.
    EXPECT_TRUE(AnyContains(Texts(capture), "<color=green>Send : " + name + " 14 0 {timestamp:-1700000000;}</color>"))
        << testing::PrintToString(Texts(capture));
}

// The client is never started and there is no server. The request must be dropped outright: the
// send cache stays empty, so it would not go out on a later connection either.
TEST_F(MessageLogTest, BeforeTheConnectionExistsNothingIsSentOrLogged) {
    Client c(protocol::MessageTable());
    // The sink is installed so that an empty client log means nothing was written, not that nobody
    // was listening.
    c.conn.SetClientLogSink(ClientLogSink());
    base::LogCapture capture;
    base::SetLogEcho(false);
    SprotoType::SyncTime::request sync;
    sync.timestamp(5);
    c.conn.SendToServer(&sync, SprotoType::SyncTime::Tag);
    base::SetLogEcho(true);
    // The whole capture must be empty, so even a warning about the missing connection would fail
    // the test.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(ClientLogStarting("[sendMsg]").empty());
    EXPECT_TRUE(c.conn.IsSendCacheEmpty());
}

}  // namespace
