#pragma once
// Small steps the HUD widgets share: showing an object that may be absent, and a picture by
// sprite name (the UI manager's sprite, else the name itself).
#include <string>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace battlehud {

void Show(engine::GameObject* go, bool shown);
void ShowSprite(engine::Image* image, const std::string& name);
// A list whose items were just made or hidden lines them up again in the next layout pass.
void Relayout(engine::GameObject* list);

}  // namespace battlehud
