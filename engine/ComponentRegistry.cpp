/*
 * Keeps one table for the whole process, guarded by a mutex, from a type name to two functions:
 * one adds such a component, the other tests for it. Add and Is copy the entry out under the lock
 * and call it after the lock is released, so an adder may use the registry itself without
 * deadlock.
 */
#include "engine/ComponentRegistry.h"

#include <mutex>

#include "engine/NameRegistry.h"

namespace engine {
namespace {

struct Entry {
    ComponentRegistry::Adder adder;
    ComponentRegistry::Test test;
};

struct Types {
    std::mutex mutex;
    NameRegistry<Entry> entries;
};

Types& types() {
    static Types t;
    return t;
}

// The result is nullptr or the address of the caller's copy, so it lives as long as that copy.
const Entry* Lookup(std::string_view name, Entry& copy) {
    Types& t = types();
    std::lock_guard lock(t.mutex);
    const Entry* e = t.entries.Find(name);
    if (!e) return nullptr;
    copy = *e;
    return &copy;
}

}  // namespace

void ComponentRegistry::Register(std::string name, Adder adder, Test test) {
    Types& t = types();
    std::lock_guard lock(t.mutex);
    t.entries.Register(std::move(name), Entry{adder, test});
}

bool ComponentRegistry::Has(std::string_view name) {
    Types& t = types();
    std::lock_guard lock(t.mutex);
    return t.entries.Has(name);
}

Component* ComponentRegistry::Add(GameObject& go, std::string_view name) {
    Entry copy{};
    const Entry* e = Lookup(name, copy);
    return e ? e->adder(go) : nullptr;
}

bool ComponentRegistry::Is(const Component* component, std::string_view name) {
    Entry copy{};
    const Entry* e = Lookup(name, copy);
    return e && component && e->test(component);
}

std::vector<std::string> ComponentRegistry::Names() {
    Types& t = types();
    std::lock_guard lock(t.mutex);
    return t.entries.Names();
}

}  // namespace engine
