// The prologue component, and the guide manager's routine that loads and plays the prologue's
// scene and its skip.
#include "tutorial/GuidePrologue.h"

#include "core/ui/ListWidgets.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/Waits.h"
#include "engine/ui/Selectable.h"
#include "tutorial/GuideManager.h"

namespace {

constexpr const char* kPrologueScene = "prologue";

// The scene's objects come with the assets: a scene without them must not hold the guide.
void GiveUp(GuideManager& guide, const std::string& why, bool loaded) {
    // `loaded` tells whether the additive scene is there to unload. The waiting flag is cleared in
    // both cases, so the guide goes on without the prologue.
    engine::Debug::LogError("LoadPrologue: " + why);
    guide.waiting = false;
    if (loaded) engine::SceneManager::UnloadSceneAsync(kPrologueScene);
}

}  // namespace

void GuidePrologue::Awake() {
    Ins = this;
    gameObject()->SetActive(false);
    AnimationEventReceiver* receiver = GetComponent<AnimationEventReceiver>();
    // The end must be heard even when the scene left the receiver out.
    if (!receiver) receiver = gameObject()->AddComponent<AnimationEventReceiver>();
    m_receiver = engine::Ref<AnimationEventReceiver>(receiver);
    // The callback holds a reference that can be asked for life rather than a bare `this`, so an
    // end event that comes after the component is gone does nothing.
    engine::Ref<GuidePrologue> self(this);
    receiver->on_play_end = [self] {
        if (GuidePrologue* prologue = self.Get()) prologue->OnPlayEnd();
    };
}

void GuidePrologue::OnDestroy() {
    // A later instance may have taken Ins over in its own Awake; clearing it then would lose the
    // living one.
    if (Ins == this) Ins = nullptr;
}

// Moving the action into a local also lets it call Play again: the new action is stored in the
// emptied member and is not overwritten here.
void GuidePrologue::OnPlayEnd() {
    // Forgotten before it runs: a second end event finds nothing.
    std::function<void()> action = std::exchange(on_play_end, nullptr);
    if (action) action();
}

void GuidePrologue::Play(std::function<void()> action) {
    // Stored before the object wakes, so the end event of the animation that waking starts finds
    // its action.
    on_play_end = std::move(action);
    gameObject()->SetActive(true);
}

// Leaves on_play_end unrun, so whoever stops the play must do the end's work, as SkipPrologue
// does.
void GuidePrologue::Stop() { gameObject()->SetActive(false); }

engine::Routine GuideManager::LoadPrologue() {
    engine::Ref<GuideManager> self(this);
    // Polled every 0.1 seconds. A null operation falls straight through the loop and is treated
    // like a failed load.
    std::shared_ptr<engine::AsyncOperation> loading =
        engine::SceneManager::LoadSceneAsync(kPrologueScene, engine::LoadSceneMode::Additive);
    while (loading && !loading->isDone()) co_await engine::WaitForSeconds(0.1f);
    if (!loading || loading->failed()) {
        GiveUp(*this, "no scene \"prologue\"", false);
        co_return;
    }
    engine::GameObject* root = engine::GameObject::Find("PrologueCanvas");
    engine::Transform* canvas = root ? root->transform()->Find("Canvas") : nullptr;
    GuidePrologue* found = canvas ? canvas->gameObject()->GetComponent<GuidePrologue>() : nullptr;
    if (!found) {
        GiveUp(*this, "the scene \"prologue\" has no prologue at PrologueCanvas/Canvas", true);
        co_return;
    }
    prologue = engine::Ref<GuidePrologue>(found);
    // The button is optional: without it the prologue still plays to its end, and only the skip is
    // left out.
    if (engine::Transform* skip = found->transform()->Find("Button_skip")) {
        engine::Button* button = skip->gameObject()->GetComponent<engine::Button>();
        if (!button) button = skip->gameObject()->AddComponent<engine::Button>();
        skip_button = engine::Ref<engine::Button>(button);
        button->onClick.AddListener(
            [self] {
                if (GuideManager* guide = self.Get()) guide->SkipPrologue();
            },
            Life());
    } else {
        engine::Debug::LogWarning("LoadPrologue: the prologue has no Button_skip; it cannot be skipped");
    }
    // Unloading stands outside the check on the guide, so the scene goes away even when the
    // manager died during the play.
    found->Play([self] {
        if (GuideManager* guide = self.Get()) guide->waiting = false;
        engine::SceneManager::UnloadSceneAsync(kPrologueScene);
    });
}

// Reaches the same state as the natural end: waiting cleared and the scene unloaded. The component
// may already be gone, and the rest still runs.
void GuideManager::SkipPrologue() {
    if (GuidePrologue* played = prologue.Get()) played->Stop();
    waiting = false;
    engine::SceneManager::UnloadSceneAsync(kPrologueScene);
}
