/*
 * Drives the curtain in two halves: each Play call stores a callback and fires an animator
 * trigger, and the animation's end event returns by name through Messages to run that callback.
 */
#include "core/ui/SwitchSceneController.h"

#include <utility>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Messages.h"

void SwitchSceneController::Awake() {
    engine::Messages::Register<SwitchSceneController>("OnFinishIn", &SwitchSceneController::OnFinishIn);
    engine::Messages::Register<SwitchSceneController>("OnFinishOut", &SwitchSceneController::OnFinishOut);
    m_animator = gameObject()->GetComponent<engine::Animator>();
}

void SwitchSceneController::PlayIn(Callback on_finish) {
    // Must come before the trigger: on a curtain built inactive, this first activation runs Awake,
    // which fills m_animator.
    gameObject()->SetActive(true);
    on_finish_in = std::move(on_finish);
    if (m_animator) m_animator->SetTrigger("In");
}

void SwitchSceneController::PlayOut(Callback on_finish) {
    on_finish_out = std::move(on_finish);
    if (m_animator) m_animator->SetTrigger("Out");
}

void SwitchSceneController::OnFinishIn() {
    // Cleared before the call, so a callback that plays in again keeps its own.
    Callback callback = std::exchange(on_finish_in, nullptr);
    if (callback) callback();
}

void SwitchSceneController::OnFinishOut() {
    // Hidden before the callback runs, so a callback that calls PlayIn leaves the curtain shown.
    gameObject()->SetActive(false);
    Callback callback = std::exchange(on_finish_out, nullptr);
    if (callback) callback();
}
