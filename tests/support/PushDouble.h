#pragma once
// A scripted push SDK (services/push/): the handlers the client added, the topics it subscribed
// to, a dependency check answered as the test says (on a thread of its own, as the SDK may), and
// token and message notices sent from any thread the test chooses.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "services/push/PushSdk.h"
#include "services/sdk/SdkScript.h"

namespace testsupport {

class PushDouble final : public push::PushSdk {
public:
    push::DependencyStatus dependencies = push::DependencyStatus::Available;
    SdkScript script;

    // A token the device holds already, which every handler added gets at once, as the SDK hands
    // it to a new registration; set before the client starts (empty: none).
    std::string currentToken;

    push::HandlerId AddTokenReceived(push::TokenHandler handler) override {
        push::HandlerId id = 0;
        std::string current;
        {
            std::lock_guard lock(m_lock);
            m_tokens[id = ++m_next] = handler;
            current = currentToken;
        }
        if (!current.empty()) handler(current);
        return id;
    }
    void RemoveTokenReceived(push::HandlerId id) override {
        std::lock_guard lock(m_lock);
        m_tokens.erase(id);
    }
    push::HandlerId AddMessageReceived(push::MessageHandler handler) override {
        std::lock_guard lock(m_lock);
        m_messages[++m_next] = std::move(handler);
        return m_next;
    }
    void RemoveMessageReceived(push::HandlerId id) override {
        std::lock_guard lock(m_lock);
        m_messages.erase(id);
    }
    void Subscribe(const std::string& topic) override {
        std::lock_guard lock(m_lock);
        m_topics.push_back(topic);
    }
    void CheckAndFixDependenciesAsync(std::function<void(push::DependencyStatus)> done) override {
        const push::DependencyStatus status = dependencies;
        script.OnOtherThread([done, status] { done(status); });
    }

    // A notice as the SDK sends it, on the calling thread, to every handler added and not removed.
    void SendToken(const std::string& token) {
        for (auto& handler : Copy(m_tokens)) handler(token);
    }
    void SendMessage(const push::Message& message) {
        for (auto& handler : Copy(m_messages)) handler(message);
    }
    std::vector<std::string> Topics() const {
        std::lock_guard lock(m_lock);
        return m_topics;
    }
    size_t Handlers() const {
        std::lock_guard lock(m_lock);
        return m_tokens.size() + m_messages.size();
    }

private:
    template <class H>
    std::vector<H> Copy(const std::map<push::HandlerId, H>& handlers) const {
        std::lock_guard lock(m_lock);
        std::vector<H> out;
        for (const auto& [id, handler] : handlers) out.push_back(handler);
        return out;
    }
    mutable std::mutex m_lock;
    push::HandlerId m_next = 0;
    std::map<push::HandlerId, push::TokenHandler> m_tokens;
    std::map<push::HandlerId, push::MessageHandler> m_messages;
    std::vector<std::string> m_topics;
};

}  // namespace testsupport
