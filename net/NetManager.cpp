#include "net/NetManager.h"

void NetManager::Awake() { Instance = this; }

void NetManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NetManager::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    if (m_sink) m_sink->SendToServer(request, tag);
}

void NetManager::Update() {
    if (m_sink) m_sink->Update();
}
