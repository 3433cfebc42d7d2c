#pragma once
// What the museum map needs of the museum screen that hosts it: its black mask (faded out once
// the scene is shown), a tap on a statue or plinth, a tap elsewhere (the museum movie), and the
// experience fly-in of a statue just set up, from a point of the UI camera's world.
#include <cstdint>

#include "engine/Vector3.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class MuseumMapScreen {
public:
    virtual ~MuseumMapScreen() = default;
    virtual engine::Image* maskImage() = 0;
    virtual void OnClickStatue(engine::GameObject* statue, int32_t statueType) = 0;
    virtual void PlayMovie() = 0;
    virtual void FlyExp(int32_t count, engine::Vector3 start) = 0;
};
