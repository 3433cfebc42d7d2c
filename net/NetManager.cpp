#include "net/NetManager.h"

#include "core/ClientRoot.h"
#include "core/ui/UIManager.h"
#include "net/NetConnection.h"

NetManager::NetManager() = default;
NetManager::~NetManager() {
    if (m_sink == m_connection.get()) m_sink = nullptr;
    if (m_connection) m_connection->OnNetworkError.Clear();
}

void NetManager::Connect(std::string host, int32_t port) {
    DisConnect();
    m_connection = std::make_unique<NetConnection>();
    ++m_connectionSerial;
    InitMsgHandler(*m_connection);
    m_connection->OnNetworkError.Add([] { ClientRoot::ReloadLevel(); });
    m_sink = m_connection.get();
    m_connection->Start(std::move(host), port);
}

bool NetManager::IsConnected() const { return m_connection && m_connection->status() == NetConnection::Status::Live; }

void NetManager::DisConnect() {
    if (!m_connection) return;
    m_connection->OnNetworkError.Clear();
    m_connection->Close();
    if (m_sink == m_connection.get()) m_sink = nullptr;
    // Finalised at the next frame: this may run inside the connection's own call (a handler, or
    // the network-error event whose restart disconnects).
    m_retired.push_back(std::move(m_connection));
}

namespace {
std::string OperationKey(std::string_view manager, std::string_view operation) {
    std::string key(manager);
    key += '.';
    key += operation;
    return key;
}
}  // namespace

void NetManager::InitMsgHandler(NetConnection& connection) {
    for (const MsgHandlerRow& row : MsgHandlerTable())
        connection.RegisterHandler(row.tag, [this, key = OperationKey(row.manager, row.operation)](const netconn::Incoming& message) {
            auto it = m_operations.find(key);
            if (it == m_operations.end() || !it->second) return;
            // A copy: the operation may unbind its own manager.
            const MsgOperation op = it->second;
            op(message);
        });
}

void NetManager::SetOperation(std::string_view manager, std::string_view operation, MsgOperation op) {
    m_operations[OperationKey(manager, operation)] = std::move(op);
}

void NetManager::RemoveOperations(std::string_view manager) {
    const std::string prefix = std::string(manager) + '.';
    for (auto it = m_operations.lower_bound(prefix); it != m_operations.end() && it->first.starts_with(prefix);)
        it = m_operations.erase(it);
}

bool NetManager::HasOperation(std::string_view manager, std::string_view operation) const {
    return m_operations.contains(OperationKey(manager, operation));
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
    m_retired.clear();
    if (m_sink) m_sink->Update();
}
