#include "battle/view/BattleAssets.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/view/hud/BloodBarView.h"
#include "battle/view/input/BattleBuildingBar.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/FacePath.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/ShadowProjector.h"
#include "battle/view/render/ViewMarkers.h"
#include "battle/view/render/WaterEffects.h"
#include "core/ui/ItemIcon.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Hierarchy.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/RenderData.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIBuilder.h"

using engine::NewChild;

namespace battleview {
namespace {

void BuildBattleRoot(engine::GameObject& root) {
    BuildBattleCamera(*NewChild(root, "Camera"));
    engine::GameObject* shadow = NewChild(root, "ShadowProjector");
    // The projector lays the light camera's texture over the map with the shadow material.
    auto* projector = shadow->AddComponent<engine::Projector>();
    projector->material = std::make_shared<engine::Material>();
    projector->material->name = "ShadowProjector";
    projector->material->shader = "TD/ShadowProjector";
    shadow->AddComponent<ShadowProjector>();
    NewChild(root, "ShadowReceiver");
}

// The ground the input's rays hit: one flat box under the whole map, on the layer the input's
// ground rays ask for (a box on another layer would leave every drop on the map a miss).
void BuildHitObject(engine::GameObject& root) {
    BattleInput::DefineLayers();
    root.SetLayerByName("Ground");
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->size = engine::Vector3(200, 0.01f, 200);
}

// A piece keeps its water reflections as children, which the trimming removes away from the edge.
void BuildMapPiece(engine::GameObject& root) {
    NewChild(root, "reflection1");
    NewChild(root, "reflection3");
}

// The water plane of a map theme: besides its reflections, the caustics projected on the ground
// below it, the volume fog over it and the reflection probe that follows the camera's mirror image.
void BuildMapWater(engine::GameObject& root) {
    BuildMapPiece(root);
    engine::GameObject* caustics = NewChild(root, "caustics");
    caustics->AddComponent<engine::Projector>();
    caustics->AddComponent<causticsProjector>();
    engine::GameObject* fog = NewChild(root, "fog");
    auto* renderer = fog->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->name = "WaterFog";
    material->shader = "TD/WaterFog";
    renderer->SetSharedMaterial(std::move(material));
    fog->AddComponent<WaterFog>();
    engine::GameObject* probe = NewChild(root, "probe");
    probe->AddComponent<engine::ReflectionProbe>();
    probe->AddComponent<ReflectionProbeHelper>()->RenderProbe = true;
}

// The figure turns, not its plinth: the road's direction is taken when the map shows it.
void BuildMapFacingPiece(engine::GameObject& root) {
    BuildMapPiece(root);
    NewChild(root, "Rotate");
    root.AddComponent<FacePath>();
}

// A village door opens with its clip; the others stand still.
void BuildMapDoor(engine::GameObject& root) {
    auto* animation = root.AddComponent<engine::Animation>();
    engine::AnimationClip open;
    open.name = "door";
    animation->AddClip(std::move(open));
}

// One particle layer, sized by the map header's one weather group (a layer per group).
void BuildMapWeather(engine::GameObject& root) { NewChild(root, "layer1")->AddComponent<engine::ParticleSystem>(); }

void BuildUnitModel(engine::GameObject& root) { root.AddComponent<engine::Animation>(); }

void BuildEffect(engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); }

// Without the "death" clip the fading would leave the effect hanging on the unit.
void BuildFadingEffect(engine::GameObject& root) {
    BuildEffect(root);
    auto* animation = root.AddComponent<engine::Animation>();
    engine::AnimationClip death;
    death.name = "death";
    animation->AddClip(std::move(death));
    root.AddComponent<::DespawnEffect>();
}

void BuildShieldEffect(engine::GameObject& root) {
    BuildEffect(root);
    root.AddComponent<::SpawnEffect>();
}

// The banner flies over the roof; outlining it would draw a second shape above the selected tower.
void BuildBarracksModel(engine::GameObject& root) {
    BuildUnitModel(root);
    engine::GameObject* banner = NewChild(root, "banner");
    banner->AddComponent<engine::MeshRenderer>();
    banner->AddComponent<HighlighterBlocker>();
}

// One mark per stack of the rage; the stack count picks the child whose name ends in it.
void BuildOgreModel(engine::GameObject& root) {
    BuildUnitModel(root);
    engine::GameObject* rage = NewChild(root, "rage_count");
    for (const char* mark : {"rage1", "rage2", "rage3"}) NewChild(*rage, mark)->SetActive(false);
}

// A road piece lies flat on its cell; the map view tints its material by the cell's state.
void BuildRoadPiece(engine::GameObject& root) {
    auto* renderer = root.AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>();
    material->name = root.name();
    material->shader = "TD/Road";
    material->SetColor("_Color", engine::Color(1, 1, 1, 1));
    renderer->SetSharedMaterial(std::move(material));
}

void BuildSound(engine::GameObject& root) { root.AddComponent<engine::AudioSource>(); }

// The HUD widgets the spawn views take from the pool "UI", by their object names: the blood bar's
// "Bar" (red under green) and "Name", the item tips' icon with its count, the build bar's "img".
void BuildWidget(engine::GameObject& root) {
    engine::UINode node(root);
    const std::string& name = root.name();
    if (name == "BloodBar") {
        engine::UINode bar = node.Child("Bar").Size(100, 12);
        bar.Image("red").Stretch().Tint(engine::Color(1, 0, 0, 1));
        bar.Image("green").Stretch().Tint(engine::Color(0, 1, 0, 1));
        bar.Add<BloodBarView>();
        node.Text("Name").Pos(0, 20).Active(false);
    } else if (name == "TipsAddItem" || name == "BigTipsAddItem") {
        node.Image("Icon").Size(40, 40);
        node.Text("Count").Pos(40, 0);
        node.Add<ItemIcon>()->m_image_icon = node.Find("Icon").gameObject()->GetComponent<engine::Image>();
    } else if (name == "BuildingBar") {
        node.Image("img").Size(100, 12);
        node.Add<BattleBuildingBar>();
    }
}

// The input's markers by their object names, with the parts the input shows one at a time: the
// build marker's cells and move prompts, the range marker's circles and square, the rectangle's
// arrow, the blessing link's stretched part.
void BuildMarker(engine::GameObject& root) {
    const std::string& name = root.name();
    std::vector<const char*> parts;
    if (name == "arrange")
        parts = {"gow1", "gow2", "gow3", "gow4", "moveprompt1", "moveprompt2"};
    else if (name == "range")
        parts = {"Roundrange1", "Roundrange2", "Squarerange1", "skillscircle"};
    else if (name == "skilldirection")
        parts = {"direction"};
    else if (name == "blessing")
        parts = {"scale"};
    for (const char* part : parts) NewChild(root, part);
}

void BuildMiniMapPiece(engine::GameObject&) {}

}  // namespace

void BuildBattleCamera(engine::GameObject& camera) {
    camera.AddComponent<engine::Camera>();
    auto* rts = camera.AddComponent<RtsCamera>();
    rts->MinDistance = 20;
    rts->MaxDistance = 70;
    rts->MinTilt = 30;
    rts->MaxTilt = 85;
    rts->MinRotaion = -45;
    rts->MaxRotation = 45;
    rts->BoundMargin = 5;
}

void RegisterBattleAssets() {
    engine::TemplateBuilders::Register(kBattleRootBuilder, BuildBattleRoot);
    engine::TemplateBuilders::Register(kHitObjectBuilder, BuildHitObject);
    engine::TemplateBuilders::Register(kMapPieceBuilder, BuildMapPiece);
    engine::TemplateBuilders::Register(kMapFacingPieceBuilder, BuildMapFacingPiece);
    engine::TemplateBuilders::Register(kMapDoorBuilder, BuildMapDoor);
    engine::TemplateBuilders::Register(kMapWaterBuilder, BuildMapWater);
    engine::TemplateBuilders::Register(kMapWeatherBuilder, BuildMapWeather);
    engine::TemplateBuilders::Register(kUnitModelBuilder, BuildUnitModel);
    engine::TemplateBuilders::Register(kEffectBuilder, BuildEffect);
    engine::TemplateBuilders::Register(kFadingEffectBuilder, BuildFadingEffect);
    engine::TemplateBuilders::Register(kShieldEffectBuilder, BuildShieldEffect);
    engine::TemplateBuilders::Register(kBarracksModelBuilder, BuildBarracksModel);
    engine::TemplateBuilders::Register(kOgreModelBuilder, BuildOgreModel);
    engine::TemplateBuilders::Register(kRoadPieceBuilder, BuildRoadPiece);
    engine::TemplateBuilders::Register(kSoundBuilder, BuildSound);
    engine::TemplateBuilders::Register(kWidgetBuilder, BuildWidget);
    engine::TemplateBuilders::Register(kMarkerBuilder, BuildMarker);
    engine::TemplateBuilders::Register(kMiniMapPieceBuilder, BuildMiniMapPiece);
}

}  // namespace battleview
