#pragma once
// The one road of every request to the game server. The connection sits behind a sink; until one
// is installed there is no network client, and a request is neither sent nor reported.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    NetManager();
    ~NetManager() override;

    // The connection stage: makes the connection, registers the tag table on it, installs it as
    // the sink and starts it. A connection made before is finalised first. A connection lost for
    // good (the last reconnect failed or the resume was refused) restarts the client
    // (ClientRoot::ReloadLevel).
    void Connect(std::string host, int32_t port);
    // Removes the network-error handler, closes without reconnecting and finalises the client
    // (its object goes at the next frame, so a handler or the error event may call this).
    void DisConnect();
    // The connection this manager made, or nullptr.
    NetConnection* connection() const { return m_connection.get(); }
    // True while the connection this manager made is up (its handshake done).
    bool IsConnected() const;
    // Counts the connections made, so that listeners see a new one even at the same address.
    uint64_t connectionSerial() const { return m_connectionSerial; }

    // Registers every row of MsgHandlerTable() on the connection. A row's message goes to the
    // operation its manager bound under the row's names when it arrives; without one it is dropped.
    void InitMsgHandler(NetConnection& connection);

    // The managers' side of the table: each binds its operations while it lives (they are created
    // after this manager and unbind when destroyed). Binding a name again replaces it.
    void SetOperation(std::string_view manager, std::string_view operation, MsgOperation op);
    void RemoveOperations(std::string_view manager);
    bool HasOperation(std::string_view manager, std::string_view operation) const;

    template <class T>
    struct OperationOf {
        std::string_view name;
        void (T::*method)(const netconn::Incoming& message);
    };
    // Binds the methods of one manager instance; `self` must unbind (RemoveOperations) before it goes.
    template <class T>
    void BindOperations(std::string_view manager, T* self, std::span<const OperationOf<T>> operations) {
        for (const auto& op : operations)
            SetOperation(manager, op.name, [self, method = op.method](const netconn::Incoming& m) { (self->*method)(m); });
    }
    template <class T>
    void BindOperations(std::string_view manager, T* self, std::initializer_list<OperationOf<T>> operations) {
        BindOperations(manager, self, std::span<const OperationOf<T>>(operations.begin(), operations.size()));
    }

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
    std::vector<std::unique_ptr<NetConnection>> m_retired;
    // "<manager>.<operation>" -> the bound operation.
    std::map<std::string, MsgOperation, std::less<>> m_operations;
    uint64_t m_connectionSerial = 0;
};
