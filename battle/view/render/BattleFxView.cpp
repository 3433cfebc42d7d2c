/*
 * Carries out the battle's requests for effects, sounds, tips, flying icons, music and camera
 * shake in the scene. Most visuals come from named engine pools, and a missing pool, template,
 * screen or camera usually means that nothing is shown. Effects and loop sounds that the battle
 * steers later are wrapped in handles kept by the view in m_objects and m_sounds, and callers
 * receive plain pointers they do not own. A handle lets go of its engine object when that object
 * returns to its pool, so later calls on it do nothing. Scene, cameras and battle screen are
 * looked up at the time of each call, because they can change between battles.
 */
#include "battle/view/render/BattleFxView.h"

#include <cmath>
#include <numbers>
#include <string>

#include "base/Log.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/BattleScene.h"
#include "battle/view/BattleStepper.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleScreenParts.h"
#include "battle/view/hud/TalkBubbles.h"
#include "battle/view/render/UnitViewComponent.h"
#include "battle/view/render/XShake.h"
#include "config/Config.h"
#include "core/AudioManager.h"
#include "core/ResManager.h"
#include "core/ui/EffectWidgets.h"
#include "core/ui/ItemIcon.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/ParticleSystem.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tutorial/GuideManager.h"

namespace {

engine::Vector3 ToScene(const FixVector3& v) {
    const FxVector3 p = BattleFxMath::ToVector3(v);
    return engine::Vector3{p.x, p.y, p.z};
}

// The place is set after the spawn and in world space, so it holds whatever the parent's own
// position is.
engine::Transform* SpawnAt(std::string_view poolName, std::string_view name, engine::Vector3 position,
                           engine::Transform* parent = nullptr) {
    engine::SpawnPool* pool = engine::PoolManager::Get(poolName);
    // A name the pool has no template for spawns nothing: the spawn's own look-up tells.
    if (!pool) return nullptr;
    engine::Transform* t = pool->Spawn(name, parent);
    if (t) t->SetPosition(position);
    return t;
}

// A layer belongs to one game object and is not inherited, so the children have to be walked.
// Setting only the root would leave the child drawings on their old layer, where the UI camera may
// not draw them.
void SetLayerDeep(engine::Transform* t, int32_t layer) {
    t->gameObject()->SetLayer(layer);
    for (int32_t i = 0; i < t->childCount(); ++i) SetLayerDeep(t->GetChild(i), layer);
}

engine::Camera* GameCamera() {
    const auto& scene = BattleScene::Latest();
    return scene ? scene->GameCamera : nullptr;
}

engine::Camera* UICamera() { return UIManager::Instance ? UIManager::Instance->UICamera() : nullptr; }

BattleController* Screen() {
    return UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
}

// The engine's turn that looks along d (yaw about y, then pitch), none for a zero direction.
bool LookRotation(engine::Vector3 d, engine::Quaternion& out) {
    // For d = (1, 0, 1) flat is about 1.41, pitch is 0 and yaw is atan2(1, 1) = 45 degrees. For d
    // = (0, 1, 0) flat is 0, which gives pitch -90 and yaw 0, a look straight up; hence the minus
    // sign before the pitch.
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat == 0 && d.y == 0) return false;
    constexpr float deg = 180.0f / std::numbers::pi_v<float>;
    out = engine::Quaternion::Euler(-std::atan2(d.y, flat) * deg, std::atan2(d.x, d.z) * deg, 0);
    return true;
}

}  // namespace

// ---- effect objects and loop sounds ---------------------------------------------------------

class BattleFxView::SceneEffect final : public EffectObject {
public:
    // The handle refers to the transform without owning it. Each method fetches it again and copes
    // with null, so a caller may go on using a handle whose object is gone.
    explicit SceneEffect(engine::Transform* t) : m_t(t) {}
    engine::Transform* Get() const { return m_t.Get(); }
    // Drops only the reference; the object itself is left to the caller, DespawnEffectObject.
    void Release() { m_t = nullptr; }

    void SetActive(bool active) override {
        if (engine::Transform* t = m_t.Get()) t->gameObject()->SetActive(active);
    }
    void SetPosition(const FixVector3& position) override {
        if (engine::Transform* t = m_t.Get()) t->SetPosition(ToScene(position));
    }
    // Turns the object towards a point, at once or over the given seconds, and reports its
    // rotation. Without an object the result is a default BodyRotation.
    BodyRotation FaceTo(const FixVector3& point, float seconds) override {
        engine::Transform* t = m_t.Get();
        if (!t) return BodyRotation{};
        engine::Quaternion look;
        // When the point is the object's own position there is no direction to look in, so the
        // present rotation is kept and a running turn goes on.
        if (LookRotation(ToScene(point) - t->position(), look)) {
            // An earlier turn still under way would pull against the new one. The tween below is
            // tagged with t as its target so that this call, and the one at despawn, can find it.
            engine::Tweens::Kill(t);
            if (seconds <= 0)
                t->SetRotation(look);
            else
                engine::Tweens::Rotate(t, look.eulerAngles(), seconds).SetTarget(t);
        }
        // This is the rotation at this moment, not the look a timed turn is still heading for.
        const engine::Quaternion r = t->rotation();
        return BodyRotation{r.x, r.y, r.z, r.w};
    }
    void SetPose(const FxVector3& p, const BodyRotation& r) override {
        engine::Transform* t = m_t.Get();
        if (!t) return;
        t->SetPosition(engine::Vector3{p.x, p.y, p.z});
        t->SetRotation(engine::Quaternion(r.x, r.y, r.z, r.w));
    }
    void StretchLength(float scale) override {
        engine::Transform* t = m_t.Get();
        if (!t) return;
        // Some effects keep their drawing in a child called "bullet"; for the others the renderer
        // is looked for on the root. Without a particle renderer the call does nothing.
        engine::Transform* bullet = t->Find("bullet");
        engine::GameObject* drawing = bullet ? bullet->gameObject() : t->gameObject();
        if (auto* renderer = drawing->GetComponent<engine::ParticleSystemRenderer>()) renderer->lengthScale = scale;
    }
    // Gives the clip's length so the caller can wait for it, or -1 when there is no object, no
    // Animation or no "death" clip. The negative value keeps that case apart from a clip of length
    // 0.
    float PlayDeath() override {
        engine::Transform* t = m_t.Get();
        auto* anim = t ? t->gameObject()->GetComponent<engine::Animation>() : nullptr;
        engine::AnimationState* death = anim ? anim->GetState("death") : nullptr;
        if (!death) return -1.0f;
        anim->Play("death");
        return death->length;
    }

private:
    engine::Ref<engine::Transform> m_t;
};

class BattleFxView::SceneSound final : public FxSound {
public:
    explicit SceneSound(engine::AudioSource* source) : m_source(source) {}
    bool IsPlaying() const override {
        const engine::AudioSource* s = m_source.Get();
        // A source that is disabled, or whose object is inactive, counts as not playing.
        return s && s->isActiveAndEnabled() && s->isPlaying();
    }
    // Can be called twice: the first call clears m_source and the second returns early. Were the
    // reference kept, a later Stop could silence another sound that had been given the same pooled
    // source.
    void Stop() override {
        engine::AudioSource* s = m_source.Get();
        if (!s) return;
        s->Stop();
        // This must be the pool PlayPooledSound spawns from.
        if (engine::SpawnPool* pool = engine::PoolManager::Get("Audio")) pool->Despawn(s->transform());
        m_source = nullptr;
    }

private:
    engine::Ref<engine::AudioSource> m_source;
};

// Both are defaulted here, where SceneEffect and SceneSound are complete types, which a unique_ptr
// to either needs in order to delete it.
BattleFxView::BattleFxView() = default;
BattleFxView::~BattleFxView() = default;

FxSound* BattleFxView::PlayLoopSound(std::string_view audio) {
    engine::AudioSource* source = PlayPooledSound(audio, true);
    if (!source) return nullptr;
    // The view owns the handle. When the vector grows it moves the unique_ptrs and not the
    // handles, so pointers given out earlier stay good.
    m_sounds.push_back(std::make_unique<SceneSound>(source));
    return m_sounds.back().get();
}

EffectObject* BattleFxView::SpawnEffectObject(std::string_view pool, std::string_view name,
                                              const FixVector3& position) {
    engine::Transform* t = SpawnAt(pool, name, ToScene(position));
    if (!t) return nullptr;
    m_objects.push_back(std::make_unique<SceneEffect>(t));
    return m_objects.back().get();
}

// Parents the effect to the unit's view, so it follows the unit without further calls. A unit that
// has no view yet gets no effect.
EffectObject* BattleFxView::SpawnEffectOnUnit(std::string_view pool, std::string_view name, Unit& unit, float height) {
    engine::Transform* parent = ViewTransform(unit);
    engine::SpawnPool* from = engine::PoolManager::Get(pool);
    if (!parent || !from || !from->HasPrefab(name)) return nullptr;
    engine::Transform* t = from->Spawn(name, parent);
    if (!t) return nullptr;
    // The height is measured in the parent's local units: 2 on a view scaled by 1.5 ends up 3
    // above its origin.
    t->SetLocalPosition(engine::Vector3{0, height, 0});
    // A pooled object may come back with the scale of its last use or one adjusted to its new
    // parent, so it is set afresh.
    t->SetLocalScale(engine::Vector3::one());
    m_objects.push_back(std::make_unique<SceneEffect>(t));
    return m_objects.back().get();
}

// A null object, one of another class or one already despawned ends at the null test, so a
// repeated call is harmless. The pool name must be the one the object was spawned from.
void BattleFxView::DespawnEffectObject(std::string_view pool, EffectObject* object) {
    auto* effect = dynamic_cast<SceneEffect*>(object);
    engine::Transform* t = effect ? effect->Get() : nullptr;
    if (!t) return;
    // Let go before the object returns to the pool. Once it is reused for another effect, the old
    // handle must no longer be able to move or hide it.
    effect->Release();
    // A turn still running would otherwise go on rotating the object in the pool or in its next
    // use.
    engine::Tweens::Kill(t);
    if (engine::SpawnPool* from = engine::PoolManager::Get(pool)) {
        // Out from under the unit it may have followed.
        t->SetParent(from->group());
        // Comes after the move to the pool's group: an object still parented to the unit would be
        // destroyed together with the unit's view.
        from->Despawn(t);
    }
}

engine::Transform* BattleFxView::ViewTransform(const Unit& unit) {
    UnitViewComponent* view = UnitViewComponent::Of(unit.View);
    return view ? view->transform() : nullptr;
}

// ---- effects, sounds, icons -----------------------------------------------------------------

void BattleFxView::PlayLevelUpEffect(const FixVector3& position) { SpawnAt("Effect", "goup", ToScene(position)); }

// No handle is kept, so the effect cannot be moved or stopped from here afterwards.
void BattleFxView::SpawnEffect(std::string_view pool, std::string_view name, const FixVector3& position) {
    SpawnAt(pool, name, ToScene(position));
}

void BattleFxView::SpawnEffectRandomTurn(std::string_view pool, std::string_view name, const FixVector3& position) {
    // Only the turn about the vertical axis is random; the other two angles are set to 0, which
    // drops any tilt of the template.
    if (engine::Transform* t = SpawnAt(pool, name, ToScene(position)))
        t->SetEulerAngles(engine::Vector3{0, static_cast<float>(engine::Random::Range(0, 360)), 0});
}

void BattleFxView::SpawnEffectRandomShift(std::string_view pool, std::string_view name, const FixVector3& position,
                                          float range) {
    // The shifts on x and z are drawn separately, so the place falls in a square and not a circle.
    // With range 2 around (10, 0, 5), x lies between 8 and 12 and z between 3 and 7, while the
    // height stays as it was.
    engine::Vector3 p = ToScene(position);
    p.x += engine::Random::Range(-range, range);
    p.z += engine::Random::Range(-range, range);
    SpawnAt(pool, name, p);
}

// Goes from the world to the screen through the game camera, then back to a world point through
// the UI camera, so that a UI object put there appears over the battle point. With either camera
// missing, pos comes back unconverted.
engine::Vector3 BattleFxView::GamePosition2UIPosition(engine::Camera* gameCamera, engine::Camera* uiCamera,
                                                      engine::Vector3 pos) {
    if (!gameCamera || !uiCamera) return pos;
    return uiCamera->ScreenToWorldPoint(gameCamera->WorldToScreenPoint(pos));
}

void BattleFxView::FlyFx(const FixVector3& srcPosition, BattleItemType type, int32_t count, bool right) {
    FlyIcons(GamePosition2UIPosition(GameCamera(), UICamera(), ToScene(srcPosition)), type, count, right);
}

void BattleFxView::FlyIcons(engine::Vector3 from, BattleItemType type, int32_t count, bool right) {
    // Reset before any early return, so it reads 0 when nothing flew.
    LastFlown = 0;
    const bool movePoint = type == BattleItemType::MovePoint;
    // Without a guide manager, the move-point effect counts as switched on.
    const bool guideOn = GuideManager::Instance ? GuideManager::Instance->MovePointEffect : true;
    const int32_t n = BattleFxMath::FlyFxCount(type, count, guideOn);
    // A target set on the view takes precedence; the counter on the battle screen is only the
    // fallback. Every type other than MovePoint flies as gold.
    engine::Transform* target = movePoint ? MovePointTarget.Get() : GoldTarget.Get();
    if (!target)
        if (BattleController* screen = Screen(); screen && screen->BattleCommonUI) {
            ::BattleCommonUI& hub = *screen->BattleCommonUI;
            engine::Text* counter = movePoint ? hub.MovePointText.get() : hub.GoldText.get();
            target = counter ? counter->transform() : nullptr;
        }
    engine::SpawnPool* pool = engine::PoolManager::Get("Effect");
    if (n < 1 || !target || !pool) return;
    const std::string icon = movePoint ? "energy" : "gold";
    const int32_t uiLayer = engine::LayerMask::NameToLayer("UI");
    for (int32_t i = 0; i < n; ++i) {
        const std::string name = icon + std::to_string(engine::Random::Range(1, 4));
        engine::Transform* t = pool->HasPrefab(name) ? pool->Spawn(name) : nullptr;
        // A variant that is missing is skipped, not replaced, so LastFlown can end below n: with n
        // = 5 and one failed spawn it is 4.
        if (!t) continue;
        SetLayerDeep(t, uiLayer);
        // Lets the icon's animation run at normal speed while SetTimeScale has slowed or stopped
        // the battle.
        if (auto* animator = t->gameObject()->GetComponent<engine::Animator>())
            animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        // Icons are reused, so the component may still be there from an earlier flight; adding it
        // blindly would stack a second one.
        auto* fly = t->gameObject()->GetOrAddComponent<GoldFlyFx>();
        fly->SetPool(pool);
        fly->Fly(from, target->position(), movePoint, right);
        ++LastFlown;
    }
}

void BattleFxView::FlyDungeonMovePoints(int32_t count) {
    BattleController* screen = Screen();
    ::BattleTipsEnemyCome* tips = screen ? screen->BattleTipsEnemyCome.get() : nullptr;
    engine::GameObject* anchor = tips ? tips->MpPositionGo.get() : nullptr;
    if (!anchor) {
        base::LogWarning("the battle screen has no move-point anchor: no move points fly");
        return;
    }
    // The anchor belongs to the battle screen, so its position is already in UI space and skips
    // the conversion that FlyFx makes.
    FlyIcons(anchor->transform()->position(), BattleItemType::MovePoint, count, false);
}

engine::AudioSource* BattleFxView::PlayPooledSound(std::string_view audio, bool loop) {
    // Without an audio manager there is no setting to ask, and the sound plays.
    if (AudioManager::Instance && !AudioManager::Instance->m_battle_sound_on()) return nullptr;
    engine::SpawnPool* pool = engine::PoolManager::Get("Audio");
    if (!pool || !pool->HasPrefab(audio)) return nullptr;
    engine::Transform* t = pool->Spawn(audio);
    auto* source = t ? t->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return nullptr;
    // Written on each play, because a pooled source keeps the flag of its last use and a single
    // sound could otherwise repeat.
    source->loop = loop;
    source->Play();
    return source;
}

void BattleFxView::EnableAllParticles(engine::Transform* t, bool enable) {
    if (!t) return;
    // The search with false takes in active objects only, so the root is handled separately below.
    // An active root is set twice, to the same value.
    for (auto* ps : t->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
        ps->emission.enabled = enable;
    // The object itself counts even when inactive.
    for (auto* ps : t->gameObject()->GetComponents<engine::ParticleSystem>()) ps->emission.enabled = enable;
}

engine::Transform* BattleFxView::SpawnParticleEffect(engine::SpawnPool& pool, std::string_view name,
                                                     engine::Transform* parent) {
    engine::Transform* t = pool.Spawn(name, parent);
    // Undoes the switch-off made by DespawnParticleEffect; without it, a reused object would come
    // out of the pool emitting nothing. A failed spawn passes null, which EnableAllParticles
    // accepts.
    EnableAllParticles(t, true);
    return t;
}

// Emission stops at once, but the object stays for ParticleFade, so particles already in the air
// can die out instead of vanishing.
void BattleFxView::DespawnParticleEffect(engine::SpawnPool& pool, engine::Transform* t) {
    EnableAllParticles(t, false);
    pool.Despawn(t, ParticleFade);
}

// ---- tips, talk, engine switches ------------------------------------------------------------

engine::Transform* BattleFxView::UITip(std::string_view name, const FixVector3& position) {
    engine::SpawnPool* pool = engine::PoolManager::Get("UI");
    if (!pool || !pool->HasPrefab(name)) return nullptr;
    engine::Transform* t = pool->Spawn(name);
    if (!t) return nullptr;
    // At the battle point's screen place, within the widget's parent.
    engine::Camera* camera = GameCamera();
    // Placing needs a parent rectangle to measure in. If the camera or that rectangle is missing,
    // or the conversion fails, the tip is still returned, at the place the pool gave it.
    auto* rect = t->parent() ? dynamic_cast<engine::RectTransform*>(t->parent()) : nullptr;
    if (camera && rect) {
        const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, ToScene(position));
        engine::Vector2 local;
        if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, UICamera(), local))
            t->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
    }
    return t;
}

void BattleFxView::TipsCrit(const FixVector3& position, int32_t damage) {
    engine::Transform* t = UITip("TipsCrit", position);
    // The search includes inactive children, so the number is set even on a text that is switched
    // off at that moment.
    if (auto* text = t ? t->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr)
        text->SetText(std::to_string(damage));
}

void BattleFxView::ShowItemTip(std::string_view tip, int32_t itemID, int32_t count, const FixVector3& position) {
    engine::Transform* t = UITip(tip, position);
    if (auto* icon = t ? t->gameObject()->GetComponentInChildren<ItemIcon>(true) : nullptr)
        icon->UpdateIcon(itemID, count);
}

void BattleFxView::ShowTalk(std::string_view key) {
    BattleController* screen = Screen();
    // Inactive children are searched too, so a talk box that is hidden at the time is still found.
    if (auto* talk = screen ? screen->gameObject()->GetComponentInChildren<BgTalk>(true) : nullptr) {
        talk->ShowTalk(key);
        return;
    }
    base::LogWarning("the battle screen has no talk box for " + std::string(key));
}

void BattleFxView::ShowRedTip(std::string_view key) { BattleController::Tip(key, true); }

void BattleFxView::HideTechChoice() {
    BattleController* screen = Screen();
    // Does nothing unless the screen's BattleDungen panel really is a TechChoicePanel.
    if (auto* panel = screen ? dynamic_cast<TechChoicePanel*>(screen->BattleDungen.get()) : nullptr)
        panel->HideTechChoice();
}

void BattleFxView::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

void BattleFxView::PlayMusic(std::string_view rowID, bool loop) {
    const table::Config* config = ResManager::Config.get();
    // rowID is a key in the music table and not the name of the music. An unknown key returns
    // early and leaves the current music playing.
    const table::MusicDefine* row = config ? config->GetMusicByID(std::string(rowID), nullptr) : nullptr;
    if (!row || !AudioManager::Instance) return;
    AudioManager::Instance->PlayMusic(row->Music, loop);
}

// Only notes the wish. SetUnitViewPosition carries it out at the hero's next placing and clears
// the flag, so showing the hero later is not undone by its next move.
void BattleFxView::HideHeroView() { m_hideHero = true; }

void BattleFxView::DisableStepper() {
    const auto& scene = BattleScene::Latest();
    // Acts on the latest scene only, and does nothing while it has no root object or no stepper on
    // it.
    if (auto* stepper = scene && scene->RootGo ? scene->RootGo->GetComponent<BattleStepper>() : nullptr)
        stepper->SetEnabled(false);
}

void BattleFxView::SetUnitViewPosition(Unit& unit, float x, float y, float z) {
    engine::Transform* t = ViewTransform(unit);
    if (!t) return;
    t->SetLocalPosition(engine::Vector3{x, y, z});
    // The hero asked hidden at the start is hidden once, when its view first gets a place (the
    // guide shows it later).
    if (m_hideHero && unit.Kind() == UnitKind::Hero) {
        m_hideHero = false;
        t->gameObject()->SetActive(false);
    }
}

// ---- the shake ------------------------------------------------------------------------------

namespace {

// A camera object set on the view wins over the scene's game camera. Shake and StopShake both
// choose through here, so that the stop looks for the shake on the object that received it.
engine::GameObject* ShakenCamera(const engine::Ref<engine::GameObject>& set) {
    if (engine::GameObject* go = set.Get()) return go;
    engine::Camera* camera = GameCamera();
    return camera ? camera->gameObject() : nullptr;
}

}  // namespace

void BattleFxView::Shake(float timeLength, float shakeRange, float frequency, float damping) {
    XShake::Shake(ShakenCamera(CameraObject), timeLength, shakeRange, frequency, damping);
}

void BattleFxView::StopShake() {
    engine::GameObject* go = ShakenCamera(CameraObject);
    // An object that was never shaken has no XShake, so stopping it does nothing.
    if (XShake* shake = go ? go->GetComponent<XShake>() : nullptr) shake->Stop();
}
