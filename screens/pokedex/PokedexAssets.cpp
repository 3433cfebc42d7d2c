/*
 * Registers, under the names from the header, the functions that fill in the encyclopedia's
 * template objects: stage light, backdrop, display model and battle item. Each one only adds
 * children or components to the root it is handed. The model layer is defined in the same call.
 */
#include "screens/pokedex/PokedexAssets.h"

#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Hierarchy.h"
#include "engine/LayerMask.h"
#include "engine/Light.h"
#include "engine/Transform.h"
#include "screens/pokedex/PokedexDetails.h"

using engine::NewChild;

namespace pokedex {

void RegisterPokedexAssets() {
    engine::TemplateBuilders::Register(kLightBuilder, [](engine::GameObject& root) {
        NewChild(root, "Camera")->AddComponent<engine::Camera>();
        NewChild(root, "Light")->AddComponent<engine::Light>();
    });
    engine::TemplateBuilders::Register(kBackdropBuilder, [](engine::GameObject& root) { NewChild(root, "ground"); });
    engine::TemplateBuilders::Register(kModelBuilder, [](engine::GameObject& root) {
        NewChild(root, "body");
        // The clip carries only a name, a length of 2 and looping; no curves are added here. It is
        // moved into the Animation component, so the local is not used afterwards.
        engine::AnimationClip stand;
        stand.name = "stand";
        stand.length = 2;
        stand.wrapMode = engine::WrapMode::Loop;
        root.AddComponent<engine::Animation>()->AddClip(std::move(stand));
    });
    engine::TemplateBuilders::Register(kItemBuilder, [](engine::GameObject& root) { NewChild(root, "item"); });
    // The detail views' models show on a layer of their own, which only their stage camera sees.
    engine::LayerMask::DefineFree(PokedexSceneView::kLayer);
}

}  // namespace pokedex
