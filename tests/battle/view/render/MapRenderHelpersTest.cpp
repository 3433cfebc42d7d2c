// The map's rendering helpers on a bare engine: the light camera's fit around a box and the
// shadow set-up, mesh combining by material name, the caustics' material and frames, the fog's
// parameters, the reflection probe's mirror place and interval, and the quad tree's debug lines.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/XRect.h"
#include "battle/sim/quadtree/QuadTree.h"
#include "battle/view/render/MapSceneObject.h"
#include "battle/view/render/MeshCombine.h"
#include "battle/view/render/QuadTreeDebug.h"
#include "battle/view/render/ShadowProjector.h"
#include "battle/view/render/ViewMarkers.h"
#include "battle/view/render/WaterEffects.h"
#include "engine/Animator.h"
#include "engine/Asset.h"
#include "engine/Camera.h"
#include "engine/EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/RenderData.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "tests/battle/view/render/RenderTestParts.h"

namespace {

using rendertest::Child;

// Adds nothing to the engine fixture but a name of its own for this group of tests.
class MapHelpersTest : public EngineTest {};

TEST_F(MapHelpersTest, TheLightCameraFitsTheBoxAndMovesBackOnlyForCornersBehindIt) {
    struct Case {
        ShadowBox box;
        engine::Vector3 position;
        float size, farPlane;
    };
    // The camera looks along +z; corners are turned as directions from the world's origin.
    for (const Case& c :
         {Case{{{0, 0, 10}, {2, 2, 2}}, {0, 0, 10}, 1, 11}, Case{{{0, 0, 0}, {2, 2, 4}}, {0, 0, -2}, 1, 4},
          Case{{{0, 0, 0}, {6, 2, 4}}, {0, 0, -2}, 1, 4}}) {
        engine::Camera* camera = engine::GameObject::Create("Light")->AddComponent<engine::Camera>();
        ShadowUtils::SetLightCamera(c.box, *camera);
        EXPECT_EQ(camera->transform()->position(), c.position);
        EXPECT_TRUE(camera->orthographic);
        EXPECT_FLOAT_EQ(camera->nearClipPlane, 0);
        EXPECT_FLOAT_EQ(camera->farClipPlane, c.farPlane);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
        EXPECT_FLOAT_EQ(camera->aspect(), c.box.size.x / c.box.size.y);
    }
    // Turned a quarter about y, the box's x extent becomes the camera's depth: the nearest corner
    // counts whichever it is.
    engine::Camera* turned = engine::GameObject::Create("Light")->AddComponent<engine::Camera>();
    turned->transform()->SetEulerAngles(engine::Vector3{0, 90, 0});
    // The camera looks along +x, where the box reaches from -4 to 4, so it moves back to x = -4
    // and sees 8 deep.
    ShadowUtils::SetLightCamera(ShadowBox{{0, 0, 0}, {8, 2, 2}}, *turned);
    EXPECT_NEAR(turned->transform()->position().x, -4, 1e-4f);
    EXPECT_NEAR(turned->farClipPlane, 8, 1e-4f);
}

TEST_F(MapHelpersTest, TheShadowProjectorMakesItsLightCameraAndFitsTheProjectorToIt) {
    // The culling mask is built from layer names, so the names must be defined before Init asks
    // for them.
    for (const char* layer : {"Hero", "Tower", "Monster", "ShadowCast"}) engine::LayerMask::DefineFree(layer);
    engine::GameObject* go = engine::GameObject::Create("ShadowProjector");
    auto* projector = go->AddComponent<engine::Projector>();
    // Init hands the shadow texture to this material, so it is set first.
    projector->material = std::make_shared<engine::Material>();
    auto* shadow = go->AddComponent<ShadowProjector>();
    shadow->Init(engine::Vector2{10, 6}, 20, 12);
    engine::Camera* light = shadow->lightCamera.Get();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->cullingMask, engine::LayerMask::GetMask({"Hero", "Tower", "Monster", "ShadowCast"}));
    ASSERT_NE(light->targetTexture, nullptr);
    EXPECT_EQ(light->targetTexture->width, 1024);
    EXPECT_EQ(light->targetTexture->depth, 0);
    EXPECT_EQ(light->targetTexture->format, engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(light->replacementTag, "RenderType");
    // One texture links the two halves: the light camera draws the casters into it and the
    // projector lays it on the ground.
    EXPECT_EQ(projector->material->GetTexture("_ShadowTex"), light->targetTexture);
    EXPECT_EQ(shadow->b.size, (engine::Vector3{20, 10, 12}));
    // The projector must cover exactly what the camera saw. If size, aspect or planes differed,
    // the shadows would be shifted or scaled against their casters.
    EXPECT_FLOAT_EQ(projector->orthographicSize, light->orthographicSize);
    EXPECT_FLOAT_EQ(projector->aspectRatio, light->aspect());
    EXPECT_FLOAT_EQ(projector->farClipPlane, light->farClipPlane);
    EXPECT_FLOAT_EQ(projector->nearClipPlane, 0);
}

// A fresh mesh of one triangle with three corners, so the merged counts are easy to follow: three
// vertices and three indices for each piece.
std::shared_ptr<engine::Mesh> Quad() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2});
    return mesh;
}

// Hangs a drawable piece under the parent. The parents used here stand at the origin, so the local
// position given is also the world position.
engine::MeshRenderer* Piece(engine::GameObject* parent, const char* name, std::shared_ptr<engine::Material> m,
                            engine::Vector3 at) {
    engine::GameObject* go = Child(parent, name);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::MeshFilter>()->mesh = Quad();
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
}

TEST_F(MapHelpersTest, MeshesMergeByMaterialNameAndMovingOrMarkedOnesStay) {
    auto grass = std::make_shared<engine::Material>();
    grass->name = "grass";
    auto grassToo = std::make_shared<engine::Material>();
    grassToo->name = "grass";
    auto stone = std::make_shared<engine::Material>();
    stone->name = "stone";
    engine::GameObject* map = engine::GameObject::Create("Map");
    // Kept inactive while it is filled, so that MeshCombine starts with all the pieces in place.
    map->SetActive(false);
    engine::MeshRenderer* a = Piece(map, "a", grass, {0, 0, 0});
    // The battle's reference to the piece (a cell's brush object).
    auto pieceView = std::make_unique<engine::Ref<MapSceneObject>>(MapSceneObject::Of(a->gameObject()));
    Piece(map, "b", grassToo, {5, 0, 0});
    Piece(map, "c", stone, {0, 0, 5});
    // The wing itself has no animation; its parent has. Merged, it would be frozen into the still
    // mesh and no longer turn with the mill.
    engine::GameObject* mill = Child(map, "mill");
    mill->AddComponent<engine::Animation>();
    engine::MeshRenderer* wing = Piece(mill, "wing", grass, {0, 0, 0});
    engine::MeshRenderer* chest = Piece(map, "chest", grass, {0, 0, 0});
    chest->gameObject()->AddComponent<SkipCombine>();
    map->AddComponent<MeshCombine>();
    map->SetActive(true);
    Tick(0.05);
    Tick(0.05);

    engine::Transform* combine = map->transform()->Find("Combine");
    ASSERT_NE(combine, nullptr);
    // One group for each material name: "grass" for a and b, though their materials are two
    // objects, and "stone" for c.
    ASSERT_EQ(combine->childCount(), 2);
    engine::GameObject* merged = combine->GetChild(0)->gameObject();
    EXPECT_EQ(merged->name(), "grass");
    auto* renderer = merged->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), grass) << "the first material of the name draws the group";
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_TRUE(renderer->receiveShadows);
    const engine::Mesh& mesh = *merged->GetComponent<engine::MeshFilter>()->mesh;
    // Three vertices from a and three from b. The wing and the chest share the grass material, and
    // with them it would be twelve.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    // Vertex 4 is the second corner of b, (1, 0, 0), moved by b's place (5, 0, 0).
    EXPECT_EQ(mesh.vertices[4], (engine::Vector3{6, 0, 0})) << "in world space";
    // The second piece's 0, 1, 2 are raised by the three vertices before it; otherwise they would
    // draw the first piece twice.
    EXPECT_EQ(mesh.triangles, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(combine->GetChild(1)->gameObject()->name(), "stone");
    // A merged piece's object stays (the battle may still hide it), without what drew it.
    ASSERT_NE(map->transform()->Find("a"), nullptr);
    EXPECT_EQ(map->transform()->Find("a")->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(map->transform()->Find("a")->gameObject()->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_NE(pieceView->Get(), nullptr);
    // The object must still take orders after the merge, not just be found.
    pieceView->Get()->SetActive(false);
    EXPECT_NE(map->transform()->Find("mill/wing"), nullptr);
    EXPECT_NE(map->transform()->Find("chest"), nullptr);
    (void)wing;
}

TEST_F(MapHelpersTest, CausticsSetUpTheirMaterialOnceAndPlayTheirTextures) {
    for (const bool rewrite : {true, false}) {
        SCOPED_TRACE(rewrite);
        engine::GameObject* go = engine::GameObject::Create("Caustics");
        auto* projector = go->AddComponent<engine::Projector>();
        auto* caustics = go->AddComponent<causticsProjector>();
        caustics->setParameters = rewrite;
        caustics->Delay = 0.1f;
        caustics->HeightCut = 2;
        std::vector<std::shared_ptr<const engine::Texture2D>> frames;
        for (const char* n : {"c0", "c1", "c2"}) frames.push_back(std::make_shared<engine::Texture2D>(n));
        caustics->images = frames;
        // Step is called by hand with its own time, so the frames do not depend on the engine's
        // clock. Two calls with no time are needed before the material is there.
        caustics->Step(0.0f);  // finds the projector
        caustics->Step(0.0f);
        ASSERT_NE(projector->material, nullptr);
        EXPECT_EQ(projector->material->name, "Caustics Material");
        EXPECT_EQ(projector->material->GetTexture("_Caustic"), frames[0]);
        EXPECT_FLOAT_EQ(projector->material->GetFloat("_CausticsScale"), 0.33f);
        // Changed after the set-up: with setParameters on the material follows to 7, with it off
        // it keeps the 2 it was made with.
        caustics->HeightCut = 7;
        caustics->Step(0.1f);
        EXPECT_FLOAT_EQ(projector->material->GetFloat("_HeightCut"), rewrite ? 7.0f : 2.0f);
        EXPECT_EQ(projector->material->GetTexture("_Caustic"), frames[0]);
        caustics->Step(0.1f);
        EXPECT_EQ(projector->material->GetTexture("_Caustic"), frames[1]);
        // The four steps of 0.1 s fall on images 0, 1, 2 and 0 again; the third is passed without
        // a check.
        caustics->Step(0.1f);
        caustics->Step(0.1f);
        EXPECT_EQ(projector->material->GetTexture("_Caustic"), frames[0]) << "round again after the last";
    }
}

TEST_F(MapHelpersTest, TheFogTakesItsPlaceAndHalfItsMeanScale) {
    // The fog switches on this camera's depth texture, so a main camera has to exist before a fog
    // starts.
    engine::Camera* main = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
    main->isMainCamera = true;
    {
        base::LogCapture log;
        engine::GameObject::Create("Fog")->AddComponent<WaterFog>();
        EXPECT_TRUE(log.Contains("must have a mesh renderer"));
    }
    engine::GameObject* go = engine::GameObject::Create("Fog");
    // The material and the factor must be in place when the fog starts, so the object is switched
    // on after they are set.
    go->SetActive(false);
    go->transform()->SetPosition(engine::Vector3{1, 2, 3});
    go->transform()->SetLocalScale(engine::Vector3{2, 4, 6});
    go->AddComponent<engine::MeshRenderer>();
    auto* fog = go->AddComponent<WaterFog>();
    fog->FogMaterial = std::make_shared<engine::Material>();
    fog->scaleFactor = 0.5f;
    go->SetActive(true);
    EXPECT_EQ(main->depthTextureMode, engine::Camera::DepthTextureMode::Depth);
    Tick(0.05);
    const auto m = fog->waterFogObj()->material();
    // The first three numbers are the world position. The fourth is half the mean scale times the
    // factor: (2 + 4 + 6) / 3 = 4, half of it 2, times 0.5 gives 1.
    EXPECT_EQ(m->GetVector("FogParam"), (engine::Vector4{1, 2, 3, 1}));
    EXPECT_FALSE(fog->FogMaterial->HasProperty("FogParam")) << "on the renderer's own copy";

    // Standing still it keeps its value; each of its inputs that changes sets it again.
    engine::GameObject* water = engine::GameObject::Create("Water");
    // The true keeps the world position under the new parent, so nothing that goes into the
    // parameter changes yet.
    go->transform()->SetParent(water->transform(), true);
    Tick(0.05);
    EXPECT_EQ(m->GetVector("FogParam"), (engine::Vector4{1, 2, 3, 1})) << "kept its world place";
    water->transform()->SetPosition(engine::Vector3{10, 0, 0});
    Tick(0.05);
    EXPECT_EQ(m->GetVector("FogParam"), (engine::Vector4{11, 2, 3, 1})) << "a parent moved";
    water->transform()->SetLocalScale(engine::Vector3{2, 2, 2});
    Tick(0.05);
    // The child's offset doubles with the parent: 10 + 2 x 1 = 12, and 2 and 3 become 4 and 6. The
    // scales are now 4, 8 and 12 with mean 8, so the last number is 8 / 2 x 0.5 = 2.
    EXPECT_EQ(m->GetVector("FogParam"), (engine::Vector4{12, 4, 6, 2})) << "a parent grew";
    fog->scaleFactor = 1;
    Tick(0.05);
    EXPECT_EQ(m->GetVector("FogParam"), (engine::Vector4{12, 4, 6, 4})) << "the factor";
    fog->waterFogObj()->SetSharedMaterial(std::make_shared<engine::Material>());
    Tick(0.05);
    // The material is fetched anew, since m still points to the one that was replaced. No input
    // but the material changed, yet the new one must receive the value.
    EXPECT_EQ(fog->waterFogObj()->material()->GetVector("FogParam"), (engine::Vector4{12, 4, 6, 4}))
        << "a new material";
}

TEST_F(MapHelpersTest, TheProbeMirrorsTheCameraInTheGroundOrAtZeroAndRendersAtItsInterval) {
    engine::Camera* main = engine::GameObject::Create("Main")->AddComponent<engine::Camera>();
    main->isMainCamera = true;
    main->transform()->SetPosition(engine::Vector3{1, 5, 2});
    engine::GameObject* go = engine::GameObject::Create("Probe");
    auto* probe = go->AddComponent<engine::ReflectionProbe>();
    auto* helper = go->AddComponent<ReflectionProbeHelper>();
    helper->RenderProbe = true;
    // The first 0.06 s is below the interval, so the probe moves but does not render; the second
    // makes 0.12 s and renders. The place is thus updated more often than the picture.
    helper->Step(0.06f);
    EXPECT_EQ(go->transform()->position(), (engine::Vector3{1, -5, 2})) << "nothing below: the plane y = 0";
    EXPECT_EQ(probe->renderCount(), 0);
    helper->Step(0.06f);
    EXPECT_EQ(probe->renderCount(), 1) << "past 0.1 s";

    engine::GameObject* ground = engine::GameObject::Create("Water");
    ground->transform()->SetPosition(engine::Vector3{0, 1, 0});
    // A thin wide plate at height 1 lies under the camera. Mirrored in it, the camera's height 5
    // becomes 2 x 1 - 5 = -3.
    ground->AddComponent<engine::BoxCollider>()->size = engine::Vector3{100, 0.001f, 100};
    helper->Step(0.01f);
    EXPECT_NEAR(go->transform()->position().y, -3, 1e-3f);
    helper->RenderProbe = false;
    go->transform()->SetPosition(engine::Vector3{});
    // One second is far past the interval, so it is the switch alone that keeps the probe where it
    // was put.
    helper->Step(1.0f);
    EXPECT_EQ(go->transform()->position(), (engine::Vector3{})) << "off: nothing";
}

TEST_F(MapHelpersTest, TheQuadTreeDrawsEveryNodeAsFourGroundLinesChildrenFirst) {
    // The rectangle is given by its centre and size: x runs from 10 - 11 = -1 to 21, and y from 6
    // - 7 = -1 to 13. The tree's y is drawn as the world's z.
    QuadTree root(XRect(Fix64(10), Fix64(6), Fix64(22), Fix64(14)), 0, 0, 6);
    root.Split();
    QuadTreeDebug::Draw(root, engine::Color{1, 0, 0, 1});
    const auto& lines = engine::Graphics::Lines();
    // After the split there are five nodes, the root and its four children, with four lines each.
    // The children take the first 16, so the root's lines begin at index 16.
    ASSERT_EQ(lines.size(), 20u);
    // The root's outline comes last: (-1, -1) up to (-1, 13), across to (21, 13), down to (21, -1).
    const std::vector<engine::Vector3> rootCorners{{-1, 0, -1}, {-1, 0, 13}, {21, 0, 13}, {21, 0, -1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[16 + i].start, rootCorners[i]);
        // Each line ends where the next begins, and the remainder by 4 leads the last one back to
        // the first corner, so the outline is closed.
        EXPECT_EQ(lines[16 + i].end, rootCorners[(i + 1) % 4]);
        EXPECT_EQ(lines[16 + i].color, (engine::Color{1, 0, 0, 1}));
    }
    for (const engine::DebugLine& line : lines) EXPECT_EQ(line.start.y, 0);
}

}  // namespace
