#pragma once
// Small steps the tower, tech and rune screens share: showing and hiding a part that may be
// absent, a text, the red floating tip, and an entry of a list indexed by id − 1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "player/Accessors.h"

namespace screenparts {

inline void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
inline void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
inline void SetText(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
// `text` is shown as it is: callers localise their keys.
using accessors::TipsRedText;
// "<what> <id> has no entry in the screen's list: skipped".
void LogMissing(std::string_view what, int64_t id);

// The entry of id k at element k − 1; nullptr, logged with `what`, when the list has none there.
template <class T>
T* ById(const std::vector<T*>& list, int64_t id, std::string_view what) {
    if (id < 1 || static_cast<uint64_t>(id) > list.size() || !list[static_cast<size_t>(id - 1)]) {
        LogMissing(what, id);
        return nullptr;
    }
    return list[static_cast<size_t>(id - 1)];
}

}  // namespace screenparts
