/*
 * Routes traffic both ways between the game and the server: requests leave through the installed
 * sink, and received messages pass the dispatch table to the handler set bound for the row's
 * manager. Connect wires a new connection and installs it as the sink. DisConnect closes it but
 * only parks the object, which the next Update frees. Bound handler sets do not belong to a
 * connection, so they carry over to the next one.
 */
#include "net/NetManager.h"

#include "base/Format.h"
#include "base/Log.h"
#include "core/ClientRoot.h"
#include "core/ui/UIManager.h"
#include "net/NetConnection.h"
#include "net/dispatch/DispatchTable.h"

NetManager::NetManager() : m_bound(netdispatch::kManagerCount, nullptr) {}
NetManager::~NetManager() {
    if (m_sink == m_connection.get()) m_sink = nullptr;
    if (m_connection) m_connection->OnNetworkError.Clear();
}

void NetManager::Connect(std::string host, int32_t port) {
    DisConnect();
    m_connection = std::make_unique<NetConnection>();
    m_connection->SetClientLogSink(m_clientLog);
    ++m_connectionSerial;
    // Handlers, error event and sink are in place before Start, so nothing the connection raises
    // from then on finds them missing.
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
    // A sink set from outside stays installed. The connection's own pointer has to go, as it would
    // dangle once the retired object is freed.
    if (m_sink == m_connection.get()) m_sink = nullptr;
    // Finalised at the next frame: this may run inside the connection's own call (a handler, or
    // the network-error event whose restart disconnects).
    m_retired.push_back(std::move(m_connection));
}

void NetManager::InitMsgHandler(NetConnection& connection) {
    // Each handler keeps a reference to its row and to this manager, so both must outlive the
    // connection.
    for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
        connection.RegisterHandler(row.tag, [this, &row](const netconn::Incoming& message) { Dispatch(row, message); });
}

void NetManager::Dispatch(const netdispatch::DispatchRow& row, const netconn::Incoming& message) {
    // A connection reading another schema set's table has other records under these tags.
    if (message.message->name != row.message) return;
    if (message.isResponse != (row.part == netdispatch::Part::Response)) {
        base::LogWarning(base::Format("NetManager: ({0}, {1}) came as a {2}, but its handler takes the {3}; dropped",
                                      row.tag, row.message, message.isResponse ? "response" : "push",
                                      row.part == netdispatch::Part::Response ? "response" : "push"));
        return;
    }
    if (netdispatch::ManagerHandlers* handlers = BoundHandlers(row.managerId))
        row.call(*handlers, message.record.get());
}

void NetManager::Bind(netdispatch::ManagerHandlers& handlers) {
    const auto id = static_cast<size_t>(handlers.managerId());
    if (id < m_bound.size()) m_bound[id] = &handlers;
}

void NetManager::Unbind(const netdispatch::ManagerHandlers& handlers) {
    const auto id = static_cast<size_t>(handlers.managerId());
    // When a new set was bound before the old one is destroyed, the old set's late Unbind must not
    // remove the new one.
    if (id < m_bound.size() && m_bound[id] == &handlers) m_bound[id] = nullptr;
}

netdispatch::ManagerHandlers* NetManager::BoundHandlers(int managerId) const {
    if (managerId < 0 || static_cast<size_t>(managerId) >= m_bound.size()) return nullptr;
    return m_bound[static_cast<size_t>(managerId)];
}

void NetManager::Awake() { Instance = this; }

void NetManager::OnDestroy() {
    DisConnect();
    if (Instance == this) Instance = nullptr;
    if (UIManager::Instance && UIManager::Instance->serverSender() == this)
        UIManager::Instance->SetServerSender(nullptr);
}

void NetManager::SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) {
    if (m_sink) m_sink->SendToServer(request, tag);
}

void NetManager::Update() {
    // Freed before the sink runs, when this Update has not yet entered a connection. One retired
    // during the call below lives until the next frame.
    m_retired.clear();
    if (m_sink) m_sink->Update();
}
