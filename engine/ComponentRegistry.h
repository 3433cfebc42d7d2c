#pragma once
// Component types by name, for code that adds or finds a component from a text (the engine's
// AddComponent by type name). Register each type once at start-up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    using Adder = Component* (*)(GameObject&);
    using Test = bool (*)(const Component*);

    template <class T>
    static void Register(std::string name) {
        Register(
            std::move(name), [](GameObject& go) -> Component* { return go.AddComponent<T>(); },
            [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    static void Register(std::string name, Adder adder, Test test);
    static bool Has(std::string_view name);
    // nullptr for an unknown name.
    static Component* Add(GameObject& go, std::string_view name);
    // Whether the component is of the named type (or derives from it).
    static bool Is(const Component* component, std::string_view name);
    static std::vector<std::string> Names();
};

}  // namespace engine
