#pragma once
// Methods called by name on an object's components (animation events, messages sent by name,
// the platform's messages to named objects): the stand-in for the engine's call by reflection.
// A component type registers the names it answers, without an argument or with one text;
// SendMessage calls every matching method of every enabled component of the object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Component;
class GameObject;

class Messages {
public:
    // Registering the same type, name and form again replaces the method.
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        RegisterRaw(
            std::move(name), false, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [](Component* c, const void* m, const std::string*) {
                (dynamic_cast<T*>(c)->*(*static_cast<void (T::*const*)()>(m)))();
            },
            &method, sizeof(method));
    }
    // An entry point taking one text (what the platform's messages call).
    template <class T>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        using Method = void (T::*)(const std::string&);
        RegisterRaw(
            std::move(name), true, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [](Component* c, const void* m, const std::string* text) {
                (dynamic_cast<T*>(c)->*(*static_cast<const Method*>(m)))(*text);
            },
            &method, sizeof(method));
    }
    // The number of methods called; 0 (and nothing else) for a name no component answers. A
    // handler that throws is logged as an error and the others still run.
    static int32_t SendMessage(GameObject* target, std::string_view name);
    // The same for the methods taking one text, each given the text.
    static int32_t SendMessage(GameObject* target, std::string_view name, const std::string& text);

    // A message of the platform (an outside SDK's answer) to the object of that name: safe from
    // any thread; it is delivered (Deliver) on the main thread at the next frame.
    static void Post(std::string objectName, std::string method, std::string text);
    // Delivers at once: the text methods of that name on the live object of that name (active in
    // the hierarchy, not being destroyed; of several, the one made first, so that the instance
    // the rest of the client reads keeps receiving). No such object, or no component answering
    // the name, is one warning line. The number of methods called.
    static int32_t Deliver(std::string_view objectName, std::string_view method, const std::string& text);
    // The object a delivery to that name reaches now; nullptr when none.
    static GameObject* Receiver(std::string_view objectName);

private:
    using Test = bool (*)(Component*);
    using Call = void (*)(Component*, const void*, const std::string*);
    static void RegisterRaw(std::string name, bool takesText, Test test, Call call, const void* method, size_t size);
    static int32_t Send(GameObject* target, std::string_view name, const std::string* text);
};

}  // namespace engine
