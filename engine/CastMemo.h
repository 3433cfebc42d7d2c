#pragma once
// Casts of engine objects by the answer kept for their exact type. Whether an object is a T
// depends on its exact type alone, but finding out costs a walk of the class tree that compares
// type names (a look-up among a screen's components, run by the thousand a frame, paid several
// hundred instructions per component that was not the one sought). The answer is kept per pair
// of exact type and sought type, by the addresses of their type information: a second copy of
// one type's information only takes a place of its own and gets the same answer, and two types
// never share one. The table is per thread and holds only facts of the program's types.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

struct CastAnswer {
    const std::type_info* exact = nullptr;
    const std::type_info* sought = nullptr;
    bool is = false;
};
inline constexpr size_t kCastAnswers = 1024;
extern constinit thread_local std::array<CastAnswer, kCastAnswers> t_castAnswers;

inline size_t CastAnswerIndex(const std::type_info* exact, const std::type_info* sought) {
    uint64_t h =
        (reinterpret_cast<uintptr_t>(exact) >> 3) + reinterpret_cast<uintptr_t>(sought) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & (kCastAnswers - 1);
}

// The object as a T, or nullptr: what dynamic_cast<T*> gives, for a T with the object's static
// type B as an unambiguous, non-virtual base (every component class).
template <class T, class B>
T* CastTo(B* object) {
    static_assert(std::is_base_of_v<B, T> && std::is_polymorphic_v<B>);
    if constexpr (std::is_same_v<T, B>) return object;
    if (!object) return nullptr;
    const std::type_info* exact = &typeid(*object);
    const std::type_info* sought = &typeid(T);
    // The same information is the same type: a look-up that finds what it seeks pays no more.
    if (exact == sought) return static_cast<T*>(object);
    CastAnswer& answer = t_castAnswers[CastAnswerIndex(exact, sought)];
    if (answer.exact != exact || answer.sought != sought) {
        bool is;
        if constexpr (std::is_final_v<T>)
            is = *exact == *sought;
        else
            is = dynamic_cast<T*>(object) != nullptr;
        answer = {exact, sought, is};
    }
    return answer.is ? static_cast<T*>(object) : nullptr;
}

}  // namespace engine::detail
