#include "engine/Input.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

bool Input::GetKeyDown(KeyCode key) {
    Engine* e = Engine::Current();
    if (!e) return false;
    return std::find(e->m_keysDown.begin(), e->m_keysDown.end(), key) != e->m_keysDown.end();
}

void Input::PressKey(KeyCode key) { Engine::Get().m_keysPressed.push_back(key); }

}  // namespace engine
