#pragma once
// Reading nested records that may be absent. Lists and maps already read as empty when absent
// (their getters return empty containers); a nested record reads as nullptr. Readers that only
// look use OrEmpty; managers that keep a nested record as their live object use Ensure, which
// puts an empty record in place so that their changes land in the player record.
#include <cstdint>
#include <memory>
#include <optional>

namespace player {

// The record, or a shared empty one (all fields absent) when it is absent.
template <class R>
const R& OrEmpty(const std::shared_ptr<R>& record) {
    static const R kEmpty;
    return record ? *record : kEmpty;
}

// The nested record `get()` of `owner`, created empty through `set` when absent.
template <class Owner, class R>
std::shared_ptr<R> Ensure(Owner& owner, const std::shared_ptr<R>& (Owner::*get)() const,
                          void (Owner::*set)(std::shared_ptr<R>)) {
    if (!(owner.*get)()) {
        (owner.*set)(std::make_shared<R>());
    }
    return (owner.*get)();
}

// Record ids are 64-bit, table keys 32-bit: an id outside the 32-bit range names no row.
inline std::optional<int32_t> TableKey(int64_t id) {
    if (id != static_cast<int32_t>(id)) return std::nullopt;
    return static_cast<int32_t>(id);
}

}  // namespace player
