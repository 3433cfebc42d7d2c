#pragma once
// The one road of every request to the game server. The connection sits behind a sink; until one
// is installed there is no network client, and a request is neither sent nor reported.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/ui/UIHooks.h"
#include "engine/Component.h"
#include "net/MsgHandlerTable.h"

namespace sproto {
class SprotoTypeBase;
}
class NetConnection;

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

    // Called when the connection is lost for good (the last reconnect failed or the resume was
    // refused): the application root's level reload. The root installs it; tests count it.
    static inline std::function<void()> ReloadLevelHook;

    NetManager();
    ~NetManager() override;

    // The connection stage: makes the connection, registers the tag table on it, installs it as
    // the sink and starts it. A connection made before is finalised first.
    void Connect(std::string host, int32_t port);
    // Removes the network-error handler, closes without reconnecting and finalises the client.
    void DisConnect();
    // The connection this manager made, or nullptr.
    NetConnection* connection() const { return m_connection.get(); }
    // Counts the connections made, so that listeners see a new one even at the same address.
    uint64_t connectionSerial() const { return m_connectionSerial; }

    // Registers every row of MsgHandlerTable() on the connection; each goes to the route.
    void InitMsgHandler(NetConnection& connection);
    // Where the rows' messages go (the root's managers); without one they are dropped.
    void SetMsgHandlerRoute(MsgHandlerRoute route) { m_route = std::move(route); }

    // nullptr removes it. The sink must outlive its installation.
    void SetSink(NetSendSink* sink) { m_sink = sink; }
    NetSendSink* sink() const { return m_sink; }

    // Hands the request to the sink without waiting; without one, nothing happens.
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override;
    bool IsSendCacheEmpty() const { return !m_sink || m_sink->IsSendCacheEmpty(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    NetSendSink* m_sink = nullptr;
    std::unique_ptr<NetConnection> m_connection;
    MsgHandlerRoute m_route;
    uint64_t m_connectionSerial = 0;
};
