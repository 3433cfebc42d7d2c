// The map text reader over arbitrary bytes, for every side and the light read for screens, plus
// the parameter texts. It must never crash, hang or leak: it gives a whole MapInfo or raises
// MapFormatError. The first byte chooses plain text (even) or LZF-compressed file bytes (odd).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Config.h"

namespace {

std::unique_ptr<table::Config> MakeConfig() {
    auto c = std::make_unique<table::Config>();
    for (int32_t id = -1; id <= 43; ++id) {
        if (id == 6 || id == 40) continue;  // kinds without rows stay refusable
        table::BrushDefine b;
        b.id = id;
        b.CanWalk = id % 3 != 2;
        b.Priority = (id * 7) % 5;
        b.MovePoint = 1 + id % 4;
        c->Brush.push_back(b);
    }
    table::MapLimitDefine l;
    l.ID = 1001;
    l.MapLimitType = table::MapLimitType::HeroBorn;
    c->MapLimit.push_back(l);
    c->BuildIndexes();
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<table::Config> config = MakeConfig();
    if (size == 0) return 0;
    const MapInfoLoad loader(*config);
    std::string text;
    if (data[0] & 1) {
        try {
            text = MapInfoLoad::DecodeMapFile(std::span<const uint8_t>(data + 1, size - 1));
        } catch (const MapFormatError&) {
            return 0;
        }
    } else {
        text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    }
    for (int32_t side : {0, 1, 2}) {
        std::string error;
        auto info = loader.TryStringToData(text, side, &error);
        if (!info) {
            if (error.empty()) __builtin_trap();
            continue;
        }
        // Every listed cell is reachable by its coordinates, and the chosen road is A or B.
        for (const auto& cell : info->MapGridInfoList)
            if (info->GetCell(cell->GridPosX, cell->GridPosY) != cell.get()) __builtin_trap();
        if (info->PathList != (side != 0 ? info->PathListB : info->PathListA)) __builtin_trap();
        (void)info->GetHeroPathPos();
        (void)info->IsPlaceDoor(*config);
        (void)info->Clone();
    }
    try {
        auto ui = loader.StringToDataForUI(text);
        (void)ui->InitGold();
    } catch (const MapFormatError&) {}
    (void)MapInfoLoad::ParaToDic(text);
    return 0;
}
