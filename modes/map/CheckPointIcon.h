#pragma once
// The icon of one campaign level on the world map (on the level's anchor): its state (passed, the
// one to play next, not reached), its lock, base, target and reward marks, its stars, the road
// leading to it, the unlock marks floating over it, and the tap that opens the level's window.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/LifeToken.h"
#include "modes/PveMapViews.h"

namespace engine {
class Animation;
class Renderer;
}  // namespace engine

namespace table {
struct CheckPointDefine;
}  // namespace table

class CheckPointIcon : public engine::MonoBehaviour, public PveCheckPointIconView {
public:
    CheckPointIcon() = default;
    CheckPointIcon(const CheckPointIcon&) = default;

    enum class CpState : int32_t { Passed = 1, Passing = 2, Unpass = 3 };

    // The pause between two newly won stars and the wait for the main screen.
    static constexpr float kStarStep = 0.4f;
    static constexpr float kMainWait = 0.2f;

    int32_t m_level = 0;
    const table::CheckPointDefine* checkPointDefine = nullptr;
    CpState state = CpState::Unpass;
    int32_t m_star_now = 0;
    engine::Ref<engine::GameObject> m_obj_icon;
    engine::Ref<engine::GameObject> m_obj_lock;
    engine::Ref<engine::GameObject> m_obj_base;
    engine::Ref<engine::GameObject> m_obj_target;
    engine::Ref<engine::GameObject> m_obj_canget;
    engine::Ref<engine::GameObject> m_obj_logo;
    engine::Ref<engine::Animation> m_star_anima;
    engine::Ref<engine::GameObject> m_road;
    engine::Ref<engine::Renderer> m_roadRender;
    // The unlock mark floating over the icon, at most one.
    engine::Ref<engine::GameObject> mainUnlockIcon;
    // Counted for the screens that watch the map redraw.
    int32_t m_refreshes = 0;
    int32_t m_star_plays = 0;

    // PveCheckPointIconView
    void LoadIcon(int32_t level, engine::GameObject* road) override;
    void Refresh() override;
    engine::Routine GetStar() override;
    int32_t State() const override { return static_cast<int32_t>(state); }
    engine::Transform& Anchor() override { return *transform(); }
    void UpdateRoad() override;
    // The tap: the tutorial's gate, the tap gate, then the window of the level's kind.
    void Onclick() override;

    void CalcState();
    // The level's chapter is open.
    bool IsOpened() const;
    void UpdateIcon();
    void UpdateStar();
    void UpdateUnlockIcon();
    void SetUnlockVisible(bool visible);
    void SetUnlockCrystalVisible(bool visible);

protected:
    // The mark floats on the main screen, which outlives this icon (a restart frees the map): it
    // goes with the icon, and the next map's icon makes its own.
    void OnDestroy() override;

private:
    engine::GameObject* ModelChild(const char* name, bool logMissing);
    // A clone of a main-screen mark template that follows this icon through the map camera.
    engine::GameObject* MakeMark(engine::GameObject* prefab, const std::string& name);
    // The unlock template's god image or model image, by the row's sprite name.
    void ShowMarkImage(engine::GameObject& mark, bool god);
    void DropMark();
    int32_t PlayerStar() const;
};
