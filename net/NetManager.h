#pragma once
// The one road of every request to the game server. The connection sits behind a sink; until one
// is installed there is no network client, and a request is neither sent nor reported.
#include <cstdint>

#include "core/ui/UIHooks.h"
#include "engine/Component.h"

namespace sproto {
class SprotoTypeBase;
}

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
    // Closes the connection on purpose (a client restart).
    virtual void DisConnect() {}
};

// It is also the panel manager's road for the panel report: it installs itself there when created
// after the panel manager (the start-up order).
class NetManager : public engine::MonoBehaviour, public UIServerSender {
public:
    static inline NetManager* Instance = nullptr;

    // nullptr removes it. The sink must outlive its installation.
    void SetSink(NetSendSink* sink) { m_sink = sink; }
    NetSendSink* sink() const { return m_sink; }

    // Hands the request to the sink without waiting; without one, nothing happens.
    void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override;
    bool IsSendCacheEmpty() const { return !m_sink || m_sink->IsSendCacheEmpty(); }
    void DisConnect() {
        if (m_sink) m_sink->DisConnect();
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    NetSendSink* m_sink = nullptr;
};
