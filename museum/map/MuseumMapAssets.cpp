/*
 * Hands the engine the functions that fill an empty root object with the children and components
 * of the rig, statue, effect and tourist templates, plus one function for each chapter's
 * navigation scene. The objects come from the lambdas when the engine runs them, so the
 * registration has to come before the first load of one of these templates or scenes.
 */
#include "museum/map/MuseumMapAssets.h"

#include "battle/view/render/RtsCamera.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Hierarchy.h"
#include "engine/ImageEffects.h"
#include "engine/Light.h"
#include "engine/NavMeshAgent.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "museum/map/MuseumMap.h"

using engine::NewChild;

namespace museummap {

void RegisterMuseumMapAssets() {
    engine::TemplateBuilders::Register(kRigBuilder, [](engine::GameObject& root) {
        NewChild(root, "Directional Light")->AddComponent<engine::Light>();
        engine::GameObject* rig = NewChild(root, "CameraRig");
        // The rig's authored limits: the opening zoom starts at distance 80 and tilt 80, the guides
        // bring the camera to distance 25, a focused statue sets its own nearer limits.
        auto* camera = rig->AddComponent<RtsCamera>();
        camera->MinDistance = 25;
        camera->MaxDistance = 80;
        camera->MinTilt = 25;
        camera->MaxTilt = 80;
        rig->AddComponent<engine::Camera>();
        rig->AddComponent<engine::VignetteEffect>();
        // The hall's screen, scenery that is no statue: a tap on it plays the museum's movie.
        engine::GameObject* screen = NewChild(root, "MovieScreen");
        screen->transform()->SetLocalPosition({6, 1, 7.5f});
        screen->AddComponent<engine::BoxCollider>()->size = {3, 2, 0.2f};
    });
    engine::TemplateBuilders::Register(kStatueBuilder, [](engine::GameObject& root) { NewChild(root, "model"); });
    engine::TemplateBuilders::Register(kEffectBuilder, [](engine::GameObject& root) { NewChild(root, "fx"); });
    engine::TemplateBuilders::Register(kTouristBuilder, [](engine::GameObject& root) {
        root.AddComponent<engine::NavMeshAgent>();
        auto* animation = root.AddComponent<engine::Animation>();
        for (const char* name : {"run", "stand1", "stand2", "stand3"}) {
            engine::AnimationClip clip;
            clip.name = name;
            // The first letter picks the length: "run" loops every 0.8 s, the three "stand" clips
            // every 2 s. A new clip whose name starts with 'r' would get the short length too.
            clip.length = name[0] == 'r' ? 0.8f : 2.0f;
            clip.wrapMode = engine::WrapMode::Loop;
            animation->AddClip(std::move(clip));
        }
    });
    // Chapters run from 0 to kNavScenes - 1. Each lambda holds its own copy of the floor name,
    // because the loop's string is gone by the time the scene is built.
    for (int chapter = 0; chapter < kNavScenes; ++chapter) {
        const std::string floor = "NavFloor" + std::to_string(chapter);
        engine::SceneManager::RegisterScene(MuseumMap::NavScene(chapter),
                                            [floor] { engine::GameObject::Create(floor); });
    }
}

}  // namespace museummap
