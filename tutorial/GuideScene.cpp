// The opening scene's routines. Every object and component is looked for where it is used: a
// missing template, clip or battle leaves that part out and the routine goes on, so a runner
// that waits for a routine is never left waiting.
#include "tutorial/GuideScene.h"

#include <cmath>
#include <string_view>

#include "battle/session/BattleSystem.h"
#include "battle/sim/battle/Battle.h"
#include "core/ResManager.h"
#include "core/XUtility.h"
#include "engine/Animator.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Waits.h"
#include "engine/ui/Image.h"
#include "tutorial/GuideBattleView.h"
#include "tutorial/GuideManager.h"

namespace {

constexpr float kFade = 0.2f;
constexpr const char* kBlackGround = "UIRoot/Guide/BlackGround";
constexpr const char* kDoor = "BattleRoot/Map/door";

// Asked anew at each use and not kept, because the battle may end between two waits of a routine;
// null means no battle.
IBattleFx* Fx() {
    Battle* battle = BattleSystem::Instance ? BattleSystem::Instance->m_battle : nullptr;
    return battle ? battle->Fx.get() : nullptr;
}

engine::Animation* Anim(engine::GameObject* go) {
    return go ? go->GetComponentInChildren<engine::Animation>(true) : nullptr;
}

// Accepts a null object, so the steps can pass on whatever Make or a lookup gave them. `queued`
// follows once `clip` has ended; an empty one queues nothing.
void Play(engine::GameObject* go, std::string_view clip, std::string_view queued = {}) {
    engine::Animation* animation = Anim(go);
    if (!animation) return;
    animation->CrossFade(clip, kFade);
    if (!queued.empty()) animation->PlayQueued(queued);
}

// `local` is relative to `parent`. A null result is a normal outcome that the callers carry on
// with.
engine::GameObject* Make(std::string_view name, engine::GameObject* parent, engine::Vector3 local, bool shadow) {
    engine::GameObject* prefab = ResManager::Instance ? ResManager::Instance->LoadPrefab(name) : nullptr;
    if (!prefab || !parent) {
        engine::Debug::LogWarning("guide scene: no \"" + std::string(name) + "\" or no place for it");
        return nullptr;
    }
    engine::GameObject* made = engine::Object::Instantiate(prefab, parent->transform());
    made->transform()->SetLocalPosition(local);
    if (shadow) XUtility::SetLayerRecursively(made, "ShadowCast");
    return made;
}

// A zero vector comes back as zero instead of being divided by its length; (3, 0, 4) becomes (0.6,
// 0, 0.8).
engine::Vector3 Normalised(engine::Vector3 v) {
    const float length = v.magnitude();
    return length > 0 ? v * (1 / length) : engine::Vector3();
}

void Shake(float length, float range) {
    if (IBattleFx* fx = Fx()) fx->Shake(length, range, 0.05f, 1);
}

// The camera's look-at point and distance moved over time, linked to the camera's object.
void TweenLookAt(engine::Vector3 to, float seconds, engine::Ease ease) {
    GuideBattleView* view = GuideManager::BattleView();
    if (!view) return;
    // Both callbacks fetch the view on each call instead of capturing it, since it may go away
    // while the tween runs.
    engine::Tweens::To(
        [] { return GuideManager::BattleView() ? GuideManager::BattleView()->LookAt() : engine::Vector3(); },
        [](engine::Vector3 v) {
            if (GuideManager::BattleView()) GuideManager::BattleView()->SetLookAt(v);
        },
        to, seconds)
        .SetEase(ease)
        .SetTarget(view->CameraObject());
}

}  // namespace

// Turns the child named "Rotate" and not the character itself; a character without that child is
// left as it is.
void GuideScene::FaceToPos(engine::GameObject* character, engine::Vector3 pos, bool immediately) {
    engine::GameObject* rotate =
        character ? XUtility::FindGameObjectInChildrenRecursively(character, "Rotate") : nullptr;
    if (!rotate) return;
    const engine::Vector3 d = pos - character->transform()->position();
    // Only x and z count, so a height difference does not tilt the figure. 57.29578 turns radians
    // into degrees: a target straight along +x has angle 0 and gives a yaw of 90, one straight
    // along +z has angle 90 and gives a yaw of 0.
    const float a = std::atan2(d.z, d.x);
    const engine::Vector3 euler(270, 90 - a * 57.29578f, 0);
    if (immediately)
        rotate->transform()->SetEulerAngles(euler);
    else
        engine::Tweens::Rotate(rotate->transform(), euler, 0.6f);
}

// Switches the model's children and leaves the hero's own object active; a name that is not found
// is skipped.
void GuideScene::SetHeroVisible(engine::GameObject* heroView, bool visible) {
    if (!heroView) return;
    for (const char* name : {"Character", "Prometheusmod"})
        if (engine::GameObject* child = XUtility::FindGameObjectInChildrenRecursively(heroView, name))
            child->SetActive(visible);
}

// Runs for 10 seconds: 4 from black to alpha 0.65, 2 down to clear, then 4 more with the image
// fully transparent before it is switched off. The runner's hold covers the whole time.
engine::Routine GuideScene::FadeIn() {
    if (m_runner.logFadeIn) engine::Debug::Log("FadeIn");
    if (m_runner.hold) m_runner.hold(true);
    engine::GameObject* go = m_runner.find ? m_runner.find(kBlackGround) : nullptr;
    // The image may be destroyed during the waits, so it is asked for again after each one; the
    // bare `go` is used only before the first.
    engine::Ref<engine::Image> image(go ? go->GetComponent<engine::Image>() : nullptr);
    auto tweenAlpha = [&image](float alpha, float seconds) {
        engine::Image* target = image.Get();
        if (!target) return;
        // The tween outlives this call, so its callbacks carry their own reference by value and
        // not the captured `image`.
        engine::Ref<engine::Image> kept(target);
        engine::Tweens::To([kept] { return kept.Get() ? kept.Get()->color : engine::Color::black(); },
                           [kept](engine::Color c) {
                               if (engine::Image* i = kept.Get()) i->color = c;
                           },
                           engine::Color(0, 0, 0, alpha), seconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(target->gameObject());
    };
    if (go) go->SetActive(true);
    // Set before the tween is made, because the tween reads its start from the image's current
    // colour.
    if (engine::Image* i = image.Get()) i->color = engine::Color::black();
    tweenAlpha(0.65f, 4);
    co_await engine::WaitForSeconds(4);
    tweenAlpha(0, 2);
    co_await engine::WaitForSeconds(6);
    if (engine::Image* i = image.Get()) i->gameObject()->SetActive(false);
    if (m_runner.hold) m_runner.hold(false);
}

// Sets the stage and must run before the other steps: they hang their figures below the "guide"
// holder made here, and without it Make gives them nothing.
engine::Routine GuideScene::Step(Done done) {
    // Covers the screen before the hero is hidden and the camera jumps; FadeIn takes over from
    // this same black.
    if (engine::GameObject* black = m_runner.find ? m_runner.find(kBlackGround) : nullptr) {
        black->SetActive(true);
        if (auto* image = black->GetComponent<engine::Image>()) image->color = engine::Color::black();
    }
    GuideBattleView* view = GuideManager::BattleView();
    engine::GameObject* root = view ? view->BattleRoot() : nullptr;
    if (root) {
        engine::GameObject* holder = engine::GameObject::Create("guide");
        holder->transform()->SetParent(root->transform(), false);
        m_objects.guideGo = engine::Ref<engine::GameObject>(holder);
    }
    if (view) SetHeroVisible(view->HeroViewObject(), false);
    m_objects.sculptureGo =
        engine::Ref<engine::GameObject>(Make("sculpture", m_objects.guideGo.Get(), engine::Vector3(4, 0, 8), false));
    if (view) view->SetPathVisible(false);
    Play(m_runner.find ? m_runner.find(kDoor) : nullptr, "doorclose");
    if (view) {
        // Player control and smoothing go off before the camera is put at its start point.
        // Smoothing returns after the wait below; control is not given back in these routines.
        view->SetCanControlCamera(false);
        view->SetSmoothing(false);
        view->SetLookAt(engine::Vector3(-10, 0, 26));
        view->SetDistance(16);
        // Distance goes from 16 to 13 while the look-at point travels, both over 15 seconds, so
        // they are still running when this step reports done after 9. If the view is gone, the
        // getter answers with the end value.
        engine::Tweens::To([] { return GuideManager::BattleView() ? GuideManager::BattleView()->Distance() : 13.0f; },
                           [](float d) {
                               if (GuideManager::BattleView()) GuideManager::BattleView()->SetDistance(d);
                           },
                           13.0f, 15)
            .SetTarget(view->CameraObject());
        TweenLookAt(engine::Vector3(5, 0, 10), 15, engine::Ease::Linear);
    }
    // The fade runs on by itself, on the same runner.
    if (m_runner.start) m_runner.start(FadeIn());
    // One second shorter than the fade, so `done` runs while the fade still has the runner's hold.
    co_await engine::WaitForSeconds(9);
    if (GuideBattleView* v = GuideManager::BattleView()) v->SetSmoothing(true);
    if (done) done();
}

// Places the assistant and the goblin on the same spot, each with an opening clip and a clip to
// rest in, and keeps both for Step2.
engine::Routine GuideScene::Step1(Done done) {
    engine::GameObject* holder = m_objects.guideGo.Get();
    engine::GameObject* assist = Make("assistantnpc", holder, engine::Vector3(6, 0, 9), true);
    Play(assist, "startup", "kneel2");
    m_objects.assistGo = engine::Ref<engine::GameObject>(assist);
    engine::GameObject* goblin = Make("goblinnpc1", holder, engine::Vector3(6, 0, 9), true);
    Play(goblin, "startup", "stand");
    m_objects.monsterGo = engine::Ref<engine::GameObject>(goblin);
    co_await engine::NextFrame();
    if (done) done();
}

// Counted from the start: first shake at 2 seconds, sound at 4, strong shake at 6.5, the hero's
// appearance at 7 and the end at 10.
engine::Routine GuideScene::Step2(Done done) {
    Play(m_objects.assistGo.Get(), "kneel3");
    Play(m_objects.sculptureGo.Get(), "skill1", "death");
    co_await engine::WaitForSeconds(2);
    Shake(10, 0.02f);
    co_await engine::WaitForSeconds(2);
    if (IBattleFx* fx = Fx()) fx->PlaySound("destroy", false);
    co_await engine::WaitForSeconds(2.5f);
    Shake(1.5f, 0.17f);
    co_await engine::WaitForSeconds(0.5f);
    engine::GameObject* holder = m_objects.guideGo.Get();
    engine::GameObject* hero = Make("prometheus", holder, engine::Vector3(4, 0.15f, 8), true);
    Play(hero, "skill2", "stand");
    m_objects.heroGo = engine::Ref<engine::GameObject>(hero);
    // Must come before the old assistant is destroyed below, since it is that one's position the
    // hero turns to.
    if (hero && m_objects.assistGo.Get()) FaceToPos(hero, m_objects.assistGo.Get()->transform()->position(), true);
    Play(m_objects.monsterGo.Get(), "death");
    // A fresh assistant takes the old one's place to begin its clips anew. The old one is
    // destroyed even if the new one could not be made, and assistGo is then empty.
    engine::GameObject* assist = Make("assistantnpc", holder, engine::Vector3(6, 0, 9), true);
    Play(assist, "startup", "kneel1");
    if (assist && hero) FaceToPos(assist, hero->transform()->position(), true);
    if (engine::GameObject* old = m_objects.assistGo.Get()) engine::Object::Destroy(old);
    m_objects.assistGo = engine::Ref<engine::GameObject>(assist);
    co_await engine::WaitForSeconds(3);
    if (engine::GameObject* goblin = m_objects.monsterGo.Get()) {
        // Takes the goblin off the "ShadowCast" layer that Make gave it before it sinks to y -0.3.
        // The sinking takes 4 seconds and goes on after `done`.
        XUtility::SetLayerRecursively(goblin, "Default");
        const engine::Vector3 at = goblin->transform()->position();
        engine::Tweens::Move(goblin->transform(), engine::Vector3(at.x, -0.3f, at.z), 4);
    }
    if (done) done();
}

engine::Routine GuideScene::Step3(Done done) {
    co_await engine::WaitForSeconds(2);
    TweenLookAt(engine::Vector3(4, 0, 13), 5, engine::Ease::Unset);
    // The door waits for the hero's arrival. Without a hero this returns at once and the rest of
    // the step still plays.
    co_await HeroMove();
    Shake(3, 0.2f);
    TweenLookAt(engine::Vector3(4, 0, 12), 5, engine::Ease::Unset);
    Play(m_runner.find ? m_runner.find(kDoor) : nullptr, "dooropen", "door");
    co_await engine::WaitForSeconds(1);
    FaceToPos(m_objects.heroGo.Get(), engine::Vector3(4, 0, 0), false);
    if (GuideBattleView* view = GuideManager::BattleView()) view->SetPathVisible(true);
    co_await engine::WaitForSeconds(1.5f);
    // Undoes the hiding done in Step. The battle's own hero is shown before the scene's one is
    // destroyed, so there is no moment without a hero.
    if (GuideBattleView* view = GuideManager::BattleView()) SetHeroVisible(view->HeroViewObject(), true);
    if (engine::GameObject* hero = m_objects.heroGo.Get()) engine::Object::Destroy(hero);
    if (done) done();
}

engine::Routine GuideScene::HeroMove() {
    const engine::Vector3 target(4, 0, 13);
    // A copy of the reference, asked again each frame, so the walk ends quietly if the hero is
    // destroyed on the way.
    engine::Ref<engine::GameObject> hero = m_objects.heroGo;
    engine::GameObject* go = hero.Get();
    if (!go) co_return;
    Play(go, "run");
    engine::Transform* t = go->transform();
    const engine::Vector3 local = t->localPosition();
    // The hero was made at height 0.15; dropping it to 0 keeps the direction level. From (4, 0, 8)
    // it is (0, 0, 1), with 5 units to go.
    t->SetLocalPosition(engine::Vector3(local.x, 0, local.z));
    const engine::Vector3 direction = Normalised(target - t->localPosition());
    FaceToPos(go, target, true);
    for (;;) {
        go = hero.Get();
        if (!go) co_return;
        t = go->transform();
        const float step = m_objects.moveSpd * engine::Time::deltaTime();
        // Ends as soon as one more step would reach or pass the target. The hero is not moved onto
        // it and may stand up to a step short.
        if (engine::Vector3::Distance(t->localPosition(), target) <= step) {
            Play(go, "stand");
            co_return;
        }
        t->SetPosition(t->position() + direction * step);
        co_await engine::NextFrame();
    }
}

// `points` is taken by value because the routine needs it across its waits, when the caller's list
// may be gone. Each point's y is the ground's z.
engine::Routine GuideScene::AssistMove(std::vector<engine::Vector2> points, Done done) {
    engine::Ref<engine::GameObject> assist = m_objects.assistGo;
    if (points.empty() || !assist.Get()) {
        // Nothing to walk (a path without a point would walk to a point that is not there): the
        // routine ends at once, as if it had arrived.
        engine::Debug::LogWarning(points.empty() ? "guide scene: the assistant's path has no point"
                                                 : "guide scene: no assistant to walk");
        if (done) done();
        co_return;
    }
    Play(assist.Get(), "run");
    size_t index = 0;
    for (;;) {
        engine::GameObject* go = assist.Get();
        if (!go) co_return;
        engine::Transform* t = go->transform();
        const engine::Vector3 target(points[index].x, 0, points[index].y);
        // Worked out anew each frame, as the target changes with the index. Standing exactly on a
        // point gives a zero direction, and the distance test below then counts the point as
        // reached.
        const engine::Vector3 direction = Normalised(target - t->localPosition());
        const float step = m_objects.moveSpd * engine::Time::deltaTime();
        FaceToPos(go, target, true);
        // With a step of 0.1, a point 0.05 away is reached. Only the last point is snapped to; at
        // the others the walker stays put for this frame and heads for the next point from where
        // it is.
        if (step >= engine::Vector3::Distance(t->localPosition(), target)) {
            if (index + 1 >= points.size()) {
                t->SetLocalPosition(target);
                Play(go, "stand1");
                GuideBattleView* view = GuideManager::BattleView();
                if (engine::GameObject* heroView = view ? view->HeroViewObject() : nullptr)
                    FaceToPos(go, heroView->transform()->position(), false);
                // Called in the frame of arrival; the turn towards the hero, which takes 0.6
                // seconds, goes on after it.
                if (done) done();
                co_return;
            }
            ++index;
        } else {
            t->SetLocalPosition(t->localPosition() + direction * step);
        }
        co_await engine::NextFrame();
    }
}
