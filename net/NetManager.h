#pragma once
// The one road of every request to the game server. The connection sits behind a sink; until one
// is installed there is no network client, and a request is neither sent nor reported.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/UIHooks.h"
#include "engine/Component.h"
#include "net/MessageHandlers.h"
#include "net/connection/ClientLog.h"

namespace sproto {
class SprotoTypeBase;
}
namespace netconn {
struct Incoming;
}
class NetConnection;

// A request record of a message: it knows its tag (the generator gives every message's request
// class `Tag`).
template <class R>
concept TaggedRequest = std::derived_from<R, sproto::SprotoTypeBase> && requires {
    { R::Tag } -> std::convertible_to<int>;
};

// Where requests go: the connection (or a recorder in tests). It logs (the records' LogForm, which
// masks secrets), frames and queues them.
class NetSendSink {
public:
    virtual ~NetSendSink() = default;
    // `request` may be nullptr for a message without a request body. Not kept after the call.
    virtual void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) = 0;
    // True while nothing waits to be sent.
    virtual bool IsSendCacheEmpty() const = 0;
    // The sink's per-frame work on the main thread (the connection's receive and send).
    virtual void Update() {}
};

// It is also the panel manager's road for the panel report: it installs itself there when created
// after the panel manager (the start-up order).
class NetManager : public engine::MonoBehaviour, public UIServerSender {
public:
    static inline NetManager* Instance = nullptr;

    NetManager();
    ~NetManager() override;

    // The connection stage: makes the connection, registers the tag table on it, installs it as
    // the sink and starts it. A connection made before is finalised first. A connection lost for
    // good (the last reconnect failed or the resume was refused) restarts the client
    // (ClientRoot::ReloadLevel).
    void Connect(std::string host, int32_t port);
    // The client log every connection made from now on writes to (installed by the application
    // root); none: the log.
    void SetClientLogSink(netconn::ClientLogSink sink) { m_clientLog = std::move(sink); }
    // Removes the network-error handler, closes without reconnecting and finalises the client
    // (its object goes at the next frame, so a handler or the error event may call this).
    void DisConnect();
    // The connection this manager made, or nullptr.
    NetConnection* connection() const { return m_connection.get(); }
    // True while the connection this manager made is up (its handshake done).
    bool IsConnected() const;
    // Counts the connections made, so that listeners see a new one even at the same address.
    uint64_t connectionSerial() const { return m_connectionSerial; }

    // Registers every row of the generated dispatch table (protocol/dispatch.txt) on the
    // connection. A row's message goes, when it arrives, to the handler set bound for its manager
    // at that moment; with none bound it is dropped quietly. One that arrives as the other part
    // than its row takes (a push where a reply is expected, or the reverse) is dropped with a
    // warning naming tag and message.
    void InitMsgHandler(NetConnection& connection);

    // The managers' side: each binds its handler set, all its messages at once, while it lives
    // (managers are created after this one and unbind when destroyed). Binding a set of an id
    // that is bound replaces that one; Unbind removes a set only while it is the one bound.
    void Bind(netdispatch::ManagerHandlers& handlers);
    void Unbind(const netdispatch::ManagerHandlers& handlers);
    bool IsBound(int managerId) const { return BoundHandlers(managerId) != nullptr; }
    netdispatch::ManagerHandlers* BoundHandlers(int managerId) const;

    // nullptr removes it. The sink must outlive its installation.
    void SetSink(NetSendSink* sink) { m_sink = sink; }
    NetSendSink* sink() const { return m_sink; }

    // Hands the request to the sink without waiting; without one, nothing happens.
    // The request goes under its own message's tag.
    template <TaggedRequest R>
    void Send(const R& request) {
        SendToServer(&request, R::Tag);
    }
    // A message sent as the frame header alone (its request has no fields, or it has none):
    // `Send<SprotoType::BuyClimbCount>()`.
    template <class Message>
    void Send() {
        SendToServer(nullptr, Message::Tag);
    }
    // Under a tag chosen by the caller: only where one record type goes under several tags (the
    // battle modes' messages, BattleRequests::ForMode), and for the panel report's interface.
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override;
    bool IsSendCacheEmpty() const { return !m_sink || m_sink->IsSendCacheEmpty(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Dispatch(const netdispatch::DispatchRow& row, const netconn::Incoming& message);

    NetSendSink* m_sink = nullptr;
    std::unique_ptr<NetConnection> m_connection;
    std::vector<std::unique_ptr<NetConnection>> m_retired;
    // The bound handler set of each manager id (netdispatch::kManagerCount), or nullptr.
    std::vector<netdispatch::ManagerHandlers*> m_bound;
    uint64_t m_connectionSerial = 0;
    netconn::ClientLogSink m_clientLog;
};
