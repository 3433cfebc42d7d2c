#pragma once
// The client's connection to the game server: the NetManager's sink. Requests are framed and
// queued on the main thread; Update (once per frame, from NetManager) connects and reconnects,
// cuts and dispatches received frames, moves queued frames to the socket and checks outstanding
// messages. The socket's own thread only appends received bytes, completes sends and closes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Event.h"
#include "net/NetManager.h"
#include "net/connection/Channel.h"
#include "net/connection/ClientLog.h"
#include "net/connection/Sessions.h"
#include "net/connection/Settings.h"
#include "protocol/SprotoMessage.h"

class NetConnection : public NetSendSink {
public:
    // The limits (timeouts, ring, attempts, liveness) that this client's new connections take:
    // kept by the client across its restarts and shared with no other client. Needs an engine.
    static netconn::ConnectionSettings& ClientSettings();

    // Both reconnect counters (the saved start count and the reconnect total) back to 0.
    static void ResetReconnectStatistics();
    // The check of outstanding messages: off at process start, switched on when a connection
    // is first up, off again at a client restart.
    static void EnableMessageChecking(bool on);
    static bool MessageCheckingEnabled();
    static int32_t StartCount();
    static int32_t ReconnectTotal();

    enum class Status { Idle, Connecting, Handshaking, Live, Waiting, Failed, Closed };

    using MessageHandler = std::function<void(const netconn::Incoming& message)>;

    // `table`: the tag table received frames are read with (the protocol's by default).
    explicit NetConnection(std::span<const sproto::MessageInfo> table = {});

    // This connection's limits, read when used; made from the client's (the defaults without an
    // engine). The resend ring's size is taken at construction.
    netconn::ConnectionSettings Settings;

    ~NetConnection() override;
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    // Where this connection writes its client-log lines (its requests as packed, the socket's
    // sends); none given: the log. Given before Start.
    void SetClientLogSink(netconn::ClientLogSink sink) { m_clientLog = std::move(sink); }

    // Connects (a new session); a failed first connect is retried like a lost socket.
    void Start(std::string host, int32_t port);
    // On purpose: closes without reconnecting and raises nothing. Later sends are dropped.
    void Close();
    void Update() override;

    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override;
    bool IsSendCacheEmpty() const override;

    // Every handler of a tag gets its messages, in registration order; messages of a tag without
    // one are decoded and dropped quietly.
    void RegisterHandler(int32_t tag, MessageHandler handler);
    void RemoveHandlers(int32_t tag) { m_handlers.erase(tag); }
    // One received payload as the per-frame update takes it: read through the tag table, the
    // clock moved by a newer header, logged, handed to the tag's handlers. A payload that cannot
    // be read, or a handler that throws, is logged and the call returns normally.
    void DispatchPayload(std::span<const uint8_t> payload);

    // Raised once when the last reconnect attempt failed or a resume was refused.
    base::Event<> OnNetworkError;

    Status status() const { return m_status; }
    // How many responses of the tag did not decode on this connection (their requests are closed:
    // whoever waits for one learns here that it will not come).
    uint64_t UndecodedReplies(int32_t tag) const {
        auto it = m_undecoded.find(tag);
        return it == m_undecoded.end() ? 0 : it->second;
    }
    // The same over every tag: it moves whenever one of them does.
    uint64_t UndecodedRepliesTotal() const { return m_undecodedTotal; }
    size_t OutstandingRequests() const { return m_sessions.size(); }
    // The session id: it lets its holder resume, so it is never written to a log.
    const std::string& sessionId() const { return m_channel.sid(); }
    uint64_t sentTotal() const { return m_channel.sentTotal(); }
    uint64_t receivedTotal() const { return m_channel.receivedTotal(); }
    // True while a request sent under `session` has had no response read.
    bool IsAwaiting(int64_t session) const { return m_sessions.IsOpen(session); }
    // Sessions of the next requests start here (tests of the wrap).
    void SetNextSession(int64_t next) { m_sessions.SetNext(next); }

private:
    using Clock = netconn::Clock;
    void BeginAttempt(Clock::time_point now);
    void AttemptFailed(std::string why, Clock::time_point now);
    void LostSocket(std::string why, Clock::time_point now);
    void Fail(std::string why);
    void OnLine(Clock::time_point now);
    void Dispatch();

    std::span<const sproto::MessageInfo> m_table;
    netconn::ClientLogSink m_clientLog;
    std::unique_ptr<netconn::NetworkThread> m_net;
    netconn::Channel m_channel;
    netconn::SessionTable m_sessions;
    std::map<int32_t, std::vector<MessageHandler>> m_handlers;
    std::string m_host;
    int32_t m_port = 0;
    Status m_status = Status::Idle;
    std::shared_ptr<netconn::Socket> m_pendingSocket;
    std::unique_ptr<netconn::Handshake> m_handshake;
    int32_t m_attempt = 0;  // reconnect attempts made since the socket was lost
    std::map<int32_t, uint64_t> m_undecoded;
    uint64_t m_undecodedTotal = 0;
    bool m_everConnected = false;
    bool m_errorRaised = false;
    Clock::time_point m_retryAt;
    Clock::time_point m_lastByte;
};
