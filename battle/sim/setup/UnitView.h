#pragma once
// The presentation of a unit as the battle sees it: a unit view and a hit-point bar. The view
// library implements them; a battle without views leaves them none, and every battle step runs
// the same either way. Nothing here may change the battle.
#include <cstdint>
#include <string>
#include <vector>

#include "base/FixVector2.h"
#include "battle/sim/core/BattleFunc.h"
#include "config/gen/TableEnums.h"

class Unit;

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
    virtual void Blink() {}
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
    void Blink() override;
    void PlayDeath() override;
    bool PlayState(table::AnimState state, float speed) override;
    void StopAnim() override;
    void UpdatePos() override;
    void FaceToDir(Dir dir, bool immediately, bool inverse) override;

private:
    void Line(const std::string& text) { m_lines.push_back(m_name.empty() ? text : m_name + " " + text); }
    std::vector<std::string>& m_lines;
    std::string m_name;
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
