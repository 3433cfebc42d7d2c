/*
 * Applies the notch insets by setting the left and right offsets of four rects. The panels' rect
 * is handed in, while the other three are looked up by path at every call, so objects created
 * later are picked up by the next Apply.
 */
#include "screens/common/FringeInsets.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {

// The object at a path whose first segment is an active root; the rest may be hidden.
engine::GameObject* FindAt(std::string_view path) {
    // Without a slash, substr(0, npos) is the whole path and the root itself is the answer.
    const size_t slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    engine::Transform* found = root->transform()->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
}

engine::RectTransform* RectAt(std::string_view path) {
    engine::GameObject* go = FindAt(path);
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// The right offset is negated because it counts outwards: 90 gives 90 and -90, while the
// backdrop's -300 gives -300 and 300, past both edges.
void SetInsets(engine::RectTransform* rect, float left, float right) {
    if (!rect) return;
    rect->SetOffsetMin({left, 0});
    rect->SetOffsetMax({-right, 0});
}

}  // namespace

void fringe::Apply(engine::RectTransform* panels, bool on) {
    const float inset = on ? kInset : 0;
    SetInsets(panels, inset, inset);
    SetInsets(RectAt(kGuidePath), inset, inset);
    SetInsets(RectAt(kVideoPath), inset, inset);
    SetInsets(RectAt(kBackdropPath), -kGuideBackdropReach, -kGuideBackdropReach);
}
