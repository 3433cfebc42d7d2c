#pragma once
// The scripted opening scene played inside a battle: a statue breaks, a goblin falls, the hero
// steps out and walks in (Step, Step1, Step2, Step3), and the assistant walks a path (AssistMove).
// Written once for both tutorial runners: the guide manager holds its `waiting` through the fade
// and passes no done actions; the graph runner passes done actions and holds nothing.
//
// The routines run on the runner's component (they end with it); the scene's objects live under
// "guide", an object under the battle's root, so they go with the battle. The battle's camera,
// input, map and hero view are reached through GuideManager::BattleView().
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/LifeToken.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
}

// The templates the guide makes in a battle by name (the scene's characters, the hero's statue,
// the boss's arrival effect); the sample data check asks the bundles for each.
inline constexpr std::array<const char*, 5> kGuideBattleTemplates = {"sculpture", "assistantnpc", "goblinnpc1",
                                                                     "prometheus", "bosscoming"};

// The scene's objects, fields of the runner.
struct GuideSceneObjects {
    engine::Ref<engine::GameObject> guideGo;
    engine::Ref<engine::GameObject> sculptureGo;
    engine::Ref<engine::GameObject> assistGo;
    engine::Ref<engine::GameObject> heroGo;
    engine::Ref<engine::GameObject> monsterGo;
    // Walking speed of the scene's characters, units per second.
    float moveSpd = 1;
};

class GuideScene {
public:
    using Done = std::function<void()>;
    struct Runner {
        // An object by its path ("BattleRoot/Map/door", "UIRoot/Guide/BlackGround").
        std::function<engine::GameObject*(const std::string&)> find;
        // Starts a routine on the runner's component (the fade that Step leaves running).
        std::function<void(engine::Routine)> start;
        // The fade holds the runner while it lasts (the guide manager's `waiting`); none: nothing.
        std::function<void(bool)> hold;
        // The graph runner logs "FadeIn".
        bool logFadeIn = false;
    };

    GuideScene(GuideSceneObjects& objects, Runner runner) : m_objects(objects), m_runner(std::move(runner)) {}

    engine::Routine Step(Done done = {});
    engine::Routine Step1(Done done = {});
    engine::Routine Step2(Done done = {});
    engine::Routine Step3(Done done = {});
    engine::Routine HeroMove();
    engine::Routine FadeIn();
    // Each point (x, y) is the ground point (x, 0, y).
    engine::Routine AssistMove(std::vector<engine::Vector2> points, Done done = {});

    // Turns the character's child "Rotate" (at any depth; none: nothing) toward the world position.
    static void FaceToPos(engine::GameObject* character, engine::Vector3 pos, bool immediately);
    // Shows or hides the children "Character" and "Prometheusmod" (at any depth).
    static void SetHeroVisible(engine::GameObject* heroView, bool visible);

private:
    GuideSceneObjects& m_objects;
    Runner m_runner;
};
