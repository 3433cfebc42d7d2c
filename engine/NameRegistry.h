#pragma once
// Lookup by name: the stand-in for run-time reflection. A registry maps a type or command name to
// whatever makes or invokes it; names keep their registration order for listings.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"

namespace engine {

template <class Value>
class NameRegistry {
public:
    // Registers or replaces the entry of a name.
    void Register(std::string name, Value value) { m_entries.insert_or_assign(std::move(name), std::move(value)); }
    bool Unregister(std::string_view name) { return m_entries.erase(std::string(name)) > 0; }
    bool Has(std::string_view name) const { return m_entries.find(std::string(name)) != m_entries.end(); }
    // nullptr for an unknown name.
    const Value* Find(std::string_view name) const {
        auto it = m_entries.find(std::string(name));
        return it == m_entries.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(m_entries.size());
        for (const auto& [name, value] : m_entries) names.push_back(name);
        return names;
    }
    size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    base::OrderedMap<std::string, Value> m_entries;
};

// Name to maker of a Base: Create gives nullptr for an unknown name.
template <class Base, class... Args>
class MakerRegistry {
public:
    using Maker = std::function<std::unique_ptr<Base>(Args...)>;

    void Register(std::string name, Maker maker) { m_registry.Register(std::move(name), std::move(maker)); }
    // Registers T under a name with a maker that forwards the arguments to its constructor.
    template <class T>
    void Register(std::string name) {
        Register(std::move(name), [](Args... args) -> std::unique_ptr<Base> {
            return std::make_unique<T>(std::forward<Args>(args)...);
        });
    }
    std::unique_ptr<Base> Create(std::string_view name, Args... args) const {
        const Maker* maker = m_registry.Find(name);
        if (!maker) return nullptr;
        return (*maker)(std::forward<Args>(args)...);
    }
    bool Has(std::string_view name) const { return m_registry.Has(name); }
    std::vector<std::string> Names() const { return m_registry.Names(); }

private:
    NameRegistry<Maker> m_registry;
};

}  // namespace engine
