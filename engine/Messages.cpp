/*
 * Calls component methods by name through a process-wide table of registered entries. Sending
 * copies the target's component list, then tries the table's entries on each component in
 * registration order. A posted message travels through the main-thread queue to Deliver, which
 * looks the object up by name only then and sends the text. The table has no lock, so registering
 * and sending belong on the same thread.
 */
#include "engine/Messages.h"

#include <cstring>
#include <exception>
#include <vector>

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"
#include "engine/MainThreadQueue.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// Method pointer types differ per component type, so the pointer is kept as raw bytes, and the
// call function registered with it casts them back. The alignment lets that function read the
// bytes in place.
struct Entry {
    std::string name;
    bool takesText;
    bool (*test)(Component*);
    void (*call)(Component*, const void*, const std::string*);
    alignas(std::max_align_t) unsigned char method[32];
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// The earliest made live object of that name below `t` (and `t` itself).
void EarliestNamed(Transform* t, std::string_view name, GameObject*& best) {
    GameObject* go = t->gameObject();
    // Stopping here skips the whole subtree: children of an inactive or dying object are not
    // searched either.
    if (!go->activeInHierarchy() || go->IsPendingDestroy()) return;
    // A lower instance id counts as made earlier: of two matches with ids 12 and 7, the one with 7
    // wins, wherever it sits in the tree.
    if (go->name() == name && (!best || go->GetInstanceID() < best->GetInstanceID())) best = go;
    for (int32_t i = 0; i < t->childCount(); ++i) EarliestNamed(t->GetChild(i), name, best);
}

}  // namespace

void Messages::RegisterRaw(std::string name, bool takesText, Test test, Call call, const void* method, size_t size) {
    // The bytes are copied into a fixed buffer of 32, which a larger pointer would overrun.
    if (size > sizeof(Entry::method)) {
        base::LogError("Messages: a method pointer too large to register: " + name);
        return;
    }
    Entry e{std::move(name), takesText, test, call, {}};
    std::memcpy(e.method, method, size);
    for (Entry& old : Entries())
        if (old.name == e.name && old.test == test && old.takesText == takesText) {
            old = std::move(e);
            return;
        }
    Entries().push_back(std::move(e));
}

int32_t Messages::Send(GameObject* target, std::string_view name, const std::string* text) {
    if (!target) return 0;
    // A handler may add or destroy components, so the loop walks a copy of references. Each one is
    // read again before every entry, and components added meanwhile are not called.
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < target->componentCount(); ++i) components.emplace_back(target->GetComponentAt(i));
    int32_t called = 0;
    for (const Ref<Component>& ref : components) {
        for (const Entry& e : Entries()) {
            Component* c = ref.Get();
            if (!c || !c->enabled() || e.takesText != (text != nullptr) || e.name != name || !e.test(c)) continue;
            try {
                e.call(c, e.method, text);
            } catch (const std::exception& ex) {
                base::LogError("A message handler '" + e.name + "' failed: " + ex.what());
            } catch (...) {
                base::LogError("A message handler '" + e.name + "' failed");
            }
            // A handler that threw is counted too, so Deliver does not report its entry point as
            // missing.
            ++called;
        }
    }
    return called;
}

int32_t Messages::SendMessage(GameObject* target, std::string_view name) { return Send(target, name, nullptr); }

int32_t Messages::SendMessage(GameObject* target, std::string_view name, const std::string& text) {
    return Send(target, name, &text);
}

void Messages::Post(std::string objectName, std::string method, std::string text) {
    MainThreadQueue::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        Deliver(objectName, method, text);
    });
}

GameObject* Messages::Receiver(std::string_view objectName) {
    Engine* engine = Engine::Current();
    if (!engine || objectName.empty()) return nullptr;
    GameObject* best = nullptr;
    // The best match is carried from root to root, so the earliest object wins across all trees.
    for (GameObject* root : engine->RootObjects()) EarliestNamed(root->transform(), objectName, best);
    return best;
}

int32_t Messages::Deliver(std::string_view objectName, std::string_view method, const std::string& text) {
    GameObject* target = Receiver(objectName);
    if (!target) {
        base::LogWarning("Messages: no object named '" + std::string(objectName) + "' to receive '" +
                         std::string(method) + "'");
        return 0;
    }
    const int32_t called = SendMessage(target, method, text);
    if (called == 0)
        base::LogWarning("Messages: '" + std::string(objectName) + "' has no entry point '" + std::string(method) +
                         "'");
    return called;
}

}  // namespace engine
