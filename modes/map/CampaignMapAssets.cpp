/*
 * Builds the campaign map's object trees in code and registers the builders and components under
 * the names they are asked for by. The table of anchors feeds both the world map builder and
 * WorldMapAnchors, so the two lists cannot drift apart. RegisterCampaignMap defines the icon layer
 * first, because BuildIcon puts its collider on that layer by name. CheckPointIcon and PveMapCloud
 * find the children made here by their strings, so a renamed child has to be renamed there too.
 */
#include "modes/map/CampaignMapAssets.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Hierarchy.h"
#include "engine/ImageEffects.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "modes/map/CheckPointIcon.h"
#include "modes/map/PveMapCloud.h"
#include "modes/map/PveMapTouch.h"

namespace campaignmap {
namespace {

struct Anchor {
    const char* name;
    float x;
    float z;
};

// The sample campaign: chapter 1 around x 0 to -10, chapter 2 beyond -11, chapter 3 beyond -23;
// the side-mode entrances stand in chapter 1.
constexpr Anchor kAnchors[] = {
    {"101", 4, 0},      {"102", 2, 2},     {"103", 0, 0},      {"104", -2, 2},     {"105", -4, 0},
    {"106", -6, 2},     {"107", -8, 0},    {"108", -10, 2},    {"201", -13, 0},    {"202", -17, 2},
    {"301", -25, 0},    {"World", 8, -6},  {"Endless", 6, -6}, {"Arena", 4, -6},   {"Daily", 2, -6},
    {"Dungeon", 0, -6}, {"Tower", -2, -6}, {"Ladder", -4, -6}, {"Invade", -6, -6},
};
// Indexed by chapter minus one; the loop in BuildWorldMap counts to 3 and needs an entry for each
// step.
constexpr float kLandCentres[] = {-3, -16, -27};

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, engine::Vector3 at = {}) {
    engine::GameObject* child = engine::NewChild(parent, name);
    child->transform()->SetLocalPosition(at);
    return child;
}

void BuildWorldMap(engine::GameObject& root) {
    engine::GameObject* levels = Child(root, "Level1");
    levels->SetActive(false);
    engine::GameObject* roads = Child(root, "road1");
    for (const Anchor& a : kAnchors) {
        Child(*levels, a.name, engine::Vector3{a.x, 0, a.z});
        // A leading digit marks a level: "101" gets "road_to_101", while "World" gets an anchor
        // and no road. CheckPointIcon::UpdateRoad sets its material on this renderer.
        if (a.name[0] >= '0' && a.name[0] <= '9')
            Child(*roads, std::string("road_to_") + a.name)->AddComponent<engine::MeshRenderer>();
    }
    engine::GameObject* centres = Child(root, "Center");
    for (int32_t n = 1; n <= 3; ++n) {
        const float x = kLandCentres[n - 1];
        Child(*centres, "LandCenter" + std::to_string(n), engine::Vector3{x, 0, 0});
        // Chapter 1 gets no fog centre, as PveMapCloud keeps no record for it. Chapter 2's lies at
        // x -16 - 12 = -28.
        if (n > 1) Child(*centres, "FogCenter" + std::to_string(n), engine::Vector3{x - 12, 0, 0});
    }
    // The fog starts over chapter 2's land; PveMapCloud::Load moves it when a later place is
    // already unlocked.
    Child(root, "Foggy", engine::Vector3{-16, 0, 0});
    engine::GameObject* camera = Child(root, "Camera", engine::Vector3{0, 40, 60});
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::BlurEffect>()->SetEnabled(false);
    camera->AddComponent<engine::VignetteEffect>();
}

// The body gets the parts of every level kind; CheckPointIcon::LoadIcon picks those that its level
// uses.
void BuildIcon(engine::GameObject& root) {
    // The collider's grandparent is the anchor the icon body is placed under.
    engine::GameObject* collider = Child(root, "Collider");
    collider->AddComponent<engine::BoxCollider>()->size = engine::Vector3{2, 2, 2};
    collider->SetLayerByName(PveMapTouch::kIconLayer);
    Child(root, "lock");
    Child(root, "Base");
    Child(root, "fx");
    Child(root, "fx1");
    Child(root, "fx2");
    Child(root, "logo");
    // The star clips: the count held, and the win of each new star.
    auto* stars = Child(root, "stars")->AddComponent<engine::Animation>();
    // Clip 4 is the cup, which UpdateStar plays as "star4". A win clip lasts 0.3 s, shorter than
    // the 0.4 s kStarStep, so it ends before GetStar starts the next one.
    for (int32_t n = 1; n <= 4; ++n) {
        engine::AnimationClip held;
        held.name = "star" + std::to_string(n);
        held.length = 0.5f;
        stars->AddClip(held);
        engine::AnimationClip won;
        won.name = "getstar" + std::to_string(n);
        won.length = 0.3f;
        stars->AddClip(won);
    }
}

void BuildMarker(engine::GameObject& root) { Child(root, "fx"); }

void DefineIconLayer() { engine::LayerMask::DefineFree(PveMapTouch::kIconLayer); }

}  // namespace

void RegisterCampaignMap() {
    DefineIconLayer();
    engine::TemplateBuilders::Register(kWorldMapBuilder, BuildWorldMap);
    engine::TemplateBuilders::Register(kIconBuilder, BuildIcon);
    engine::TemplateBuilders::Register(kMarkerBuilder, BuildMarker);
    engine::ComponentRegistry::Register<PveMapCloud>("PveMapCloud");
    engine::ComponentRegistry::Register<PveMapTouch>("PveMapTouch");
    engine::ComponentRegistry::Register<CheckPointIcon>("CheckPointIcon");
}

const std::vector<std::string>& WorldMapAnchors() {
    // Filled on the first call and kept for the rest of the run, so callers may hold the
    // reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Anchor& a : kAnchors) out.emplace_back(a.name);
        return out;
    }();
    return names;
}

}  // namespace campaignmap
