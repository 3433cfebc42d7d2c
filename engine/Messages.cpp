#include "engine/Messages.h"

#include <cstring>
#include <exception>
#include <vector>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/LifeToken.h"

namespace engine {

namespace {

struct Entry {
    std::string name;
    bool (*test)(Component*);
    void (*call)(Component*, const void*);
    alignas(std::max_align_t) unsigned char method[32];
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void Messages::RegisterRaw(std::string name, Test test, Call call, const void* method, size_t size) {
    if (size > sizeof(Entry::method)) {
        base::LogError("Messages: a method pointer too large to register: " + name);
        return;
    }
    Entry e{std::move(name), test, call, {}};
    std::memcpy(e.method, method, size);
    for (Entry& old : Entries())
        if (old.name == e.name && old.test == test) {
            old = std::move(e);
            return;
        }
    Entries().push_back(std::move(e));
}

int32_t Messages::SendMessage(GameObject* target, std::string_view name) {
    if (!target) return 0;
    std::vector<Ref<Component>> components;
    for (size_t i = 0; i < target->componentCount(); ++i) components.emplace_back(target->GetComponentAt(i));
    int32_t called = 0;
    for (const Ref<Component>& ref : components) {
        for (const Entry& e : Entries()) {
            Component* c = ref.Get();
            if (!c || !c->enabled() || e.name != name || !e.test(c)) continue;
            try {
                e.call(c, e.method);
            } catch (const std::exception& ex) {
                base::LogError("A message handler '" + e.name + "' failed: " + ex.what());
            }
            ++called;
        }
    }
    return called;
}

}  // namespace engine
