#pragma once
// The scene-switch curtain: plays in, runs a callback when it has closed, plays out, and runs
// another when it has opened again. The animations' end events call OnFinishIn and OnFinishOut.
#include <functional>

#include "engine/Component.h"

namespace engine {
class Animator;
}

class SwitchSceneController : public engine::MonoBehaviour {
public:
    using Callback = std::function<void()>;

    void PlayIn(Callback on_finish);
    void PlayOut(Callback on_finish);
    void OnFinishIn();
    void OnFinishOut();

    engine::Animator* m_animator = nullptr;
    Callback on_finish_in;
    Callback on_finish_out;

protected:
    void Awake() override;
};
