#pragma once
// Methods called by name on an object's components (animation events, messages sent by name):
// the stand-in for the engine's call by reflection. A component type registers the names it
// answers; SendMessage calls every matching method of every enabled component of the object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

class Messages {
public:
    // Registering the same type and name again replaces the method.
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        RegisterRaw(
            std::move(name), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [](Component* c, const void* m) { (dynamic_cast<T*>(c)->*(*static_cast<void (T::*const*)()>(m)))(); },
            &method, sizeof(method));
    }
    // The number of methods called; 0 (and nothing else) for a name no component answers.
    static int32_t SendMessage(GameObject* target, std::string_view name);

private:
    using Test = bool (*)(Component*);
    using Call = void (*)(Component*, const void*);
    static void RegisterRaw(std::string name, Test test, Call call, const void* method, size_t size);
};

}  // namespace engine
