#pragma once
// A component's reference to an object or component of its own object's tree, named once by its
// path and bound by the engine: a panel writes
//
//     engine::Slot<engine::Text> m_text_content{this, "Content"};
//     engine::Slot<engine::Button> ButtonOK{this, "Buttons/ButtonOK"};
//     engine::Slot<engine::GameObject> Type1{this, "Type1"};
//
// and its template builder only makes children of those names; a slot made without a path,
// `engine::Slot<engine::Text> m_text_name{this};`, is one the component's code or builder points
// (never bound by path, remapped into a copy all the same). The engine binds every slot of a
// component just before its Awake, by the path from the component's object (inactive children
// included; "" is the object itself). A path that finds nothing of the slot's kind is an error
// line naming the object, the component and the path, and the component reads as not bound
// (`Component::SlotsBound`), never as a silent null; an optional slot may stay empty. A copy of
// the component (Object::Instantiate) remaps each slot bound in the original into the copy
// through the clone map, so no component redirects its references by hand; a slot not bound yet
// binds in the copy's own tree when the copy wakes.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/CloneMap.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

enum class SlotKind { Required, Optional, Assigned };

class SlotBase {
public:
    virtual ~SlotBase() = default;
    const std::string& path() const { return m_path; }
    bool optional() const { return m_kind != SlotKind::Required; }
    bool assigned() const { return m_kind == SlotKind::Assigned; }

protected:
    SlotBase(Component* owner, std::string_view path, SlotKind kind) : m_path(path), m_kind(kind) {
        owner->RegisterSlot(this);
    }
    // A copy belongs to the owner's copy, which knows its slots from the owner it was copied from.
    SlotBase(const SlotBase&) = default;
    SlotBase& operator=(const SlotBase&) = default;

private:
    friend class Component;
    virtual bool IsBound() const = 0;
    // Binds from the owner's object; false when the path holds nothing of the slot's kind.
    virtual bool Bind(GameObject& owner) = 0;
    virtual void Remap(const CloneMap& map) = 0;
    // The slot's kind for the error line, e.g. "engine::Text".
    virtual std::string KindName() const = 0;

    std::string m_path;
    SlotKind m_kind;
};

// The object at a path from a component's object, "" for the object itself; inactive children
// are found too.
GameObject* FindByPath(GameObject& from, std::string_view path);
// A readable name of a type.
std::string ReadableTypeName(const std::type_info& type);

// T may be incomplete where the slot is declared; it must be complete where the component is made.
template <class T>
class Slot final : public SlotBase {
public:
    Slot(Component* owner, std::string_view path, SlotKind kind = SlotKind::Required) : SlotBase(owner, path, kind) {}
    // Pointed by code: never bound by path.
    explicit Slot(Component* owner) : SlotBase(owner, "", SlotKind::Assigned) {}
    Slot(const Slot&) = default;
    Slot& operator=(const Slot&) = default;
    // Code of the component may point a slot elsewhere (a list item's own cell, say).
    Slot& operator=(T* target) {
        m_target = target;
        return *this;
    }

    T* get() const { return m_target; }
    operator T*() const { return m_target; }
    T* operator->() const { return m_target; }
    explicit operator bool() const { return m_target != nullptr; }

private:
    bool IsBound() const override { return m_target != nullptr; }
    bool Bind(GameObject& owner) override {
        static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                      "a slot refers to a game object or a component");
        GameObject* go = FindByPath(owner, path());
        if (!go) return false;
        if constexpr (std::is_same_v<T, GameObject>)
            m_target = go;
        else
            m_target = go->template GetComponent<T>();
        return m_target != nullptr;
    }
    void Remap(const CloneMap& map) override {
        if (m_target) m_target = map.Map(m_target);
    }
    std::string KindName() const override { return ReadableTypeName(typeid(T)); }

    T* m_target = nullptr;
};

}  // namespace engine
