/*
 * Drives the scene model of one battle unit: which clip it plays, where it stands and faces, what
 * effects hang on it, and how its materials look. AttachEffect is the centre: it takes a full
 * description of a unit's effects, compares it with what the members note as shown, and changes
 * colour, gray, visibility, clips and overlays to match. DespawnEffect feeds it an empty
 * description so that the model goes back plain. Clip changes go through PlayState, and material
 * changes visit the active renderers whose first material has the TD shader. Awake has to find the
 * animation and the turning node before clips play or the model turns.
 */
#include "battle/view/render/UnitViewComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitProperty.h"
#include "battle/skills/BuffManager.h"
#include "battle/view/BattleScene.h"
#include "battle/view/render/MapSceneBuilder.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/gen/TableRecords.h"
#include "core/Quality.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// Durations in seconds. kFlashStep is the length of one step in the blinks and in the mushroom
// scaling, so changing it stretches all of them together.
constexpr float kCrossFade = 0.2f;
constexpr float kTurnSeconds = 0.6f;
constexpr float kGraySeconds = 2.0f;
constexpr float kFlashStep = 0.1f;

// What a despawned unit's view goes back to: no effects, colours or replaced clips.
const UnitEffects kNoEffects{};

// The view's notes of what it shows are replaced only by a different one: a unit's effects are
// mostly the same as before (none at all when it despawns), and a copy costs an allocation.
template <class Map>
void Keep(Map& kept, const Map& given) {
    if (!(kept == given)) kept = given;
}

// Shader property ids, with -1 for not looked up yet. Initiallize fills the four together, so
// testing one of them is enough to know about all.
struct PropertyIds {
    int32_t highLight = -1;
    int32_t color = -1;
    int32_t gray = -1;
    int32_t tintColor = -1;
};

PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

// Looks the ids up at the first request, so the public id getters work whether or not Initiallize
// was called before.
const PropertyIds& ResolvedIds() {
    if (Ids().highLight < 0) UnitViewComponent::Initiallize();
    return Ids();
}

// The children in order first, then each child's subtree in order.
engine::Transform* FindBelow(engine::Transform* t, std::string_view name) {
    // Ends the recursion and lets callers pass a missing transform.
    if (!t) return nullptr;
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() == name) return t->GetChild(i);
    // Only direct children are matched before going deeper, so this is not a search level by
    // level: with children A and B, a match far down under A is returned before one directly under
    // B.
    for (int32_t i = 0; i < t->childCount(); ++i)
        if (engine::Transform* found = FindBelow(t->GetChild(i), name)) return found;
    return nullptr;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// The enum's own names serve as clip names, so a model's clip must be called exactly as the state
// to be found by PlayState.
std::string StateName(table::AnimState state) { return table::EnumName(state); }

engine::Color White() { return engine::Color{1, 1, 1, 1}; }

// The two lowest quality levels. BlinkOneColor and FadeOut do nothing on them, while BlinkColor
// and SetGray run on every level.
bool LowQuality() {
    const Quality q = MapSceneBuilder::DeviceQuality();
    return q == Quality::Low || q == Quality::VeryLow;
}

// Sets only name and shader; the texture is carried over from the renderer when the material is
// put on.
engine::Material MakeMaterial(const char* name, const char* shader) {
    engine::Material m;
    m.name = name;
    m.shader = shader;
    return m;
}

}  // namespace

void UnitViewComponent::Initiallize() {
    Ids().highLight = engine::Shader::PropertyToID("_HighLight");
    Ids().color = engine::Shader::PropertyToID("_Color");
    Ids().gray = engine::Shader::PropertyToID("_Gray");
    Ids().tintColor = engine::Shader::PropertyToID("_TintColor");
}

int32_t UnitViewComponent::HighLightId() { return ResolvedIds().highLight; }
int32_t UnitViewComponent::ColorId() { return ResolvedIds().color; }
int32_t UnitViewComponent::GrayId() { return ResolvedIds().gray; }
int32_t UnitViewComponent::TintColorId() { return ResolvedIds().tintColor; }

// Uses the same shader name as the tintable check, so a renderer wearing this material is still
// found by later colour and gray changes.
const engine::Material& UnitViewComponent::UpgradeMaterial() {
    static const engine::Material m = MakeMaterial("TowerUpgrade", TDShaderName);
    return m;
}

const engine::Material& UnitViewComponent::TowerNormalMaterial() {
    static const engine::Material m = MakeMaterial("TowerNormal", TDShaderName);
    return m;
}

// Finds the animation and the node that turns, "Rotate" first and "Character" as the fallback.
// With neither, m_rotate stays empty: CanRotate is then false, while the road sign and the
// mushroom scaling fall back to the model's root.
void UnitViewComponent::Awake() {
    m_anim = gameObject()->GetComponentInChildren<engine::Animation>(true);
    engine::Transform* rotate = FindBelow(transform(), "Rotate");
    if (!rotate) rotate = FindBelow(transform(), "Character");
    m_rotate = rotate;
}

// ---- animation -------------------------------------------------------------------------------

const std::string& UnitViewComponent::ReplaceAnim(const std::string& name) const {
    // The buff manager is final: its own type tells it, where a cast would walk the class tree at
    // every animation the battle plays.
    if (const BuffManagerBase* base = unit ? unit->BuffManager.get() : nullptr;
        base && typeid(*base) == typeid(BuffManager) && static_cast<const BuffManager*>(base)->IsSheep)
        return name;
    // Most units play with no clip replaced: no name to hash then.
    if (m_effectAnims.empty()) return name;
    // The result may refer to the caller's own string or to an entry of m_effectAnims, so it must
    // not outlive the argument or a change of that map.
    auto it = m_effectAnims.find(name);
    return it == m_effectAnims.end() ? name : it->second;
}

// Cross-fades to the clip of a state after replacement; false when there is no animation or no
// such clip. The state is noted before either check, because AttachEffect plays it again when a
// hidden view comes back.
bool UnitViewComponent::PlayState(table::AnimState state, float speed) {
    m_state = state;
    engine::Animation* anim = m_anim.Get();
    if (!anim) return false;
    // StopAnim switches the component off, so it has to be switched on again before a clip can
    // play.
    anim->SetEnabled(true);
    // Kept in a local because the name below may be a reference to this very string.
    const std::string clipOfState = StateName(state);
    // Neither the look-up nor the fade changes the replaced animations the name may refer to.
    const std::string& name = ReplaceAnim(clipOfState);
    engine::AnimationState* clip = anim->GetState(name);
    if (!clip) return false;
    anim->CrossFade(name, kCrossFade);
    // The speed belongs to the clip's state and not to the component, so it is written at each
    // play; otherwise the clip would keep the speed of an earlier one.
    clip->speed = speed;
    // Clips of these kinds play once and would leave the model in their last pose, so the standing
    // clip is queued behind them. The prefix is tested on the name after replacement, so "attack2"
    // counts as an attack.
    if ((StartsWith(name, "skill") || StartsWith(name, "attack") || StartsWith(name, "startup")) &&
        anim->GetState("stand"))
        anim->PlayQueued(ReplaceAnim("stand"));
    return true;
}

void UnitViewComponent::StopAnim() {
    if (engine::Animation* anim = m_anim.Get()) anim->SetEnabled(false);
}

bool UnitViewComponent::IsPlaying() const {
    engine::Animation* anim = m_anim.Get();
    return anim && anim->isPlaying();
}

std::string UnitViewComponent::GetCurrPlayingAnimationClip() const {
    engine::Animation* anim = m_anim.Get();
    if (!anim) return "";
    // When several clips play at once, as during a cross-fade, the first in the order of ClipNames
    // is returned, which need not be the one started last.
    for (const std::string& name : anim->ClipNames())
        if (anim->IsPlaying(name)) return name;
    return "";
}

void UnitViewComponent::Show() { gameObject()->SetActive(true); }

void UnitViewComponent::PlayDeath() { PlayState(table::AnimState::death, 1.0f); }

// ---- placing and turning ---------------------------------------------------------------------

bool UnitViewComponent::CanRotate() const {
    // Without a turning node nothing can turn. A view with a node but no unit data may turn; a
    // tower follows the flag of its row, and a tower without a row does not turn.
    if (!m_rotate.Get()) return false;
    if (!unit || !unit->Prop) return true;
    if (auto* tower = dynamic_cast<const TowerProperty*>(unit->Prop))
        return tower->TowerDefine && tower->TowerDefine->Rotate;
    // A god tower's row has no turning flag: it never turns.
    if (dynamic_cast<const GodTowerProperty*>(unit->Prop)) return false;
    return true;
}

// Turns the model towards a point of the battle plane, or away from it when inverse is set. It
// does nothing for units that cannot rotate.
void UnitViewComponent::FaceToPos(FixVector2 pos, bool immediately, bool inverse) {
    if (!CanRotate() || !unit || !unit->Prop) return;
    const FixVector2 own = BattleFunc::ToFixVector2(unit->Prop->Pos());
    const FixVector2 v = inverse ? own - pos : pos - own;
    const float angle = std::atan2(static_cast<float>(v.y), static_cast<float>(v.x));
    // The angle is measured from the x axis and 57.29578 turns radians into degrees. A point to
    // the right gives 0 and so a Y of 90, one straight up gives 90 and so 0, one to the left gives
    // 180 and so -90. A point equal to the unit's own position gives atan2(0, 0) = 0, the same as
    // right.
    const engine::Vector3 target{270.0f, 90.0f - angle * 57.29578f, 0.0f};
    engine::Transform* rotate = m_rotate.Get();
    // The running turn ends first in both cases: left alive, it would overwrite the immediate
    // angle or pull against the new turn.
    m_turn.Kill();
    if (immediately)
        rotate->SetEulerAngles(target);
    else
        m_turn = engine::Tweens::Rotate(rotate, target, kTurnSeconds);
}

// Always a gradual turn towards the target; a null target or one without properties leaves the
// facing as it is.
void UnitViewComponent::FaceToUnit(::Unit* target) {
    if (target && target->Prop) FaceToPos(BattleFunc::ToFixVector2(target->Prop->Pos()), false, false);
}

void UnitViewComponent::FaceToDir(Dir dir, bool immediately, bool inverse) {
    if (!unit || !unit->Prop) return;
    // A direction becomes a point one unit away, so FaceToPos does the rest: a unit at (3, 5)
    // facing Up aims at (3, 6), which gives a Y angle of 0.
    FixVector2 p = BattleFunc::ToFixVector2(unit->Prop->Pos());
    switch (dir) {
        case Dir::Right: p.x = p.x + Fix64::One; break;
        case Dir::Up: p.y = p.y + Fix64::One; break;
        case Dir::Left: p.x = p.x - Fix64::One; break;
        // Takes Down and any value outside the enum.
        default: p.y = p.y - Fix64::One; break;
    }
    FaceToPos(p, immediately, inverse);
}

// Writes the simulation position as a local one, so it counts from the parent the model hangs
// under.
void UnitViewComponent::UpdatePos() {
    if (!unit || !unit->Prop) return;
    const FxVector3 p = BattleFxMath::ToVector3(unit->Prop->Pos());
    transform()->SetLocalPosition(engine::Vector3{p.x, p.y, p.z});
}

void UnitViewComponent::SetScale(float scale) { transform()->SetLocalScale(engine::Vector3{scale, scale, scale}); }

void UnitViewComponent::SetRangeVisible(bool visible) {
    if (engine::GameObject* range = BattleRange.Get()) range->SetActive(visible);
}

// Returns the point from the cache, else the model's own node of that name, else a new one. The
// height is used only when the point is created: a node that came with the model keeps its place.
engine::Transform* UnitViewComponent::AttachPoint(engine::Ref<engine::Transform>& cache, const char* name,
                                                  float height) {
    if (engine::Transform* t = cache.Get()) return t;
    engine::Transform* point = FindBelow(transform(), name);
    if (!point) {
        point = engine::GameObject::Create(name)->transform();
        point->SetParent(transform(), false);
        point->SetLocalPosition(engine::Vector3{0, height, 0});
        point->SetLocalScale(engine::Vector3::one());
    }
    cache = point;
    return point;
}

// Head and center heights are divided by the unit's scale because the points hang under the model,
// whose scale multiplies them again: a head at 3 with scale 1.5 is placed at 2 and shows at 3.
// Rotate may give nullptr, and so does any position not listed.
engine::Transform* UnitViewComponent::GetAttachTr(table::AttachPos pos) {
    const UnitProperty* prop = unit ? unit->Prop : nullptr;
    // A zero scale would divide by zero: the height is then taken as it is.
    auto scaled = [&](Fix64 h) {
        if (!prop) return 0.0f;
        return static_cast<float>(prop->Scale == Fix64::Zero ? h : h / prop->Scale);
    };
    switch (pos) {
        case table::AttachPos::Head: return AttachPoint(m_headPoint, "_headPoint", prop ? scaled(prop->Head) : 0.0f);
        case table::AttachPos::Foot:
            return AttachPoint(m_footPoint, "_footPoint", prop ? static_cast<float>(prop->Foot) : 0.0f);
        case table::AttachPos::Center:
            return AttachPoint(m_centerPoint, "_centerPoint", prop ? scaled(prop->Center) : 0.0f);
        case table::AttachPos::Rotate: return m_rotate.Get();
        default: return nullptr;
    }
}

// ---- effects ---------------------------------------------------------------------------------

void UnitViewComponent::RemoveEffect(table::AttachPos pos, const std::string& name) {
    // Takes one effect off its point in one of three ways: its own DespawnEffect component, the
    // pool "Effect", or destruction for objects the pool did not spawn. A name that is not there
    // is ignored.
    engine::Transform* point = GetAttachTr(pos);
    if (!point) return;
    engine::Transform* child = point->Find(name);
    if (!child) return;
    if (auto* despawn = child->gameObject()->GetComponent<::DespawnEffect>()) {
        despawn->Run();
        return;
    }
    if (engine::SpawnPool* pool = engine::PoolManager::Get("Effect"); pool && pool->IsSpawned(child)) {
        // Moved under the pool's group first; otherwise the returned effect would stay a child of
        // this model and share its fate.
        child->SetParent(pool->group());
        pool->Despawn(child);
    } else {
        child->gameObject()->SetActive(false);
        // Detached before destruction, so a search by name at this point no longer finds it even
        // if the object lives on for a moment; AddEffect would otherwise take the effect as
        // present and skip it.
        child->SetParent(nullptr);
        engine::Object::Destroy(child->gameObject());
    }
}

// A point holds at most one effect of a name, so repeated calls change nothing. A missing pool or
// template just gives no effect.
void UnitViewComponent::AddEffect(table::AttachPos pos, const std::string& name) {
    engine::Transform* point = GetAttachTr(pos);
    if (!point || point->Find(name)) return;
    engine::SpawnPool* pool = engine::PoolManager::Get("Effect");
    engine::Transform* effect = pool ? pool->Spawn(name, point) : nullptr;
    if (!effect) return;
    effect->SetLocalPosition(engine::Vector3{});
    // The name is set by hand because both the duplicate check above and RemoveEffect find the
    // effect by it.
    effect->gameObject()->SetName(name);
    // Only queues the standing clip to follow; the startup clip itself is not started here.
    if (auto* anim = effect->gameObject()->GetComponent<engine::Animation>();
        anim && anim->GetState("startup") && anim->GetState("stand"))
        anim->PlayQueued("stand");
}

// The clip a unit should be in when nothing special happens, given only in state 1: monsters run,
// towers and heroes stand. The value none means there is nothing to start again.
table::AnimState UnitViewComponent::RestingState() const {
    if (!unit || !unit->Fsm) return table::AnimState::none;
    if (unit->Fsm->CurrentState() != 1) return table::AnimState::none;
    if (dynamic_cast<const Monster*>(unit)) return table::AnimState::run;
    if (dynamic_cast<const Tower*>(unit) || dynamic_cast<const ::Hero*>(unit)) return table::AnimState::stand;
    return table::AnimState::none;
}

void UnitViewComponent::SetOverlays(const base::OrderedMap<std::string, int32_t>& overlays) {
    auto set = [&](const std::string& key, int32_t count) {
        if (engine::Transform* child = transform()->Find(key))
            child->gameObject()->GetOrAddComponent<SortNodeByName>()->SetOverlay(count);
    };
    // Nodes shown before but missing now go to 0 first. With {a: 2, b: 1} noted and {a: 3} given,
    // b is set to 0 and a to 3. The notes must be replaced after this loop, which reads the old
    // ones.
    for (const auto& [key, count] : m_overlayEffects)
        if (overlays.find(key) == overlays.end()) set(key, 0);
    for (const auto& [key, count] : overlays) set(key, count);
    Keep(m_overlayEffects, overlays);
}

void UnitViewComponent::AttachEffect(const UnitEffects& e) {
    // A paused unit keeps its look and its notes, so the first call after the pause compares with
    // what is really shown.
    if (unit && unit->IsPause) return;
    auto listed = [](const std::vector<std::pair<table::AttachPos, std::string>>& list, table::AttachPos pos,
                     const std::string& name) {
        return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.first == pos && p.second == name; });
    };
    // Position and name must both match to keep an effect: one that moves from Head to Foot is
    // removed at Head here and added at Foot below.
    if (m_effects)
        for (const auto& [pos, name] : *m_effects)
            if (!listed(e.Effects, pos, name)) RemoveEffect(pos, name);
    // Passes the whole list and not only the new entries; AddEffect skips those still there and
    // restores any that got lost.
    for (const auto& [pos, name] : e.Effects) AddEffect(pos, name);

    if (e.Color.empty()) {
        SetColor(White());
    } else {
        const FxColor c = BattleFxMath::ToColor(e.Color);
        SetColor(engine::Color{c.r, c.g, c.b, c.a});
    }
    SetGray(e.Gray);

    // Read before the change below, since the replay further down depends on whether the view was
    // inactive until now.
    const bool wasActive = gameObject()->activeSelf();
    // A dead unit stays hidden even when its effects do not ask for it.
    gameObject()->SetActive(!e.Hide && !(unit && unit->IsDead));
    if (e.Mushroom != m_mushroom) Mushroom(e.Mushroom);
    if (!e.Hide && !wasActive) {
        PlayState(m_state, 1.0f);
        if (auto* monster = dynamic_cast<Monster*>(unit); monster && monster->BloodBar) monster->BloodBar->Show();
    }
    m_effects = e.Effects;

    // The resting state is asked for only where it counts: clips replaced before or now, or a
    // stopped animation to start again; a despawn mostly has neither.
    const bool replaced = !m_effectAnims.empty() || !e.ReplaceAnim.empty();
    const bool restarts = !e.StopAnim && m_stopedAnim;
    const table::AnimState resting = replaced || restarts ? RestingState() : table::AnimState::none;
    if (replaced && resting != table::AnimState::none) {
        const std::string clip = StateName(resting);
        const bool before = m_effectAnims.find(clip) != m_effectAnims.end();
        const bool after = e.ReplaceAnim.find(clip) != e.ReplaceAnim.end();
        // Replays only when the resting clip goes from plain to replaced or back. Other clips pick
        // up their replacement the next time they are played.
        if (before != after) {
            // The new map must be in place before PlayState, which resolves the clip name through
            // it.
            Keep(m_effectAnims, e.ReplaceAnim);
            PlayState(resting, 1.0f);
        }
    }
    Keep(m_effectAnims, e.ReplaceAnim);

    // Comes after the replays above because PlayState switches the animation on again; stopping
    // earlier would be undone.
    if (e.StopAnim) {
        StopAnim();
        m_stopedAnim = true;
    } else if (m_stopedAnim) {
        m_stopedAnim = false;
        // PlayState enables the animation before it looks for a clip, so the animation is back on
        // even when resting is none.
        PlayState(resting, 1.0f);
    }
    SetOverlays(e.OverlayNodes);
}

void UnitViewComponent::DespawnEffect() {
    AttachEffect(kNoEffects);
    // Asks for the component directly because highlighter() would add one to a model that was
    // never selected.
    if (gameObject()->GetComponent<Highlighter>()) DetachSelectionEffect();
    SetToNormalMat();
}

// ---- selection outline -----------------------------------------------------------------------

Highlight* UnitViewComponent::highlight() {
    // Looked up from the latest battle scene's camera when first needed. Without a scene or camera
    // it gives nullptr and tries again at the next call, so callers must check.
    if (Highlight* h = highlightValue.Get()) return h;
    if (BattleScene::Latest() && BattleScene::Latest()->GameCamera)
        highlightValue = BattleScene::Latest()->GameCamera->gameObject()->GetComponent<Highlight>();
    return highlightValue.Get();
}

Highlighter* UnitViewComponent::highlighter() {
    if (Highlighter* h = m_highlighter.Get()) return h;
    m_highlighter = gameObject()->GetOrAddComponent<Highlighter>();
    return m_highlighter.Get();
}

void UnitViewComponent::AttachSelectionEffect() {
    if (Highlight* h = highlight()) h->AddHighlighter(highlighter());
}

void UnitViewComponent::DetachSelectionEffect() {
    if (Highlight* h = highlight()) h->RemoveHighlighter(highlighter());
}

// ---- road sign -------------------------------------------------------------------------------

void UnitViewComponent::SetRoadSign(engine::Transform* roadRange) {
    // Both references are replaced together: nullptr clears the sign as well, and a range without
    // a "signpost" child leaves only the range to move.
    m_roadRange = roadRange;
    m_roadSign = roadRange ? roadRange->Find("signpost") : nullptr;
}

void UnitViewComponent::SetRoadSignVisible(bool visible) {
    if (engine::Transform* sign = m_roadSign.Get()) {
        sign->gameObject()->SetActive(visible);
        // The sign takes the world rotation of the turning node at this moment; it does not follow
        // later turns until it is shown or hidden again.
        sign->SetRotation((m_rotate.Get() ? m_rotate.Get() : transform())->rotation());
    }
    SetRangeVisible(visible);
    // The battle screen's move-point tip follows the sign of the hero it shows, and shows with it.
    BattleController* screen =
        UIManager::Instance ? UIManager::Instance->GetUI<BattleController>(UIPanel::Battle) : nullptr;
    UIFollowTarget* tip = screen ? screen->MovePointTipsFollow.get() : nullptr;
    // The tip is shared by the screen, so it is switched only while it follows this unit's range;
    // another hero's tip is left alone.
    if (tip && m_roadRange.Get() && tip->Target.Get() == m_roadRange.Get()) tip->gameObject()->SetActive(visible);
}

void UnitViewComponent::SetRoadSignPosition(engine::Vector3 localPosition) {
    if (engine::Transform* range = m_roadRange.Get()) range->SetLocalPosition(localPosition);
}

// ---- colours ---------------------------------------------------------------------------------

namespace {

// The component as a renderer, or nullptr. A model's tree holds only a few kinds of component, and
// a cast that fails climbs the whole class tree (the unit's own view has a deep one), so each kind
// is cast once and its answer kept: a kind derives from the renderer or it does not.
engine::Renderer* AsRenderer(engine::Component* c) {
    // One list per thread, so no lock is needed. It gains one entry per component type met and
    // stays short enough for a linear search.
    thread_local std::vector<std::pair<const std::type_info*, bool>> kinds;
    const std::type_info* kind = &typeid(*c);
    for (const auto& [known, renderer] : kinds)
        if (known == kind) return renderer ? static_cast<engine::Renderer*>(c) : nullptr;
    engine::Renderer* r = dynamic_cast<engine::Renderer*>(c);
    kinds.emplace_back(kind, r != nullptr);
    return r;
}

// The active part of the model in the order a search of its children gives, walked in place: a
// tint, blink or fade runs at every hit and death, and a list of every component would be made
// and dropped at each. No visit changes the tree.
template <class Visit>
void VisitTintable(const engine::GameObject* go, Visit& visit) {
    // An inactive object ends the walk for its whole subtree, so hidden parts of a model keep
    // their colours and materials.
    if (!go->activeInHierarchy()) return;
    for (size_t i = 0; i < go->componentCount(); ++i) {
        engine::Renderer* r = AsRenderer(go->GetComponentAt(i));
        if (!r || r->sharedMaterials.empty()) continue;
        // Only the first material decides, even on a renderer that has several.
        const engine::Material* m = r->sharedMaterials.front().get();
        if (m && m->shader == UnitViewComponent::TDShaderName) visit(r);
    }
    const engine::Transform* t = go->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) VisitTintable(t->GetChild(i)->gameObject(), visit);
}

}  // namespace

// The template's body is in this source file, so it can be used only with visitors written here.
template <class Visit>
void UnitViewComponent::ForEachTintable(Visit&& visit) const {
    VisitTintable(gameObject(), visit);
}

std::vector<engine::Renderer*> UnitViewComponent::TintableRenderers() const {
    std::vector<engine::Renderer*> out;
    ForEachTintable([&](engine::Renderer* r) { out.push_back(r); });
    return out;
}

void UnitViewComponent::SetColor(engine::Color color) {
    ForEachTintable([&](engine::Renderer* r) { r->material()->SetColor(ColorId(), color); });
}

void UnitViewComponent::SetGray(bool gray) {
    // Asking for the current value again neither restarts nor lengthens a running fade.
    if (gray == m_grayed) return;
    m_grayed = gray;
    // The fade back starts where the last one got to, and that one stops: two fades never pull
    // the same value.
    for (engine::Tween& fade : m_grayTweens) fade.Kill();
    m_grayTweens.clear();
    const std::string key = engine::Shader::PropertyName(GrayId());
    ForEachTintable([&](engine::Renderer* r) {
        auto m = r->material();
        // Each fade takes the full time from wherever the value stands: turned back at 0.5, it
        // needs two seconds for the remaining half.
        engine::Tween fade =
            engine::Tweens::To([m, key] { return m->GetFloat(key); }, [m, key](float v) { m->SetFloat(key, v); },
                               gray ? 1.0f : 0.0f, kGraySeconds);
        fade.SetTarget(r);
        // Kept so that the next change can stop it.
        m_grayTweens.push_back(fade);
    });
}

void UnitViewComponent::BlinkColor() {
    const std::string hl = engine::Shader::PropertyName(HighLightId());
    const std::string col = engine::Shader::PropertyName(ColorId());
    const engine::Color red{1.0f, 79.0f / 255.0f, 79.0f / 255.0f, 1.0f};
    ForEachTintable([&](engine::Renderer* r) {
        auto m = r->material();
        // Each round raises the highlight to 3 and then turns the colour red, a tenth of a second
        // each, so two rounds take 0.4 seconds. No step leads back, which is why the completion
        // handler resets highlight and colour.
        engine::Sequence s = engine::Tweens::MakeSequence();
        s.Append(engine::Tweens::To([m, hl] { return m->GetFloat(hl); }, [m, hl](float v) { m->SetFloat(hl, v); }, 3.0f,
                                    kFlashStep));
        s.Append(engine::Tweens::To([m, col] { return m->GetColor(col); },
                                    [m, col](engine::Color c) { m->SetColor(col, c); }, red, kFlashStep));
        s.SetLoops(2).SetTarget(r).OnComplete([m, hl, col] {
            m->SetFloat(hl, 1.0f);
            m->SetColor(col, White());
        });
    });
}

// A shorter flash on the highlight alone: up to 3 and back to 1 in 0.2 seconds. Its second step
// restores the value, so no completion handler is needed.
void UnitViewComponent::BlinkOneColor() {
    if (LowQuality()) return;
    const std::string hl = engine::Shader::PropertyName(HighLightId());
    ForEachTintable([&](engine::Renderer* r) {
        auto m = r->material();
        auto get = [m, hl] { return m->GetFloat(hl); };
        auto set = [m, hl](float v) { m->SetFloat(hl, v); };
        engine::Sequence s = engine::Tweens::MakeSequence();
        s.Append(engine::Tweens::To(get, set, 3.0f, kFlashStep));
        s.Append(engine::Tweens::To(get, set, 1.0f, kFlashStep));
        s.SetTarget(r);
    });
}

// Fades to fully transparent white. On low quality nothing changes at all, so a caller cannot
// count on the model being invisible after the given time.
void UnitViewComponent::FadeOut(float seconds) {
    if (LowQuality()) return;
    const std::string col = engine::Shader::PropertyName(ColorId());
    ForEachTintable([&](engine::Renderer* r) {
        auto m = r->material();
        engine::Tweens::To([m, col] { return m->GetColor(col); }, [m, col](engine::Color c) { m->SetColor(col, c); },
                           engine::Color{1, 1, 1, 0}, seconds)
            .SetTarget(r);
    });
}

void UnitViewComponent::Mushroom(bool on) {
    m_mushroom = on;
    BlinkColor();
    // Scaling the turning node leaves the root's scale, set by SetScale, untouched; only a model
    // without that node is scaled at its root.
    engine::Transform* target = m_rotate.Get() ? m_rotate.Get() : transform();
    std::array<float, 22> steps{1,    1.1f, 1,    1.1f, 1,    1.1f, 1,    1.1f, 1.3f, 1.1f, 1.3f,
                                1.1f, 1.3f, 1.1f, 1.3f, 1.5f, 1.3f, 1.5f, 1.3f, 1.5f, 1.3f, 1.5f};
    // The 22 steps swing from 1 up to 1.5 in 2.2 seconds. Reversed, they start at 1.5 and end at
    // 1, so switching off brings the size back.
    if (!on) std::reverse(steps.begin(), steps.end());
    engine::Sequence s = engine::Tweens::MakeSequence();
    for (float scale : steps) s.Append(engine::Tweens::Scale(target, scale, kFlashStep));
    s.SetTarget(target);
}

void UnitViewComponent::SetToUpgradeMat() {
    const engine::Color tint{40.0f / 255.0f, 40.0f / 255.0f, 40.0f / 255.0f, 0.5f};
    ForEachTintable([&](engine::Renderer* r) {
        // The texture is read before the material changes, because the upgrade material has none
        // of its own.
        auto texture = r->sharedMaterial()->mainTexture();
        r->SetMaterial(UpgradeMaterial());
        r->material()->SetMainTexture(texture);
        r->material()->SetColor(TintColorId(), tint);
        // Noted so that SetToNormalMat can find exactly these renderers again.
        m_upgradeRenderers.emplace_back(r);
    });
}

void UnitViewComponent::SetToNormalMat() {
    // Goes by the noted renderers and not by a walk of the tree, so parts that became inactive
    // meanwhile are changed back too; those destroyed since are skipped.
    for (const auto& ref : m_upgradeRenderers) {
        engine::Renderer* r = ref.Get();
        if (!r || !r->sharedMaterial()) continue;
        auto texture = r->sharedMaterial()->mainTexture();
        r->SetMaterial(TowerNormalMaterial());
        r->material()->SetMainTexture(texture);
    }
    // With the list emptied, a further call does nothing until the upgrade material is put on
    // again.
    m_upgradeRenderers.clear();
}
