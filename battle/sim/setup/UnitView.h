#pragma once
// The presentation of a unit as the battle sees it: a unit view and a hit-point bar. The view
// library implements them; a battle without views leaves them none, and every battle step runs
// the same either way. Nothing here may change the battle.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/gen/TableEnums.h"

class Unit;

// A unit's shown buff effects, composed from its buffs by its buff manager: the effects attached
// at their points, the tint, the animations shown in place of others, the switches and the layer
// counters of overlay nodes.
struct UnitEffects {
    std::vector<std::pair<table::AttachPos, std::string>> Effects;
    std::string Color;
    base::OrderedMap<std::string, std::string> ReplaceAnim;
    bool StopAnim = false;
    bool Gray = false;
    bool Hide = false;
    bool Mushroom = false;
    base::OrderedMap<std::string, int32_t> OverlayNodes;
};

class UnitView {
public:
    virtual ~UnitView() = default;
    // Turns toward a point of the ground plane; `immediately` skips the turn animation, `inverse`
    // faces away.
    virtual void FaceToPos(FixVector2 pos, bool immediately, bool inverse) {
        (void)pos;
        (void)immediately;
        (void)inverse;
    }
    virtual void FaceToUnit(Unit* target) { (void)target; }
    virtual void SetToNormalMat() {}
    // The model's upgrade (building) material; SetToNormalMat switches back.
    virtual void SetToUpgradeMat() {}
    virtual void Blink() {}
    // Shows the whole model again after it was kept out of sight (a hero waiting for its door).
    virtual void Show() {}
    virtual void PlayDeath() {}
    // Plays the animation of a state at a speed; false when the view has no such clip.
    virtual bool PlayState(table::AnimState state, float speed) {
        (void)state;
        (void)speed;
        return false;
    }
    virtual void StopAnim() {}
    // Whether the current animation still plays. Battle state never depends on the answer.
    virtual bool IsPlaying() const { return false; }
    // Moves the view to the unit's logical position at once.
    virtual void UpdatePos() {}
    virtual void FaceToDir(Dir dir, bool immediately, bool inverse) {
        (void)dir;
        (void)immediately;
        (void)inverse;
    }
    // Brings the shown buff effects in line with these; the view of a paused unit ignores it.
    virtual void AttachEffect(const UnitEffects& effects) { (void)effects; }
    // Fades the model out over that many seconds.
    virtual void FadeOut(float seconds) { (void)seconds; }
    // The animation state the view plays.
    virtual table::AnimState State() const { return table::AnimState::none; }
};

class BloodBar {
public:
    virtual ~BloodBar() = default;
    virtual void Show() {}
    virtual void Hide() {}
    // Hides the bar again when hp is zero or less.
    virtual void UpdateBar(float hp, int32_t maxHp) {
        (void)hp;
        (void)maxHp;
    }
};

// Write every request as one line ("blink", "bar 150/200"), prefixed by a name the caller gives
// the unit (none when empty), into a list shared with other recorders (tests, and tools that
// print a trace).
class UnitViewRecorder : public UnitView {
public:
    UnitViewRecorder(std::vector<std::string>& lines, std::string name) : m_lines(lines), m_name(std::move(name)) {}
    void FaceToPos(FixVector2 pos, bool immediately, bool inverse) override;
    void FaceToUnit(Unit* target) override;
    void SetToNormalMat() override;
    void SetToUpgradeMat() override;
    void Blink() override;
    void PlayDeath() override;
    bool PlayState(table::AnimState state, float speed) override;
    void StopAnim() override;
    void UpdatePos() override;
    void FaceToDir(Dir dir, bool immediately, bool inverse) override;
    void AttachEffect(const UnitEffects& effects) override;
    void FadeOut(float seconds) override;
    table::AnimState State() const override { return m_state; }

private:
    void Line(const std::string& text) { m_lines.push_back(m_name.empty() ? text : m_name + " " + text); }
    std::vector<std::string>& m_lines;
    std::string m_name;
    table::AnimState m_state = table::AnimState::none;
};

class BloodBarRecorder : public BloodBar {
public:
    BloodBarRecorder(std::vector<std::string>& lines, std::string name) : m_lines(lines), m_name(std::move(name)) {}
    void Show() override;
    void Hide() override;
    void UpdateBar(float hp, int32_t maxHp) override;

private:
    void Line(const std::string& text) { m_lines.push_back(m_name.empty() ? text : m_name + " " + text); }
    std::vector<std::string>& m_lines;
    std::string m_name;
};
