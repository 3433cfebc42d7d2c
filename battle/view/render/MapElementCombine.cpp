/*
 * Collects map-piece templates by name and hands out copies of them, and translates between
 * neighbour patterns and tile numbers. The load routines fill ObjDic from the resource manager,
 * and GetObj reads it without loading, so a style has to be loaded before its pieces are asked
 * for. Key folds the 256 possible neighbour patterns into the 47 strings of TileKeys, whose order
 * gives the tile numbers that LoadDic47 stores.
 */
#include "battle/view/render/MapElementCombine.h"

#include <algorithm>

#include "base/AsciiCase.h"
#include "base/Log.h"
#include "core/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Waits.h"

namespace {

void AddTemplates(std::map<std::string, engine::Ref<engine::GameObject>>& dic,
                  const std::vector<engine::GameObject*>& templates) {
    for (engine::GameObject* t : templates)
        if (t && !dic.count(t->name())) dic.emplace(t->name(), engine::Ref<engine::GameObject>(t));
}

}  // namespace

engine::Routine MapElementCombine::LoadShareRes() {
    if (loadedShareRes) co_return;
    if (ResManager* res = ResManager::Instance) AddTemplates(ObjDic, res->CommonGameObjects);
    loadedShareRes = true;
}

engine::Routine MapElementCombine::LoadAll47Res(EnumMapType style) {
    if (std::find(MapTypes.begin(), MapTypes.end(), style) == MapTypes.end()) {
        co_await engine::NextFrame();
        MapTypes.push_back(style);
    }
    // Runs for a registered style too; only the registration and the frame's wait are skipped
    // then.
    if (ResManager* res = ResManager::Instance) AddTemplates(ObjDic, res->LoadAllPrefab(StyleBundle(style)));
    if (MapTypes.size() > 2) base::LogError("风格不止2个？？？！");
}

engine::GameObject* MapElementCombine::GetObj(std::string_view name) const {
    const std::string lower = base::AsciiLower(name);
    auto it = ObjDic.find(lower);
    // A template that was cached but has since been destroyed counts as missing, like an unknown
    // name.
    engine::GameObject* source = it == ObjDic.end() ? nullptr : it->second.Get();
    if (!source) {
        base::LogInfo(lower);
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(source);
    copy->SetActive(true);
    return copy;
}

// The name is taken by value because the routine can outlive the caller's string while it waits
// for the load.
engine::Routine MapElementCombine::GetLayerResourceObj(std::string name, EnumMapType style) {
    const std::string lower = base::AsciiLower(name);
    if (ObjDic.count(lower)) co_return;
    base::LogInfo("没有该风格的47图请检查" + lower);
    co_await LoadAll47Res(style);
}

void MapElementCombine::LoadDic47() {
    const auto& keys = TileKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Tiles count from 1: "456" at index 0 is tile 1, "12345678" is tile 10 and "0" is tile
        // 24. Running this again changes nothing, as emplace keeps existing entries.
        const int32_t tile = static_cast<int32_t>(i) + 1;
        StringIntDic.emplace(std::string(keys[i]), tile);
        IntStringDic.emplace(tile, std::string(keys[i]));
    }
}

std::string MapElementCombine::StyleBundle(EnumMapType style) {
    // The position is the style's enum value, and the text goes to LoadAllPrefab as it stands, so
    // both order and spelling matter. A value of 15 gives "15".
    static constexpr std::array<std::string_view, 15> names = {
        "none",  "grass", "autumn",  "ice",    "sand",     "hell",     "mountain", "test",
        "egypt", "eaet",  "village", "museum", "dungeons", "volcanon", "bermuda",
    };
    const auto index = static_cast<int32_t>(style);
    if (index >= 0 && index < static_cast<int32_t>(names.size())) return std::string(names[static_cast<size_t>(index)]);
    return std::to_string(index);
}

// With neighbours 1, 2, 3 and 4 the same, 1 is dropped because 8 is missing, while 3 stays between
// 2 and 4: the key is "234", tile 17.
std::string MapElementCombine::Key(const std::array<bool, 8>& same) {
    // A corner (odd number) counts only beside both of its sides: 1 between 8 and 2, 3 between 2
    // and 4, and so on.
    std::string key;
    for (int32_t n = 1; n <= 8; ++n) {
        bool listed = same[static_cast<size_t>(n - 1)];
        if (listed && n % 2 == 1) {
            // The ring closes here: the side before corner 1 is 8. The side after needs no wrap,
            // since the last corner is 7.
            const int32_t before = n == 1 ? 8 : n - 1;
            const int32_t after = n + 1;
            listed = same[static_cast<size_t>(before - 1)] && same[static_cast<size_t>(after - 1)];
        }
        if (listed) key += static_cast<char>('0' + n);
    }
    return key.empty() ? "0" : key;
}

const std::array<std::string_view, 47>& MapElementCombine::TileKeys() {
    // Reordering these entries would renumber the tiles.
    static constexpr std::array<std::string_view, 47> keys = {
        "456",   "45678",  "678",   "2456",    "2678",    "4568",    "468",     "4678",   "23456",  "12345678",
        "12678", "246",    "268",   "2348",    "248",     "1248",    "234",     "12348",  "128",    "2346",
        "1268",  "23468",  "24678", "0",       "6",       "4",       "48",      "8",      "2468",   "12468",
        "24568", "124678", "26",    "46",      "68",      "1234678", "1234568", "245678", "123468", "234568",
        "2",     "24",     "28",    "1245678", "2345678", "124568",  "234678",
    };
    return keys;
}
