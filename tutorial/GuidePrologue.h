#pragma once
// The prologue, played from a scene of its own ("prologue": PrologueCanvas/Canvas holds this
// component with its animation and the skip button "Button_skip"). The component's object sleeps
// from its creation until Play; the animation's end event ("OnPlayEnd", heard by the
// AnimationEventReceiver on the same object) runs the play's end action once. The guide manager
// loads the scene and plays it (GuideManager::LoadPrologue) and skips it (SkipPrologue).
#include <functional>

#include "engine/Component.h"
#include "engine/LifeToken.h"

class AnimationEventReceiver;

class GuidePrologue : public engine::MonoBehaviour {
public:
    GuidePrologue() = default;
    GuidePrologue(const GuidePrologue&) = default;

    // The one instance (the last one created while it lives).
    static inline GuidePrologue* Ins = nullptr;

    engine::Ref<AnimationEventReceiver> m_receiver;
    // Run once at the animation's end, then forgotten.
    std::function<void()> on_play_end;

    // Wakes the object, which starts its animation; `action` runs at its end.
    void Play(std::function<void()> action);
    void Stop();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPlayEnd();
};
