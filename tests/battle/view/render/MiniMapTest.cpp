// The level windows' minimap on a small fixture map: which cells, events and doors get a model,
// the match form with its raised and tinted second half, the parsed-map cache and the handler
// that turns the model once it stands.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/render/MiniMapFactory.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

namespace {

using testsupport::BattleScreenKit;

struct MiniKit {
    BattleScreenKit kit;
    engine::GameObject* parent = engine::GameObject::Create("MiniMapParent");
    MiniMapFactory* factory = parent->AddComponent<MiniMapFactory>();
    ModelTouch* touch = parent->AddComponent<ModelTouch>();

    MiniKit() {
        // Templates of two brush types and the door; "Stage" has none.
        for (const char* name : {"GroundGrass", "StoneGround", "Door"}) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->AddComponent<engine::MeshRenderer>();
            go->SetActive(false);
            engine::Resources::Add(std::string("MiniMap/") + name, std::make_shared<engine::PrefabAsset>(name, go));
        }
        factory->Parent = parent->transform();
        touch->SetEnabled(false);
    }
    // Names and local positions of the minimap's objects, in the order made.
    std::vector<std::pair<std::string, engine::Vector3>> Shown() const {
        std::vector<std::pair<std::string, engine::Vector3>> out;
        for (engine::GameObject* go : factory->MiniMapList) {
            std::string name = go->name();
            if (const size_t cut = name.find("(Clone)"); cut != std::string::npos) name.resize(cut);
            out.emplace_back(name, go->transform()->localPosition());
        }
        return out;
    }
};

std::shared_ptr<BrushInfo> Brush(EnumBrushType type, float x, float y, int32_t picNum = 1) {
    auto brush = std::make_shared<BrushInfo>();
    brush->BrushType = type;
    brush->Pos = {x, y};
    brush->PicNum = picNum;
    return brush;
}

// A 4 x 4 map centred on (2, 2): a road from (0, 1), a grass cell under the road's start, grass
// of picture 0, a cell marker of type -1, a stage without a template and a stone event.
MapInfo FixtureMap(bool road) {
    MapInfo map;
    map.ActualMapL = 0;
    map.ActualMapR = 4;
    map.ActualMapD = 0;
    map.ActualMapU = 5;
    if (road) *map.PathListA = {BattleGrid(0, 1), BattleGrid(1, 1)};
    map.MapBrushInfoList = {Brush(EnumBrushType::GroundGrass, 0, 1), Brush(EnumBrushType::GroundGrass, 3, 3),
                            Brush(EnumBrushType::GroundGrass, 1, 3, 0), Brush(EnumBrushType::None, 2, 2),
                            Brush(EnumBrushType::Stage, 3, 0)};
    auto event = std::make_shared<ObjEventInfo>();
    event->BrushType = EnumBrushType::StoneGround;
    event->X = 1;
    event->Y = 0;
    map.EventInfos.ObjEventInfoList = {event};
    return map;
}

TEST(MiniMap, ADoorHidesItsCellsBrushesPictureZeroAndTypeMinusOneShowNothingAndAnEmptyRoadPlacesNoDoor) {
    using Shown = std::vector<std::pair<std::string, engine::Vector3>>;
    struct Case {
        const char* name;
        bool road;
        Shown shown;
    };
    // Centre (2, 2): cells shift by (-2, -2).
    const std::vector<Case> cases{
        {"a road", true, {{"Door", {-2, 0, -1}}, {"StoneGround", {-1, 0, -2}}, {"GroundGrass", {1, 0, 1}}}},
        {"no road", false, {{"StoneGround", {-1, 0, -2}}, {"GroundGrass", {-2, 0, -1}}, {"GroundGrass", {1, 0, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniKit k;
        base::LogCapture log;
        k.factory->InitMiniMap(FixtureMap(c.road), k.touch);
        EXPECT_EQ(k.Shown(), c.shown);
        // The stage has no template: skipped, said once.
        EXPECT_TRUE(log.Contains("minimap: no template MiniMap/Stage: skipped"));
        // The handler turns the model half a second later.
        EXPECT_FALSE(k.touch->enabled());
        k.kit.panels.StepSeconds(0.6);
        EXPECT_TRUE(k.touch->enabled());
    }
}

TEST(MiniMap, TheMatchFormShowsEveryTypedBrushOfBothHalvesTheSecondRaisedAndTinted) {
    MiniKit k;
    const MapInfo map1 = FixtureMap(true);
    MapInfo map2;
    map2.MapBrushInfoList = {Brush(EnumBrushType::StoneGround, 4, 4, 0), Brush(EnumBrushType::None, 0, 0)};
    k.factory->InitPvpMiniMap(map1, map2, k.touch);
    using Shown = std::vector<std::pair<std::string, engine::Vector3>>;
    EXPECT_EQ(k.Shown(), (Shown{{"GroundGrass", {-2, 0, -1}},
                                {"GroundGrass", {1, 0, 1}},
                                {"GroundGrass", {-1, 0, 1}},
                                {"StoneGround", {2, 0.1f, 2}}}));
    auto* renderer = k.factory->MiniMapList.back()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->name, "MiniMap/fbx/Materials/minnimaptx_1");
    // A new minimap replaces the old objects.
    k.factory->InitMiniMap(map1, k.touch);
    EXPECT_EQ(k.Shown().size(), 3u);
}

TEST(MiniMap, AMapIsFetchedOnceAndACachedNameAnswersAtOnceWithTheFirstMap) {
    MiniKit k;
    std::vector<std::shared_ptr<MapInfo>> answers;
    k.factory->InitData(
        "map1021.Text", [&](std::shared_ptr<MapInfo> map) { answers.push_back(map); }, k.parent->transform());
    // The file is read on a thread: frames until it is in, ten seconds at most.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answers.empty() && std::chrono::steady_clock::now() < end) {
        k.kit.panels.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0], nullptr);
    k.factory->InitData(
        "map1021.Text", [&](std::shared_ptr<MapInfo> map) { answers.push_back(map); }, k.parent->transform());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], answers[0]);
    // A name outside the data folder never arrives.
    base::LogCapture log;
    k.factory->InitData(
        "../secret.Text", [&](std::shared_ptr<MapInfo> map) { answers.push_back(map); }, k.parent->transform());
    k.kit.panels.Step(5);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_TRUE(log.Contains("minimap: no map file for ../secret.Text"));
}

}  // namespace
