#pragma once
// What a finger can tap in the world behind the screens (the campaign map's levels, the museum's
// statues, a battle's towers): every active, enabled collider that a camera shows, at the screen
// point of its centre, where that camera's ray through the point meets it first. A collider is
// given by the lowest camera (in drawing order) that shows it on its culling mask: the world's
// cameras draw under the screens' one. Off-screen and behind-the-camera colliders are left out.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

class Camera;
class GameObject;

struct WorldTap {
    GameObject* object = nullptr;
    const Camera* camera = nullptr;
    Vector2 screen;
    // Along the camera's ray, from its near plane, to the collider (a handler may reach only so far).
    float distance = 0;
    // From the object's root ("Map/Level1/1011/Icon(Clone)/Collider"), and the shortest end of it,
    // in whole names, that no other tappable object's path ends with ("1011/Icon(Clone)/Collider").
    std::string path;
    std::string name;
};

// In the order the colliders were switched on.
std::vector<WorldTap> TappableObjects();
// The first that `name` gives: its path, or an end of it in whole names, else the first whose path
// holds `name` as one of its names ("1011"); nullptr for none.
const WorldTap* FindTap(const std::vector<WorldTap>& taps, std::string_view name);

}  // namespace engine
