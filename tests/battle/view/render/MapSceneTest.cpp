// The map's scene: the tile cache and its 47-tile table, and the building of a parsed map's
// objects (ground pieces, plate, water, weather, door, reflection trimming) over real bundles read
// by the resource manager.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/view/render/MapElementCombine.h"
#include "battle/view/render/MapPreviewBuilder.h"
#include "battle/view/render/MapSceneBuilder.h"
#include "battle/view/render/MapSceneObject.h"
#include "battle/view/render/MapWeatherController.h"
#include "battle/view/render/ViewMarkers.h"
#include "config/Config.h"
#include "core/CoreFixture.h"
#include "core/ui/UIManager.h"
#include "engine/Animator.h"
#include "engine/LayerMask.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace {

// Runs the routines of a test.
class Runner : public engine::MonoBehaviour {};

// The 47-tile table: the key of every tile is the one its own neighbour set gives, and a corner
// counts only beside both its sides.
TEST(MapTiles, EveryTileKeyIsTheKeyOfItsOwnNeighboursAndTheTableGoesBothWays) {
    MapElementCombine combine;
    combine.LoadDic47();
    // Both sizes are checked because a tile number shared by two keys would shrink the inverse map
    // while the forward one still held 47 entries.
    ASSERT_EQ(combine.StringIntDic.size(), 47u);
    ASSERT_EQ(combine.IntStringDic.size(), 47u);
    for (const auto& [key, tile] : combine.StringIntDic) {
        // Entry i stands for digit i + 1, so key "128" sets entries 0, 1 and 7. The key "0" means
        // no neighbour at all and has to be skipped: '0' - '1' is -1, which as size_t would index
        // far outside the array.
        std::array<bool, 8> same{};
        if (key != "0")
            for (char digit : key) same[static_cast<size_t>(digit - '1')] = true;
        EXPECT_EQ(MapElementCombine::Key(same), key) << "tile " << tile;
        EXPECT_EQ(combine.IntStringDic.at(tile), key);
    }
    EXPECT_EQ(combine.StringIntDic.at(MapElementCombine::Key({true, true, true, true, true, true, true, true})), 10);
    EXPECT_EQ(combine.StringIntDic.at(MapElementCombine::Key({})), 24);
    // Corners without their sides: the lone corner 1 is not a key, and is dropped from a cell's key.
    EXPECT_EQ(combine.StringIntDic.count("1"), 0u);
    // The odd digits are the corners and the even ones the sides. Here corners 1, 3, 5 and 7 are
    // set without any side, so all four drop out and the key falls back to "0".
    EXPECT_EQ(MapElementCombine::Key({true, false, true, false, true, false, true, false}), "0");
    // Corner 1 stays in this key because both its sides, 2 and 8, are set too.
    EXPECT_EQ(MapElementCombine::Key({true, true, false, false, false, false, false, true}), "128");
}

TEST(MapTiles, BrushesAskForTheirPieceByKindThemeAndPicture) {
    struct Case {
        EnumBrushType type;
        EnumMapType theme;
        int32_t picture;
        const char* name;
    };
    // Treasurebox and Story append only the picture number, while GroundGrass and Tornado put the
    // theme's number first, 1 for Grass and 4 for Sand. The last row's cast value is written as
    // its own number: 6 with theme 1 gives 61, and picture 1 then gives 61^61_1.
    const Case cases[] = {
        {EnumBrushType::Treasurebox, EnumMapType::Grass, 2, "Treasurebox^Treasurebox2"},
        {EnumBrushType::GroundGrass, EnumMapType::Grass, 3, "GroundGrass1^GroundGrass1_3"},
        {EnumBrushType::Story, EnumMapType::Ice, 1, "Story^Story1"},
        {EnumBrushType::Tornado, EnumMapType::Sand, 4, "Tornado4^Tornado4_4"},
        {static_cast<EnumBrushType>(6), EnumMapType::Grass, 1, "61^61_1"},
    };
    for (const Case& c : cases) {
        BrushInfo brush;
        brush.BrushType = c.type;
        brush.MapType = c.theme;
        brush.PicNum = c.picture;
        EXPECT_EQ(MapSceneBuilder::BrushObjectName(brush), c.name);
    }
}

// A piece with two reflections under a child, so that trimming must search the descendants.
void ReflectingPiece(engine::GameObject& go) {
    engine::GameObject* body = engine::GameObject::Create("body");
    body->transform()->SetParent(go.transform(), false);
    // Trimming takes reflection1 and reflection3 and leaves reflection2, so a piece needs all
    // three names for a test to tell a trimmed piece from one that lost everything.
    for (const char* name : {"reflection1", "reflection2", "reflection3"}) {
        engine::GameObject* r = engine::GameObject::Create(name);
        r->transform()->SetParent(body->transform(), false);
    }
}

// Fixture that writes small bundles into the test package, loads them through a real ResManager
// and keeps one map root. A test takes a map from GrassMap, changes it, runs it through Generate
// and then looks for the results by name under mapRoot or through the cells' brushes.
class MapScene : public CoreTest {
protected:
    // The order matters: the template builders are registered before the bundles that name them
    // are loaded, and the manifest and bundle files are written before ResManager reads them.
    MapScene() {
        engine::TemplateBuilders::Register("Piece", [](engine::GameObject&) {});
        engine::TemplateBuilders::Register("Reflecting", ReflectingPiece);
        engine::TemplateBuilders::Register("Weather3", [](engine::GameObject& go) {
            for (const char* name : {"drops", "splash", "mist"}) {
                engine::GameObject* p = engine::GameObject::Create(name);
                p->AddComponent<engine::ParticleSystem>();
                p->transform()->SetParent(go.transform(), false);
            }
        });
        // The clip is set to play automatically so that the village test can see the map builder
        // switch this off and start the clip itself.
        engine::TemplateBuilders::Register("VillageDoor", [](engine::GameObject& go) {
            auto* animation = go.AddComponent<engine::Animation>();
            animation->playAutomatically = true;
            engine::AnimationClip clip;
            clip.name = "door";
            animation->AddClip(clip);
        });
        WriteFile(package.File("Res/Res"), std::string_view(R"({"manifest": [
            {"name": "common", "dependencies": []}, {"name": "grass", "dependencies": []},
            {"name": "ice", "dependencies": []}, {"name": "sand", "dependencies": []},
            {"name": "village", "dependencies": []}, {"name": "hut", "dependencies": []}]})"));
        // The number at the end of a grasscommon name is the theme's, so water1 belongs to Grass,
        // water4 to Sand and doorway10 to the village. Stone1^Stone1_1 keeps its capitals on
        // purpose, for the lookup that must miss it.
        Bundle("common", {{"grasscommon^backgroundcolour1", "Piece"},
                          {"grasscommon^water1", "Piece"},
                          {"grasscommon^doorway1", "Piece"},
                          {"grasscommon^backgroundcolour4", "Piece"},
                          {"grasscommon^doorway4", "Piece"},
                          {"grasscommon^water4", "Piece"},
                          {"grasscommon^doorway10", "VillageDoor"},
                          {"grasscommon^rain1", "Weather3"},
                          {"treasurebox^treasurebox2", "Piece"},
                          {"Stone1^Stone1_1", "Piece"}});
        // The grass bundle repeats the name of the shared door, but builds it with reflections.
        // Finding reflection1 under a door therefore tells which of the two was used.
        Bundle("grass", {{"groundgrass1^groundgrass1_1", "Reflecting"}, {"grasscommon^doorway1", "Reflecting"}});
        Bundle("ice", {{"groundgrass3^groundgrass3_1", "Piece"}});
        Bundle("sand", {{"groundgrass4^groundgrass4_1", "Piece"}});
        // The village bundle has no assets, yet its file exists because the village map lists that
        // style; its door comes from the common bundle.
        Bundle("village", {});
        Bundle("hut", {{"hut", "Piece"}});
        res = Add<ResManager>();
        res->LoadAssetBundleMainfest();
        // These prefabs are what LoadShareRes later copies into a combiner's dictionary, so a test
        // that wants another shared template adds it to this list first.
        res->CommonGameObjects = res->LoadAllPrefab("common");
        hitObj = std::make_shared<engine::PrefabAsset>("HitObj", engine::TemplateBuilders::Build("Piece", "HitObj"));
        engine::Resources::Add("Battle/HitObj", hitObj);
        mapRoot = engine::GameObject::Create("Map")->transform();
        // Cells hold raw pointers to these two members, so a map must not be used after the
        // fixture is gone. The id of -1 is what makes a cell count as empty in the edge test.
        ground.id = 0;
        empty.id = -1;
    }

    // Writes a bundle as JSON put together by hand: asset "hut" in bundle "hut" becomes the path
    // Assets/Res/hut/hut.prefab. Nothing is escaped, so names must not contain quotes or
    // backslashes. An empty list gives a valid bundle with an empty asset array.
    void Bundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& prefabs) {
        std::string assets;
        for (const auto& [asset, builder] : prefabs)
            assets += std::string(assets.empty() ? "" : ",") + R"({"path": "Assets/Res/)" + name + "/" + asset +
                      R"(.prefab", "type": "GameObject", "builder": ")" + builder + "\"}";
        WriteFile(package.File("Res/" + name), std::string_view(R"({"assets": [)" + assets + "]}"));
    }

    // A grass map of cells 0..5 x 0..5 (header bounds 0..6), a ring of ground cells around it so
    // that the outer cells are not at the map's edge, a grass piece on every cell, and the road
    // from (1, 1) to (4, 4). `emptyAt` cells are fillers.
    std::unique_ptr<MapInfo> GrassMap(const std::vector<BattleGrid>& emptyAt = {}) {
        auto mif = std::make_unique<MapInfo>();
        mif->MapType = EnumMapType::Grass;
        mif->MapTypes = {EnumMapType::Grass};
        mif->MapX = 6;
        mif->MapY = 6;
        mif->MapRight = 6;
        mif->MapUp = 6;
        // Both loops run from -1 to 6 and make 64 cells, of which the 36 from 0 to 5 can carry a
        // piece. The outer ring has ground but no brushes.
        for (int32_t x = -1; x <= 6; ++x)
            for (int32_t y = -1; y <= 6; ++y) {
                auto cell = std::make_shared<MapGridInfo>();
                cell->GridPosX = x;
                cell->GridPosY = y;
                const bool filler = std::count(emptyAt.begin(), emptyAt.end(), BattleGrid(x, y)) > 0;
                cell->BrushDefine = filler ? &empty : &ground;
                // A filler inside the map gets no brush either, so PieceAt answers null for it.
                if (!filler && x >= 0 && x < 6 && y >= 0 && y < 6) {
                    auto brush = std::make_shared<BrushInfo>();
                    brush->BrushType = EnumBrushType::GroundGrass;
                    brush->MapType = EnumMapType::Grass;
                    brush->PicNum = 1;
                    brush->Pos = FloatPos{static_cast<float>(x), static_cast<float>(y)};
                    // The cell's list and the map's list share one brush object, so the scene
                    // object set on it through either list is seen through the other. PieceAt
                    // depends on this.
                    cell->BrushObjInfoList.push_back(brush);
                    mif->MapBrushInfoList.push_back(brush);
                }
                mif->PosMgifDic[BattleGrid(x, y)] = cell;
                mif->MapGridInfoList.push_back(cell);
            }
        mif->IndexCells();
        *mif->PathListA = {BattleGrid(1, 1), BattleGrid(4, 4)};
        mif->PathList = mif->PathListA;
        return mif;
    }

    // Runs a world to its end; the number of frames it took.
    int32_t Generate(MapInfo& mif, Quality quality, MapElementCombine* combine = nullptr, bool events = false) {
        // The builder, the finished flag and the map are used by a coroutine that runs across
        // several ticks, so they must stay alive until the loop below has ended.
        MapSceneBuilder builder;
        builder.quality = quality;
        bool finished = false;
        auto* runner = Add<Runner>();
        // StartCoroutine runs the routine at once up to its first wait. A world that never has to
        // wait is therefore finished before the loop starts, and the frame count is 0.
        runner->StartCoroutine(builder.GenerateWorld(
            mif, mapRoot, [&] { finished = true; }, combine, events, weather));
        int32_t frames = 0;
        // The limit of 20 frames turns a world that never finishes into a failed expectation
        // instead of a hanging test.
        while (!finished && frames < 20) {
            Tick();
            ++frames;
        }
        // ASSERT_TRUE cannot be used here, because it returns without a value and this method
        // returns a count.
        EXPECT_TRUE(finished);
        Tick();  // destroyed objects go at the end of a frame
        // The clean-up tick is not counted, so a world made at once still answers 0.
        return frames;
    }

    engine::GameObject* MapChild(std::string_view name) {
        engine::Transform* t = mapRoot->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    // Null when the cell is missing, has no brush, or its first brush got no scene object; the
    // dynamic_cast also turns a null or foreign obj into null. Only the first brush of the cell is
    // looked at.
    engine::GameObject* PieceAt(const MapInfo& mif, int32_t x, int32_t y) {
        const MapGridInfo* cell = mif.GetCell(x, y);
        auto* obj = cell && !cell->BrushObjInfoList.empty()
                        ? dynamic_cast<MapSceneObject*>(cell->BrushObjInfoList[0]->obj)
                        : nullptr;
        return obj ? obj->gameObject() : nullptr;
    }
    // Checks just the two reflections that trimming removes, and is true only if both are still
    // there. A false answer does not tell which one is gone.
    static bool HasReflections(engine::GameObject* piece) {
        return piece->transform()->FindDeep("reflection1") && piece->transform()->FindDeep("reflection3");
    }

    ResManager* res = nullptr;
    std::shared_ptr<engine::PrefabAsset> hitObj;
    engine::Transform* mapRoot = nullptr;
    table::BrushDefine ground;
    table::BrushDefine empty;
    // Filled by the map builder through the reference that Generate passes on. Generate itself
    // does not clear it between worlds.
    std::vector<MapWeatherController*> weather;
};

TEST_F(MapScene, TheSharedTemplatesComeOnceAndANewStyleTakesAFrameMoreThanAKnownOne) {
    MapElementCombine combine;
    // The hut is not in the common bundle, so finding it in ObjDic shows that the list, and not
    // the bundle, decides what is shared.
    res->CommonGameObjects.push_back(res->LoadPrefab("hut"));
    auto* runner = Add<Runner>();
    runner->StartCoroutine(combine.LoadShareRes());
    const size_t shared = combine.ObjDic.size();
    EXPECT_TRUE(combine.loadedShareRes);
    EXPECT_TRUE(combine.ObjDic.count("hut"));
    // With the list emptied, a second load that rebuilt the dictionary would lose its entries; the
    // unchanged size shows that they stay.
    res->CommonGameObjects.clear();
    runner->StartCoroutine(combine.LoadShareRes());
    EXPECT_EQ(combine.ObjDic.size(), shared);

    bool done = false;
    // A coroutine lambda keeps its captures in the closure object and not in the coroutine's
    // frame, so the lambda needs a name and must outlive every routine started from it.
    auto load = [&](EnumMapType style) -> engine::Routine {
        co_await combine.LoadAll47Res(style);
        done = true;
    };
    runner->StartCoroutine(load(EnumMapType::Grass));
    // The first load of a style waits for one frame, so it is still open here and done after a
    // single Tick.
    EXPECT_FALSE(done);
    Tick();
    EXPECT_TRUE(done);
    // The shared door wins over the grass bundle's own of that name.
    engine::GameObject* door = combine.GetObj("grasscommon^doorway1");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->transform()->FindDeep("reflection1"));
    EXPECT_TRUE(door->activeSelf());
    // Without this reset the flag left from the first load would let the next check pass. There is
    // no Tick before that check, since a known style must finish inside StartCoroutine.
    done = false;
    runner->StartCoroutine(load(EnumMapType::Grass));
    EXPECT_TRUE(done);
    // Loading Grass twice leaves one entry, so the list can be used to count distinct styles.
    EXPECT_EQ(combine.MapTypes, std::vector<EnumMapType>{EnumMapType::Grass});

    // Lookups lower-case the name, so a template named with capitals is never found.
    EXPECT_NE(combine.GetObj("GroundGrass1^GroundGrass1_1"), nullptr);
    EXPECT_EQ(combine.GetObj("Stone1^Stone1_1"), nullptr);

    // The capture has to stand before the third style is loaded, so that the error is written
    // while it listens.
    base::LogCapture log;
    runner->StartCoroutine(load(EnumMapType::Ice));
    Tick();
    runner->StartCoroutine(load(EnumMapType::Sand));
    Tick();
    // The third style is still recorded: going past two styles logs an error but does not stop the
    // load.
    EXPECT_EQ(combine.MapTypes.size(), 3u);
    // Lines() answers a copy: one copy for both ends.
    const auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
        return l.level == base::LogLevel::Error && l.text == "风格不止2个？？？！";
    }));
}

TEST_F(MapScene, TheOwnSideGetsHitPlateWaterWeatherPiecesAndTheDoorAtTheRoadsStart) {
    auto mif = GrassMap();
    mif->CurrentMapAir = EnumMapAir::Rain;
    // Each group reads as particle limit, emission rate, shape width and shape height. The third,
    // "300_40_7_8", gives the mist 300 particles, a rate of 40 and a shape of (7, 8, 1).
    mif->WeatherPara = {"100_20_3_4", "200_30_5_6", "300_40_7_8"};
    auto zero = std::make_shared<BrushInfo>();
    zero->BrushType = EnumBrushType::Stone;
    zero->PicNum = 0;
    // The position lies well outside the cells 0 to 5, so counting this brush would pull the lower
    // x bound below 0 and push the upper y bound past 5.
    zero->Pos = FloatPos{-7.5f, 9.5f};
    mif->MapBrushInfoList.push_back(zero);
    Generate(*mif, Quality::High);

    engine::GameObject* hit = MapChild("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->transform()->localPosition(), engine::Vector3(0, 0, 0));
    engine::GameObject* plate = MapChild("grasscommon^backgroundcolour1(Clone)");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->transform()->localPosition(), engine::Vector3(3, 0, 3));
    EXPECT_EQ(plate->transform()->localScale(), engine::Vector3(360, 360, 1));
    EXPECT_NE(MapChild("grasscommon^water1(Clone)"), nullptr);

    // Three particle children, set in child order from the three weather groups.
    ASSERT_EQ(weather.size(), 3u);
    const char* names[] = {"drops", "splash", "mist"};
    for (size_t i = 0; i < weather.size(); ++i) {
        EXPECT_EQ(weather[i]->gameObject()->name(), names[i]);
        ASSERT_NE(weather[i]->Ps, nullptr);
        EXPECT_EQ(weather[i]->Ps->main.maxParticles, 100 * static_cast<int32_t>(i + 1));
        EXPECT_EQ(weather[i]->Ps->emission.rateOverTime, 20.0f + 10.0f * static_cast<float>(i));
        EXPECT_EQ(weather[i]->Ps->shape.scale, engine::Vector3(3.0f + 2 * i, 4.0f + 2 * i, 1));
    }
    EXPECT_EQ(weather[0]->transform()->parent()->localPosition(), engine::Vector3(2, 0, 2));

    engine::GameObject* piece = PieceAt(*mif, 2, 3);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->transform()->parent(), mapRoot);
    // The cell's y becomes the scene's z, and the height of 0.01 puts the piece just above the
    // plate, which lies at 0.
    EXPECT_EQ(piece->transform()->localPosition(), engine::Vector3(2, 0.01f, 3));
    // Picture 0 gets no object and leaves the bounds.
    EXPECT_EQ(zero->obj, nullptr);
    EXPECT_EQ(mif->MinBounds, BattleGrid(0, 0));
    EXPECT_EQ(mif->MaxBounds, BattleGrid(5, 5));

    engine::GameObject* door = MapChild("door");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->activeSelf());
    EXPECT_EQ(door->transform()->localPosition(), engine::Vector3(1, 0.01f, 1));
    auto* box = door->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, engine::Vector3(1, 1, 1));
}

TEST_F(MapScene, OtherSidesAndLowerQualitiesLeaveOutTheirObjects) {
    struct Case {
        const char* what;
        int32_t side;
        Quality quality;
        EnumMapType type;
        bool hit, water, weather;
    };
    // The hit flag also covers the plate, since both come or stay away together. The common bundle
    // does hold a water4, so the missing water of the sand case is due to the theme and not to a
    // missing asset.
    const Case cases[] = {
        {"side 1", 1, Quality::High, EnumMapType::Grass, false, false, false},
        {"side 2", 2, Quality::High, EnumMapType::Grass, false, false, false},
        {"medium", 0, Quality::Medium, EnumMapType::Grass, true, true, false},
        {"low drops the plain water", 0, Quality::Low, EnumMapType::Grass, true, false, false},
        {"sand has no water", 0, Quality::High, EnumMapType::Sand, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mif = GrassMap();
        mif->BattleSide = c.side;
        // Only the map's main type changes. MapTypes and the brushes stay Grass, so the ground
        // pieces still come from the grass bundle in the sand case.
        mif->MapType = c.type;
        mif->CurrentMapAir = EnumMapAir::Rain;
        mif->WeatherPara = {"1_2_3_4", "1_2_3_4", "1_2_3_4"};
        // The plain water is looked up in the whole scene: the earlier cases' maps go first.
        engine::Object::Destroy(mapRoot->gameObject());
        // Destroy takes effect at the end of a frame, so without this tick the old map would still
        // be in the scene when the next world looks for its water.
        Tick();
        mapRoot = engine::GameObject::Create("Map")->transform();
        Generate(*mif, c.quality);
        const std::string n = std::to_string(static_cast<int32_t>(c.type));
        EXPECT_EQ(MapChild("Hit") != nullptr, c.hit);
        EXPECT_EQ(MapChild("grasscommon^backgroundcolour" + n + "(Clone)") != nullptr, c.hit);
        EXPECT_EQ(MapChild("grasscommon^water" + n + "(Clone)") != nullptr, c.water);
        EXPECT_EQ(MapChild("grasscommon^rain1(Clone)") != nullptr, c.weather);
        EXPECT_EQ(weather.size(), c.weather ? 3u : 0u);
        // Ground pieces and the door are expected in every case, whatever the side, quality or
        // theme.
        EXPECT_NE(PieceAt(*mif, 2, 2), nullptr);
        EXPECT_NE(MapChild("door"), nullptr);
    }
}

TEST_F(MapScene, ReflectionsAreTrimmedInsideAndKeptAtTheEdgeAndOnTheOuterRing) {
    // (2, 5) is the only empty cell beside (3, 4): it lies at (x - 1, y + 1).
    auto mif = GrassMap({BattleGrid(2, 5)});
    Generate(*mif, Quality::High);
    EXPECT_TRUE(MapSceneBuilder::IsEdge(*mif->GetCell(3, 4), *mif));
    EXPECT_FALSE(MapSceneBuilder::IsEdge(*mif->GetCell(2, 2), *mif));
    // A neighbour that is not there counts as empty.
    EXPECT_TRUE(MapSceneBuilder::IsEdge(*mif->GetCell(6, 6), *mif));

    EXPECT_TRUE(HasReflections(PieceAt(*mif, 3, 4)));
    engine::GameObject* inner = PieceAt(*mif, 2, 2);
    EXPECT_FALSE(inner->transform()->FindDeep("reflection1"));
    EXPECT_FALSE(inner->transform()->FindDeep("reflection3"));
    EXPECT_TRUE(inner->transform()->FindDeep("reflection2"));
    // The loop's outer ring is never trimmed, though these cells are not at the edge.
    for (BattleGrid ring : {BattleGrid(0, 0), BattleGrid(5, 2), BattleGrid(2, 0), BattleGrid(4, 5)}) {
        SCOPED_TRACE(std::to_string(ring.x) + "," + std::to_string(ring.y));
        // Checking that the cell is not an edge shows that its reflections are kept by the ring
        // rule alone. Cell (4, 5), for example, borders columns 3 to 5 and so does not touch the
        // filler at (2, 5).
        EXPECT_FALSE(MapSceneBuilder::IsEdge(*mif->GetCell(ring.x, ring.y), *mif));
        EXPECT_TRUE(HasReflections(PieceAt(*mif, ring.x, ring.y)));
    }
}

TEST_F(MapScene, AnEmptyRoadLeavesTheDoorInactiveAndAVillageDoorPlaysItsClip) {
    auto mif = GrassMap();
    mif->PathListA->clear();
    Generate(*mif, Quality::High);
    engine::Transform* door = mapRoot->Find("door");
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->gameObject()->activeSelf());

    auto village = GrassMap();
    village->MapType = EnumMapType::Village;
    // Grass stays in the list because the brushes of this map still ask for grass pieces.
    village->MapTypes = {EnumMapType::Grass, EnumMapType::Village};
    // The first map is not destroyed and keeps its inactive door, so the village needs its own
    // root for MapChild to find the right one.
    mapRoot = engine::GameObject::Create("Map")->transform();
    Generate(*village, Quality::High);
    auto* animation = MapChild("door")->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_FALSE(animation->playAutomatically);
    EXPECT_TRUE(animation->IsPlaying("door"));
}

TEST_F(MapScene, OneCombinerServesEveryWorldOfALoadAndEventModelsComeOnlyWhenAsked) {
    auto config = std::make_shared<table::Config>();
    table::TowerDefine tower;
    tower.id = 7001;
    tower.Model = "hut";
    config->Tower.push_back(tower);
    // The indexes are built after the tower is added, so that it can be found by its id.
    config->BuildIndexes();
    ResManager::Config = config;
    auto mif = GrassMap();
    auto box = std::make_shared<ObjEventInfo>();
    box->BrushType = EnumBrushType::Treasurebox;
    box->X = 2;
    box->Y = 3;
    // For a treasure box the event string is the picture number, so "2" asks for treasurebox2. For
    // a neutral tower it is the id of a tower, whose Model names the prefab.
    box->EventStr = "2";
    auto neutral = std::make_shared<ObjEventInfo>();
    neutral->BrushType = EnumBrushType::NeutralTower;
    neutral->X = 4;
    neutral->Y = 1;
    neutral->EventStr = "7001";
    // A copy of the neutral tower whose id, 99, matches no tower in the config; the world must
    // still be finished with it in the list.
    auto nowhere = std::make_shared<ObjEventInfo>(*neutral);
    nowhere->EventStr = "99";
    mif->EventInfos.ObjEventInfoList = {box, neutral, nowhere};

    MapElementCombine combine;
    EXPECT_EQ(Generate(*mif, Quality::High, &combine, false), 1);
    // This has to be checked before the second world, which is built under the same root and does
    // bring the box.
    EXPECT_EQ(MapChild("treasurebox^treasurebox2(Clone)"), nullptr);
    auto other = GrassMap();
    // Side 1 gets no hit plate, but the event models below are still expected, so they depend on
    // the events flag and not on the side.
    other->BattleSide = 1;
    other->EventInfos.ObjEventInfoList = mif->EventInfos.ObjEventInfoList;
    // The style is known to the shared combiner now: the world is made in the frame it starts.
    EXPECT_EQ(Generate(*other, Quality::High, &combine, true), 0);
    EXPECT_EQ(combine.MapTypes.size(), 1u);
    engine::GameObject* treasure = MapChild("treasurebox^treasurebox2(Clone)");
    ASSERT_NE(treasure, nullptr);
    EXPECT_EQ(treasure->transform()->localPosition().x, 2);
    EXPECT_NE(treasure->GetComponent<SkipCombine>(), nullptr) << "the mesh combining leaves the box alone";
    engine::GameObject* model = MapChild("hut(Clone)");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->localPosition(), engine::Vector3(4, 0, 1));
    EXPECT_EQ(model->layer(), engine::LayerMask::NameToLayer("UI"));
}

TEST_F(MapScene, CellObjectsAreTheFirstPieceOfTheCellOrANewInactiveObject) {
    auto mif = GrassMap();
    Generate(*mif, Quality::High);
    EXPECT_EQ(MapSceneBuilder::FindCellObject(*mif, mapRoot, 2, 2), PieceAt(*mif, 2, 2));
    EXPECT_EQ(MapSceneBuilder::FindCellObject(*mif, mapRoot, 2, 2, EnumBrushType::GroundGrass), PieceAt(*mif, 2, 2));
    // The two ways to miss: a cell without a brush of the wanted kind, and a cell that is not on
    // the map. Both give a new object under the root instead of null, so callers need no null
    // check but do add an object to the scene.
    for (engine::GameObject* made : {MapSceneBuilder::FindCellObject(*mif, mapRoot, 2, 2, EnumBrushType::Statue),
                                     MapSceneBuilder::FindCellObject(*mif, mapRoot, 40, 41)}) {
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(made->activeSelf());
        EXPECT_EQ(made->transform()->parent(), mapRoot);
    }
    // The new object is placed from the coordinates asked for, even though no such cell exists.
    EXPECT_EQ(MapSceneBuilder::FindCellObject(*mif, mapRoot, 40, 41)->transform()->localPosition(),
              engine::Vector3(40, 0, 41));
}

TEST_F(MapScene, ThePanelManagersPreviewBuildsWithItsEventModelsThroughTheInstalledBuilder) {
    auto* ui = Add<UIManager>();
    auto* builder = Add<MapPreviewBuilder>();
    // The application root installs it once every manager stands.
    ui->SetMapBuilder(builder);
    auto mif = GrassMap();
    auto box = std::make_shared<ObjEventInfo>();
    box->BrushType = EnumBrushType::Treasurebox;
    box->EventStr = "2";
    mif->EventInfos.ObjEventInfoList = {box};
    bool finished = false;
    ui->MapGenerate(*mif, mapRoot, [&] { finished = true; });
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_NE(MapChild("treasurebox^treasurebox2(Clone)"), nullptr);
    EXPECT_NE(PieceAt(*mif, 2, 2), nullptr);
    // This second run is started with an empty callback and gets no tick, so it is still under way
    // when counted. The count of 1 also shows that the finished first run has been dropped.
    ui->MapGenerate(*mif, engine::GameObject::Create("Map")->transform(), {});
    EXPECT_EQ(builder->RunCount(), 1u);
    // The builder is destroyed in the middle of a run, and the panel manager must then answer null
    // instead of a dangling pointer.
    engine::Object::DestroyImmediate(builder);
    EXPECT_EQ(ui->mapBuilder(), nullptr);
}

}  // namespace
