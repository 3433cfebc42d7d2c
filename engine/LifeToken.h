#pragma once
// Engine objects hand out the life tokens of base/LifeToken.h; Ref is a pointer that checks one.
#include <cstddef>
#include <memory>

#include "base/LifeToken.h"

namespace engine {

using base::LifeFlag;
using base::LifeToken;

// A pointer to an engine object that reads as nullptr once the object is freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit on purpose
    Ref(T* ptr, LifeToken life) : m_ptr(ptr), m_life(std::move(life)) {}
    // From an engine object (anything with Life()): reads as nullptr once it is freed.
    template <class U>
        requires requires(U* u) { u->Life(); }
    Ref(U* ptr) : m_ptr(ptr), m_life(ptr ? ptr->Life() : LifeToken{}) {}  // NOLINT: implicit on purpose

    T* Get() const { return m_life.Alive() ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The address it was made from, even after the object is gone (for identity checks only).
    T* Raw() const { return m_ptr; }

private:
    T* m_ptr = nullptr;
    LifeToken m_life;
};

}  // namespace engine
