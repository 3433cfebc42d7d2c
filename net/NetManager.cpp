#include "net/NetManager.h"

#include "core/ui/UIManager.h"

void NetManager::Awake() {
    Instance = this;
    if (UIManager::Instance) UIManager::Instance->SetServerSender(this);
}

void NetManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (UIManager::Instance && UIManager::Instance->serverSender() == this) UIManager::Instance->SetServerSender(nullptr);
}

void NetManager::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    if (m_sink) m_sink->SendToServer(request, tag);
}

void NetManager::Update() {
    if (m_sink) m_sink->Update();
}
