#include "net/NetConnection.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>

#include "base/Format.h"
#include "base/Log.h"
#include "core/ClientKept.h"
#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Engine.h"
#include "net/connection/ClientLog.h"
#include "net/connection/Frames.h"
#include "net/connection/HandshakeLine.h"
#include "protocol/SprotoMessages.h"

namespace {

std::atomic<int32_t> s_startCount{0};
std::atomic<int32_t> s_reconnectTotal{0};
std::atomic<bool> s_messageChecking{false};

constexpr std::string_view kHandleError = "Error when parse data or handle message:";

// The panel report and the ping go out all the time; logging them would drown everything else.
bool Unlogged(int64_t tag) { return tag == 149 || tag == 1000; }

// Login, Bind and ChangePassword carry tokens and passwords, CreateAccount the device's id: their
// bytes never reach the client log, which is uploaded for support.
// A request holding a value the schema marks secret keeps its bytes out of the client log too: its
// frame in hex would carry the secret the text form masks.
bool BytesHidden(const sproto::SprotoTypeBase* request) { return request && request->HoldsSecret(); }

void AppendHex(std::string& out, std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const size_t start = out.size();
    out.resize(start + bytes.size() * 2);
    char* at = out.data() + start;
    for (uint8_t b : bytes) {
        *at++ = kDigits[b >> 4];
        *at++ = kDigits[b & 15];
    }
}

std::string_view NameOf(const sproto::MessageInfo* info) { return info ? info->name : std::string_view("?"); }

// The message log's line of a record: its log form, secrets masked.
std::string LogText(const sproto::MessagePart& part, const sproto::SprotoTypeBase* record) {
    if (!record) return "{}";
    return part.log ? part.log(*record) : record->LogForm();
}

// The message log's line "<color=green>{direction} : {name} {tag} {session} {text}</color>", made
// in the text's own room: a battle sends and receives one for each of its updates, whose record's
// text is long, and a line of its own would copy that text once more. The head is put together on
// the stack; only a name too long for it takes room of its own.
std::string MessageLine(std::string_view direction, std::string_view name, int64_t tag, int64_t session,
                        std::string text) {
    constexpr std::string_view kOpen = "<color=green>";
    constexpr std::string_view kClose = "</color>";
    constexpr size_t kNumber = 20;  // the longest int64_t, sign included
    const size_t most = kOpen.size() + direction.size() + 3 + name.size() + 1 + kNumber + 1 + kNumber + 1;
    char stack[160];
    std::unique_ptr<char[]> heap;
    char* const head = most <= sizeof stack ? stack : (heap = std::make_unique<char[]>(most)).get();
    char* at = head;
    const auto put = [&at](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
    put(kOpen);
    put(direction);
    put(" : ");
    put(name);
    *at++ = ' ';
    at = std::to_chars(at, head + most, tag).ptr;
    *at++ = ' ';
    at = std::to_chars(at, head + most, session).ptr;
    *at++ = ' ';
    const size_t headSize = static_cast<size_t>(at - head);
    text.reserve(headSize + text.size() + kClose.size());
    text.insert(0, head, headSize);
    text += kClose;
    return text;
}

// The client log's line of a frame sent, "[sendMsg] type:{tag}  sid:{session} data:{hex}".
std::string SentLine(int64_t tag, int64_t session, bool hidden, std::span<const uint8_t> bytes) {
    std::string line;
    line.reserve(48 + bytes.size() * 2);
    line += "[sendMsg] type:";
    sproto::text::Append(line, tag);
    line += "  sid:";
    sproto::text::Append(line, session);
    line += " data:";
    if (hidden)
        line += "<hidden>";
    else
        AppendHex(line, bytes);
    return line;
}

}  // namespace

void NetConnection::ResetReconnectStatistics() {
    s_startCount = 0;
    s_reconnectTotal = 0;
}
void NetConnection::EnableMessageChecking(bool on) { s_messageChecking = on; }
bool NetConnection::MessageCheckingEnabled() { return s_messageChecking; }
int32_t NetConnection::StartCount() { return s_startCount; }
int32_t NetConnection::ReconnectTotal() { return s_reconnectTotal; }

namespace {

struct ClientConnectionSettings {
    netconn::ConnectionSettings settings;
};

}  // namespace

netconn::ConnectionSettings& NetConnection::ClientSettings() { return ClientKept<ClientConnectionSettings>().settings; }

NetConnection::NetConnection(std::span<const sproto::MessageInfo> table)
    : Settings(engine::Engine::Current() ? ClientSettings() : netconn::ConnectionSettings{}),
      m_table(table.empty() ? protocol::MessageTable() : table),
      m_channel(Settings.resendRingBytes) {}

NetConnection::~NetConnection() {
    if (m_pendingSocket) m_pendingSocket->Close();
    m_channel.Detach();
    m_pendingSocket.reset();
    m_handshake.reset();
    m_net.reset();  // joins the network thread; callbacks hold their sockets
}

void NetConnection::Start(std::string host, int32_t port) {
    if (!m_net) m_net = std::make_unique<netconn::NetworkThread>();
    m_host = std::move(host);
    m_port = port;
    m_channel.Reset();
    m_sessions.Clear();
    m_everConnected = false;
    m_errorRaised = false;
    m_attempt = 0;
    ++s_startCount;
    BeginAttempt(Clock::now());
}

void NetConnection::Close() {
    if (m_pendingSocket) m_pendingSocket->Close();
    m_pendingSocket.reset();
    m_handshake.reset();
    m_channel.Detach();
    m_status = Status::Closed;
}

void NetConnection::RegisterHandler(int32_t tag, MessageHandler handler) {
    m_handlers[tag].push_back(std::move(handler));
}

void NetConnection::BeginAttempt(Clock::time_point now) {
    if (m_port <= 0 || m_port > 65535) {
        AttemptFailed("bad port " + std::to_string(m_port), now);
        return;
    }
    m_pendingSocket =
        netconn::Socket::Connect(*m_net, m_host, static_cast<uint16_t>(m_port), Settings.connectTimeout,
                                 netconn::SocketLimits{Settings.sendQueueBytes, Settings.receiveBufferBytes});
    m_pendingSocket->SetClientLog(m_clientLog);
    m_status = Status::Connecting;
}

void NetConnection::AttemptFailed(std::string why, Clock::time_point now) {
    if (m_pendingSocket) m_pendingSocket->Close();
    m_pendingSocket.reset();
    m_handshake.reset();
    if (m_attempt >= Settings.reconnectAttempts) {
        Fail("cannot reach the game server: " + why);
        return;
    }
    base::LogWarning("NetConnection: " + why + "; trying again");
    const auto& delays = Settings.reconnectDelays;
    const auto delay = delays.empty() ? std::chrono::milliseconds(0)
                                      : delays[std::min<size_t>(static_cast<size_t>(m_attempt), delays.size() - 1)];
    ++m_attempt;
    m_retryAt = now + delay;
    m_status = Status::Waiting;
}

void NetConnection::LostSocket(std::string why, Clock::time_point now) {
    m_channel.Detach();
    m_attempt = 0;
    AttemptFailed(std::move(why), now);
}

void NetConnection::Fail(std::string why) {
    if (m_pendingSocket) m_pendingSocket->Close();
    m_pendingSocket.reset();
    m_handshake.reset();
    m_channel.Detach();
    m_status = Status::Failed;
    base::LogError("NetConnection: " + why);
    if (!m_errorRaised) {
        m_errorRaised = true;
        OnNetworkError.Raise();
    }
}

void NetConnection::OnLine(Clock::time_point now) {
    auto reply = netconn::ParseServerLine(m_handshake->line());
    if (!reply) {
        AttemptFailed("unexpected handshake reply", now);
        return;
    }
    if (!reply->ok) {
        Fail("the server refused the session: " + reply->reason);
        return;
    }
    const bool resuming = !m_channel.sid().empty();
    if (resuming && reply->sid != m_channel.sid()) {
        Fail("the server answered for another session");
        return;
    }
    if (!resuming && reply->received != 0) {
        AttemptFailed("unexpected count in a new session's reply", now);
        return;
    }
    if (!m_channel.CanResume(reply->received)) {
        Fail(base::Format("the server's count {0} cannot be served: {1} bytes were sent and the resend ring keeps {2}",
                          reply->received, m_channel.sentTotal(), m_channel.ringBytes()));
        return;
    }
    if (!resuming) m_channel.SetSid(reply->sid);
    std::vector<uint8_t> early = m_handshake->rest();
    auto socket = m_handshake->socket();
    m_handshake.reset();
    m_pendingSocket.reset();
    if (resuming)
        netconn::WriteClientLog(
            m_clientLog, base::Format("NOPBYTE SendCacheData mSendTotal={0} recv_number={1}, mServerRecvTotal={2}",
                                      m_channel.sentTotal(), m_channel.receivedTotal(), reply->received));
    m_channel.Attach(socket, reply->received, early);
    m_status = Status::Live;
    m_attempt = 0;
    m_lastByte = now;
    if (!m_everConnected) {
        m_everConnected = true;
        EnableMessageChecking(true);
    }
}

void NetConnection::Update() {
    const auto now = Clock::now();
    switch (m_status) {
        case Status::Idle:
        case Status::Failed:
        case Status::Closed: break;
        case Status::Waiting:
            if (now >= m_retryAt) {
                ++s_reconnectTotal;
                BeginAttempt(now);
            }
            break;
        case Status::Connecting: {
            const auto st = m_pendingSocket->state();
            if (st == netconn::Socket::State::Open) {
                Setting::ClientAddress = m_pendingSocket->localAddress();
                const bool resuming = !m_channel.sid().empty();
                // Whatever the old socket still held counts in the line.
                m_channel.Detach();
                const std::string line = netconn::FormatClientLine(
                    netconn::ClientLine{resuming, m_channel.sid(), m_channel.receivedTotal()});
                m_pendingSocket->Send(std::vector<uint8_t>(line.begin(), line.end()), "line", 1);
                m_handshake = std::make_unique<netconn::Handshake>(m_pendingSocket, now + Settings.handshakeTimeout);
                m_status = Status::Handshaking;
            } else if (st != netconn::Socket::State::Connecting) {
                AttemptFailed(m_pendingSocket->error(), now);
            }
            break;
        }
        case Status::Handshaking:
            switch (m_handshake->Poll(now)) {
                case netconn::Handshake::Result::Pending: break;
                case netconn::Handshake::Result::Failed: AttemptFailed(m_handshake->failure(), now); break;
                case netconn::Handshake::Result::Line: OnLine(now); break;
            }
            break;
        case Status::Live:
            if (m_channel.Receive() > 0) m_lastByte = now;
            break;
    }
    // Every complete frame is dispatched, also those a lost socket left behind.
    Dispatch();
    if (m_status != Status::Live) return;
    if (!m_channel.Live()) {
        const std::string why = m_channel.socket() ? m_channel.socket()->error() : std::string("no socket");
        LostSocket("connection lost: " + why, now);
        return;
    }
    m_channel.Flush(&m_clientLog);
    // A server that takes none of our bytes is as gone as a silent one.
    if (const auto waiting = m_channel.socket()->SendWaitingSince();
        waiting && now - *waiting > Settings.livenessTimeout) {
        LostSocket("the server has read nothing for too long", now);
        return;
    }
    // The wait is at most the time since the last byte: while that is within the timeout, the
    // oldest request need not be looked for.
    if (s_messageChecking && !m_sessions.Empty() && now - m_lastByte > Settings.livenessTimeout &&
        now - m_sessions.OldestSent() > Settings.livenessTimeout)
        LostSocket("no reply and no byte for too long", now);
}

void NetConnection::Dispatch() {
    std::span<const uint8_t> payload;
    // A handler may close the connection: what is left of the stream is then not read.
    while (m_status != Status::Closed && m_channel.NextPayload(payload)) DispatchPayload(payload);
}

void NetConnection::DispatchPayload(std::span<const uint8_t> payload) {
    std::string cause;
    int64_t undecoded = 0;
    auto in = netconn::ReadIncoming(payload, m_table, m_sessions, cause, &undecoded);
    if (!in) {
        base::LogError(std::string(kHandleError) + " " + cause);
        if (undecoded != 0) {
            ++m_undecoded[static_cast<int32_t>(undecoded)];
            ++m_undecodedTotal;
        }
        return;
    }
    GameTime::AdvanceGameSystemTime(static_cast<int32_t>(in->frame.header.timestamp()));
    const int32_t tag = in->message->tag;
    // The record's text is most of the dispatch's cost: built only when someone reads the line.
    if (!Unlogged(tag) && base::LogWanted(base::LogLevel::Info))
        base::LogInfo(
            MessageLine("Receive", in->message->name, tag, in->frame.header.session(),
                        LogText(in->isResponse ? in->message->response : in->message->request, in->record.get())));
    auto it = m_handlers.find(tag);
    if (it == m_handlers.end()) return;
    // Copied: a handler may register another for its own tag.
    const std::vector<MessageHandler> handlers = it->second;
    for (const auto& handler : handlers) {
        try {
            handler(*in);
        } catch (const std::exception& e) {
            base::LogError(base::Format("{0} ({1}, {2}) {3}", kHandleError, tag, in->message->name, e.what()));
        } catch (...) {
            base::LogError(base::Format("{0} ({1}, {2}) unknown error", kHandleError, tag, in->message->name));
        }
    }
}

void NetConnection::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    if (m_status == Status::Idle || m_status == Status::Closed) return;  // no connection
    const sproto::MessageInfo* info = sproto::FindMessage(m_table, tag);
    SprotoType::package header;
    header.type(tag);
    int64_t session = 0;
    if (info && info->response.exists) {
        session = m_sessions.Open(tag, Clock::now());
        header.session(session);
    }
    header.timestamp(GameTime::GameSystemTime());
    // A record without fields travels as the header alone, like a request without a record.
    const sproto::SprotoTypeBase* body = (info && !info->request.hasFields) ? nullptr : request;
    if (!Unlogged(tag)) {
        if (!request)
            base::LogInfo(base::Format("({0}, {1}) without request data.", tag, NameOf(info)));
        else
            base::LogInfo(MessageLine("Send", NameOf(info), tag, session,
                                      info ? LogText(info->request, request) : request->LogForm()));
    }
    netconn::OutFrame frame;
    const std::vector<uint8_t> payload = sproto::EncodeFrame(header, body);
    if (!netconn::AppendFrame(frame.bytes, payload)) {
        if (session != 0) m_sessions.Close(session);
        base::LogError(base::Format("NetConnection: message {0} is {1} bytes, over the frame limit of {2}; not sent",
                                    tag, payload.size(), netconn::kMaxPayload));
        return;
    }
    if (!Unlogged(tag)) netconn::WriteClientLog(m_clientLog, SentLine(tag, session, BytesHidden(request), frame.bytes));
    frame.type = tag;
    frame.session = session;
    m_channel.Queue(std::move(frame));
}

bool NetConnection::IsSendCacheEmpty() const {
    if (m_status == Status::Idle || m_status == Status::Closed) return true;
    if (!m_channel.QueueEmpty()) return false;
    return !m_channel.socket() || m_channel.socket()->SendQueueEmpty();
}
