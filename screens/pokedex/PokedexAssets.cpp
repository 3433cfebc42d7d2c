#include "screens/pokedex/PokedexAssets.h"

#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Light.h"
#include "engine/Transform.h"
#include "screens/pokedex/PokedexDetails.h"

namespace pokedex {

namespace {

engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent.transform(), false);
    return child;
}

}  // namespace

void RegisterPokedexAssets() {
    engine::TemplateBuilders::Register(kLightBuilder, [](engine::GameObject& root) {
        Child(root, "Camera")->AddComponent<engine::Camera>();
        Child(root, "Light")->AddComponent<engine::Light>();
    });
    engine::TemplateBuilders::Register(kBackdropBuilder, [](engine::GameObject& root) { Child(root, "ground"); });
    engine::TemplateBuilders::Register(kModelBuilder, [](engine::GameObject& root) {
        Child(root, "body");
        engine::AnimationClip stand;
        stand.name = "stand";
        stand.length = 2;
        stand.wrapMode = engine::WrapMode::Loop;
        root.AddComponent<engine::Animation>()->AddClip(std::move(stand));
    });
    engine::TemplateBuilders::Register(kItemBuilder, [](engine::GameObject& root) { Child(root, "item"); });
    // The detail views' models show on a layer of their own, which only their stage camera sees.
    engine::LayerMask::DefineFree(PokedexSceneView::kLayer);
}

}  // namespace pokedex
