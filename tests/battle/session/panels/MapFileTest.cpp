// A battle load's map file: the package's copy or the hot-updated one, and every way the map
// cannot be had ending the read with a reason instead of a partial map.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "battle/session/panels/BattleMapFile.h"
#include "battle/sim/map/MapInfo.h"
#include "config/Config.h"
#include "core/CoreFixture.h"
#include "core/DataUpdateList.h"
#include "tests/battle/session/panels/PanelTestNames.h"

namespace {

using sessionpanels::kSample;

class Runner : public engine::MonoBehaviour {};

// The login manager's list and map, as the resource manager reads them.
struct HotUpdate : DataListSource {
    std::optional<DataUpdateList> list;
    DownloadMap map;
    const DataUpdateList* GetDataList() const override { return list ? &*list : nullptr; }
    DownloadMap& GetResDic() override { return map; }
};

class MapFile : public CoreTest {
protected:
    MapFile() {
        res = Add<ResManager>();
        runner = Add<Runner>();
        auto bytes = engine::Files::ReadBytes(kSample + "/Config.bin");
        EXPECT_TRUE(bytes);
        auto loaded = table::LoadConfigFile(*bytes);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        config = std::shared_ptr<const table::Config>(std::move(*loaded));
        for (const char* name : {"map1011.Text", "map1012.Text"}) {
            auto map = engine::Files::ReadBytes(kSample + "/" + name);
            EXPECT_TRUE(map);
            WriteFile(package.File(name), *map);
        }
    }
    // Reads to the end (the fetch runs on a real thread).
    BattleMapFile Read(const std::string& name) {
        BattleMapFile file;
        bool finished = false;
        auto read = [&](BattleMapFile& f) -> engine::Routine {
            co_await f.Read(name);
            finished = true;
        };
        runner->StartCoroutine(read(file));
        EXPECT_TRUE(RunUntil([&] { return finished; }));
        return file;
    }
    ResManager* res = nullptr;
    Runner* runner = nullptr;
    std::shared_ptr<const table::Config> config;
};

TEST_F(MapFile, TheMapComesFromThePackageOrFromItsHotUpdatedCopy) {
    BattleMapFile packaged = Read("map1011.Text");
    ASSERT_TRUE(packaged.Ok()) << packaged.error;
    auto own = packaged.Side(*config, 0);
    ASSERT_NE(own, nullptr) << packaged.error;
    EXPECT_EQ(own->MapId, 1011);

    // The hot update fetched a newer map1011.Text into the persistent folder.
    auto newer = engine::Files::ReadBytes(kSample + "/map1012.Text");
    ASSERT_TRUE(newer);
    WriteFile(persistent.File("map1011.Text"), *newer);
    HotUpdate hot;
    hot.list.emplace();
    hot.map["map1011.Text"] = true;
    res->SetDataListSource(&hot);
    BattleMapFile updated = Read("map1011.Text");
    ASSERT_TRUE(updated.Ok()) << updated.error;
    auto map = updated.Side(*config, 0);
    ASSERT_NE(map, nullptr) << updated.error;
    EXPECT_EQ(map->MapId, 1012);
    res->SetDataListSource(nullptr);
}

TEST_F(MapFile, AMapThatCannotBeHadEndsTheReadWithItsReason) {
    WriteFile(package.File("broken.Text"), std::string_view("not compressed at all"));
    WriteFile(package.File("garbage.Text"), Packed("no map in here"));
    WriteFile(package.File("empty.Text"), Packed(""));
    struct Case {
        const char* name;
        bool read;  // the file was read and decoded
        const char* startsWith;
    };
    const Case cases[] = {
        {"nowhere.Text", false, "Loading error : "},
        {"broken.Text", false, "Loading error : "},
        {"../map1011.Text", false, "map name refused: "},
        {"maps/map1011.Text", false, "map name refused: "},
        {"garbage.Text", true, "the map does not parse for side 0: "},
        {"empty.Text", true, "the map does not parse for side 0: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleMapFile file = Read(c.name);
        EXPECT_EQ(file.Ok(), c.read);
        EXPECT_EQ(file.Side(*config, 0), nullptr);
        EXPECT_EQ(file.error.rfind(c.startsWith, 0), 0u) << file.error;
    }
}

}  // namespace
