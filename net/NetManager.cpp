#include "net/NetManager.h"

#include "core/ui/UIManager.h"
#include "net/NetConnection.h"

NetManager::NetManager() = default;
NetManager::~NetManager() {
    if (m_sink == m_connection.get()) m_sink = nullptr;
}

void NetManager::Connect(std::string host, int32_t port) {
    DisConnect();
    m_connection = std::make_unique<NetConnection>();
    ++m_connectionSerial;
    InitMsgHandler(*m_connection);
    m_connection->OnNetworkError.Add([] {
        if (ReloadLevelHook) ReloadLevelHook();
    });
    m_sink = m_connection.get();
    m_connection->Start(std::move(host), port);
}

void NetManager::DisConnect() {
    if (!m_connection) return;
    m_connection->OnNetworkError.Clear();
    m_connection->Close();
    if (m_sink == m_connection.get()) m_sink = nullptr;
    m_connection.reset();
}

void NetManager::InitMsgHandler(NetConnection& connection) {
    for (const MsgHandlerRow& row : MsgHandlerTable())
        connection.RegisterHandler(row.tag, [this, &row](const netconn::Incoming& message) {
            if (m_route) m_route(row, message);
        });
}

void NetManager::Awake() {
    Instance = this;
    if (UIManager::Instance) UIManager::Instance->SetServerSender(this);
}

void NetManager::OnDestroy() {
    DisConnect();
    if (Instance == this) Instance = nullptr;
    if (UIManager::Instance && UIManager::Instance->serverSender() == this) UIManager::Instance->SetServerSender(nullptr);
}

void NetManager::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    if (m_sink) m_sink->SendToServer(request, tag);
}

void NetManager::Update() {
    if (m_sink) m_sink->Update();
}
