// The map previews of the panel manager: the cached loads answer from the cache without reading
// again, the uncached and merged loads read every time.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/sim/map/MapInfo.h"
#include "core/ui/UIManager.h"
#include "tests/core/CoreFixture.h"
#include "tests/core/SampleDir.h"

namespace {

using coretest::kSample;

class MapPreview : public CoreTest {
protected:
    MapPreview() {
        res = Add<ResManager>();
        ui = Add<UIManager>();
        auto bytes = engine::Files::ReadBytes(kSample + "/Config.bin");
        EXPECT_TRUE(bytes);
        auto config = table::LoadConfigFile(*bytes);
        EXPECT_TRUE(config.Ok()) << config.Error();
        ResManager::Config = std::shared_ptr<const table::Config>(std::move(*config));
        auto map = engine::Files::ReadBytes(kSample + "/map1011.Text");
        EXPECT_TRUE(map);
        WriteFile(package.File("map1011.Text"), *map);
    }
    ResManager* res = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(MapPreview, ASecondCachedLoadAnswersAtOnceWithoutReadingTheFile) {
    const MapInfo* first = nullptr;
    ui->LoadMapInfo(
        "map1011.Text", [&](const MapInfo* m) { first = m; }, true);
    ASSERT_TRUE(RunUntil([&] { return first != nullptr; }));
    EXPECT_EQ(ui->CachedMapCount(true), 1u);
    ASSERT_TRUE(std::filesystem::remove(package.File("map1011.Text")));
    const MapInfo* second = nullptr;
    ui->LoadMapInfo(
        "map1011.Text", [&](const MapInfo* m) { second = m; }, true);
    EXPECT_EQ(second, first);

    // The lighter parse has a cache of its own, so it reads the (now missing) file: no answer.
    bool answered = false;
    ui->LoadMapInfo(
        "map1011.Text", [&](const MapInfo*) { answered = true; }, false);
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_FALSE(answered);
    EXPECT_EQ(ui->CachedMapCount(false), 0u);
}

TEST_F(MapPreview, UncachedAndMergedLoadsReadEachTime) {
    int loads = 0;
    // The maps handed to the callbacks live for the call.
    std::shared_ptr<MapInfo> merged;
    ui->LoadMapInfo("map1011.Text", [&](const MapInfo* m) {
        ++loads;
        EXPECT_NE(m, nullptr);
    });
    ui->LoadMapInfo("map1011.Text", "", 1, {}, 1, [&](const MapInfo* m) { merged = m->Clone(); });
    bool twoSides = false;
    ui->LoadPvpMapInfo(
        "map1011.Text", [&](const MapInfo* a, const MapInfo* b) { twoSides = a && b && a != b; }, true);
    ASSERT_TRUE(RunUntil([&] { return loads == 1 && merged && twoSides; }));
    EXPECT_EQ(ui->CachedMapCount(true), 0u);
    EXPECT_EQ(merged->MapId, 1011);
}

TEST_F(MapPreview, AMapThatCannotBeHadIsNamedInsteadOfAnsweredAndNoBuilderStillFinishes) {
    WriteFile(package.File("broken.Text"), std::string_view("not compressed"));
    std::vector<std::string> failed;
    auto sub = ui->on_map_failed.Subscribe([&](const std::string& name) { failed.push_back(name); });
    bool answered = false;
    ui->LoadMapInfo("nowhere.Text", "", 1, {}, 1, [&](const MapInfo*) { answered = true; });
    ui->LoadMapInfo("map1011.Text", "broken.Text", 1, {}, 1, [&](const MapInfo*) { answered = true; });
    ASSERT_TRUE(RunUntil([&] { return failed.size() == 2; }));
    EXPECT_FALSE(answered);
    // The files are read on the web layer's threads, so the two failures come in either order.
    EXPECT_THAT(failed, ::testing::UnorderedElementsAre("nowhere.Text", "broken.Text"));

    MapInfo map;
    bool finished = false;
    ui->MapGenerate(map, nullptr, [&] { finished = true; });
    EXPECT_TRUE(finished);
}

}  // namespace
