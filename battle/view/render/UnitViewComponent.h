#pragma once
// The view of one battle unit on its pooled model: the battle's `UnitView`, with the attach points
// (head, foot, centre, turning part) that effects and bars hang on, the shown buff effects, the
// outline selection, and the colour side (tint, gray, flashes, fade, mushroom pulse, construction
// material) on the model's "TD/Diffuse" renderers only, each through its own material copy. The
// pool reuses models, so DespawnEffect leaves the view as it was made. Nothing here feeds back
// into the battle: the answers (PlayState, IsPlaying, State) only report what is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/OrderedMap.h"
#include "battle/sim/setup/UnitView.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "engine/Tween.h"
#include "engine/Vector3.h"

namespace engine {
class Animation;
class GameObject;
class Renderer;
class Transform;
struct Material;
}  // namespace engine

class Highlight;
class Highlighter;

// Final: nothing derives from it, so that a unit's view is told by its own type (Of) instead of a
// cast through the class tree, which the battle's steps ask for by the hundred.
class UnitViewComponent final : public engine::MonoBehaviour, public UnitView {
public:
    // The unit's view when it is a model's view (not a plain or a checking one), else nullptr.
    static UnitViewComponent* Of(UnitView* view) {
        return view && typeid(*view) == typeid(UnitViewComponent) ? static_cast<UnitViewComponent*>(view) : nullptr;
    }
    static constexpr const char* TDShaderName = "TD/Diffuse";

    UnitViewComponent() = default;
    // A copied model caches its own parts again; nothing of the source view's state is taken.
    UnitViewComponent(const UnitViewComponent& other) : engine::MonoBehaviour(other) {}

    ::Unit* unit = nullptr;
    // The unit's range indicator, the test damage panel and the construction bar (set by their
    // makers; the bar's own component comes with the building bar).
    engine::Ref<engine::GameObject> BattleRange;
    engine::Ref<engine::GameObject> DamagePanel;
    engine::Ref<engine::GameObject> BuildingBar;
    // The "born" effect under the model while it is being built; back to its pool when the build
    // time is over.
    engine::Ref<engine::Transform> BornEffect;
    // The outline register; looked up on the battle camera on first use when not set.
    engine::Ref<Highlight> highlightValue;

    // Resolves the shader property ids (cheap; the same ids every time).
    static void Initiallize();
    static int32_t HighLightId();
    static int32_t ColorId();
    static int32_t GrayId();
    static int32_t TintColorId();
    // The two shared materials: construction and the normal tower material.
    static const engine::Material& UpgradeMaterial();
    static const engine::Material& TowerNormalMaterial();

    // ---- UnitView --------------------------------------------------------------------------
    void FaceToPos(FixVector2 pos, bool immediately, bool inverse) override;
    void FaceToUnit(::Unit* target) override;
    void SetToNormalMat() override;
    void SetToUpgradeMat() override;
    void Blink() override { BlinkOneColor(); }
    void Show() override;
    void PlayDeath() override;
    bool PlayState(table::AnimState state, float speed) override;
    void StopAnim() override;
    bool IsPlaying() const override;
    void UpdatePos() override;
    void FaceToDir(Dir dir, bool immediately, bool inverse) override;
    void AttachEffect(const UnitEffects& effects) override;
    void FadeOut(float seconds) override;
    table::AnimState State() const override { return m_state; }
    void SetState(table::AnimState state) { m_state = state; }

    // ---- the rest of the view ----------------------------------------------------------------
    // The animation shown for a clip's name: the name itself or its replacement (valid until the
    // shown buff effects change).
    const std::string& ReplaceAnim(const std::string& name) const;
    std::string GetCurrPlayingAnimationClip() const;
    bool CanRotate() const;
    void SetScale(float scale);
    void SetRangeVisible(bool visible);
    // Head, Foot and Center are found ("_headPoint" ...) or made on first use; Rotate is the
    // turning part; nothing for another value.
    engine::Transform* GetAttachTr(table::AttachPos pos);
    void AttachSelectionEffect();
    void DetachSelectionEffect();
    // Takes every effect off and resets the view before the model goes back to its pool.
    void DespawnEffect();
    Highlight* highlight();
    Highlighter* highlighter();
    engine::Animation* Anim() const { return m_anim.Get(); }
    engine::Transform* RotatePart() const { return m_rotate.Get(); }

    // ---- the hero's road sign: the marker of a planned move and its sign post -----------------
    // Stores the marker and its child "signpost".
    void SetRoadSign(engine::Transform* roadRange);
    // Shows or hides the sign post turned like the view's turning part, and the hero's range.
    void SetRoadSignVisible(bool visible);
    void SetRoadSignPosition(engine::Vector3 localPosition);
    engine::Transform* RoadRange() const { return m_roadRange.Get(); }
    engine::Transform* RoadSign() const { return m_roadSign.Get(); }

    // ---- colours -----------------------------------------------------------------------------
    void SetColor(engine::Color color);
    void SetGray(bool gray);
    void BlinkColor();
    void BlinkOneColor();
    void Mushroom(bool on);
    bool Grayed() const { return m_grayed; }
    bool IsMushroom() const { return m_mushroom; }
    // The renderers this view switched to the construction material.
    int32_t UpgradeRendererCount() const { return static_cast<int32_t>(m_upgradeRenderers.size()); }
    // Renderers on active objects of the model whose material uses "TD/Diffuse".
    std::vector<engine::Renderer*> TintableRenderers() const;

protected:
    void Awake() override;

private:
    void RemoveEffect(table::AttachPos pos, const std::string& name);
    void AddEffect(table::AttachPos pos, const std::string& name);
    engine::Transform* AttachPoint(engine::Ref<engine::Transform>& cache, const char* name, float height);
    void SetOverlays(const base::OrderedMap<std::string, int32_t>& overlays);
    table::AnimState RestingState() const;
    // Calls visit(renderer) for each of TintableRenderers, in their order, without a list.
    template <class Visit>
    void ForEachTintable(Visit&& visit) const;

    table::AnimState m_state = table::AnimState::none;
    engine::Ref<engine::Animation> m_anim;
    engine::Ref<engine::Transform> m_rotate;
    engine::Ref<engine::Transform> m_centerPoint;
    engine::Ref<engine::Transform> m_headPoint;
    engine::Ref<engine::Transform> m_footPoint;
    std::optional<std::vector<std::pair<table::AttachPos, std::string>>> m_effects;
    base::OrderedMap<std::string, std::string> m_effectAnims;
    base::OrderedMap<std::string, int32_t> m_overlayEffects;
    bool m_stopedAnim = false;
    bool m_grayed = false;
    bool m_mushroom = false;
    std::vector<engine::Ref<engine::Renderer>> m_upgradeRenderers;
    engine::Ref<Highlighter> m_highlighter;
    engine::Tween m_turn;
    std::vector<engine::Tween> m_grayTweens;
    engine::Ref<engine::Transform> m_roadRange;
    engine::Ref<engine::Transform> m_roadSign;
};
