#pragma once
// A new player following the guides on a whole client (the play mode's `guide` command, the
// opening guides' tests): every frame it looks at the step the running guide waits on and answers
// it the way its kind asks, and nothing else, with the finger it is given. Touches are released at the awaited
// control's screen point (click, only-click and press waits, the dialogue boxes' next buttons, the choice options); the
// museum's drops and statue are touched on the museum map; the campaign level is tapped on the campaign map; in a
// guided battle the inputs the guide asks for go through the real battle input.
//
//     GuidePlayer player(finger);
//     player.choices[1] = 2;
//     ASSERT_TRUE(player.PlayUntil([] { return guide->Executed(1); })) << player.Failure();
//
// A wait not released within `waitLimit` (of the finger's frames) ends the play with a failure naming
// the guide, the step and the wait.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Vector2.h"

class UIFinger;

struct GuideEvent;
namespace engine {
class GameObject;
}

namespace clientapp {

class GuidePlayer {
public:
    explicit GuidePlayer(UIFinger& finger) : m_kit(finger) {}

    // The option taken at a choice, by guide (1 unless given).
    std::map<int32_t, int32_t> choices;
    // The cell the forbidden-build loop refuses, tried first, and the player's own cell after it.
    int32_t forbiddenX = 1, forbiddenY = 1;
    // Frames of the finger's clock (50 ms each in the tests' kit) a wait may last before it counts as not released.
    int32_t waitLimit = 1200;
    // Seconds of real time the whole play may last.
    int32_t realLimit = 240;

    // Plays until `done` holds (true) or a wait is not released, the real limit passes or `stop`
    // (checked before each frame with the running guide and step number) holds (false).
    bool PlayUntil(const std::function<bool()>& done,
                   const std::function<bool(int32_t guide, int32_t step)>& stop = nullptr);
    const std::string& Failure() const { return m_failure; }

    // The step numbers the guide stood on at the start of a frame, by guide, in order (a step run
    // again appears again; steps run within one frame are not seen).
    std::map<int32_t, std::vector<int32_t>> ran;
    // Each touch the player made: the guide, the step it answered and what it touched.
    struct Touch {
        int32_t guide = 0;
        int32_t step = 0;
        std::string what;
    };
    std::vector<Touch> touches;
    // The touches answering one step.
    size_t TouchesAt(int32_t guide, int32_t step) const;
    // The awaited step's kind and values, written for a failure ("Wait MuseumPickup, 5").
    static std::string Describe(const GuideEvent& e);

private:
    // Answers the wait of the running step; true when something was done.
    bool Answer(const GuideEvent& e);
    bool ClickPath(const std::string& path);
    bool ClickObject(engine::GameObject& object, const std::string& what);
    bool PickUpDrop();
    bool TapStatue(int32_t type);
    bool TapLevel(int32_t level);
    // The guided battle: a tower card dragged onto a cell, the selection of a built tower, the hero
    // skill dragged onto the boss.
    bool BuildTower();
    bool TapTower(int32_t key);
    bool CastSkill();
    // A finger from a screen point to another and up, as a card drag moves.
    void DragFinger(engine::Vector2 from, engine::Vector2 to, const std::string& what);

    UIFinger& m_kit;
    std::string m_failure;
    int32_t m_guide = 0;
    int32_t m_step = 0;
    // The cells tried by the forbidden-build loop (the first is the forbidden one).
    int32_t m_builds = 0;
};

}  // namespace clientapp
