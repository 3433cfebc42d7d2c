/*
 * Turns the name of a sample set-up into a battle ready to be run. Run gets the sides from Sides,
 * which reads the set-up file and takes configuration and maps from the one data folder that Data
 * loads. Guide then reaches the hooks of one side of a finished run. Each failure on the way is
 * thrown as std::runtime_error, so callers need no error checks of their own.
 */
#pragma once
// Sample battles (data/sample/battles/) made through the facade with the guide hooks' maker
// installed, as the battle loading makes played battles.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/convert/RunFiles.h"
#include "battle/run/BattleRun.h"
#include "engine/Files.h"
#include "tools/battlerun/Play.h"
#include "tutorial/BattleGuide.h"

namespace samplebattles {

inline battlerun::DataFolder& Data() {
    // Loaded once and shared by later calls. If loading throws, the static stays unset and the
    // next call tries again.
    static std::unique_ptr<battlerun::DataFolder> data = [] {
        auto loaded = battlerun::DataFolder::Load(SAMPLE_DATA_DIR);
        if (!loaded) throw std::runtime_error(loaded.Error());
        return std::move(*loaded);
    }();
    return *data;
}

inline std::vector<BattleRun::SideSetup> Sides(const std::string& name) {
    const std::string file = std::string(SAMPLE_SETUPS_DIR) + "/" + name + ".json";
    auto text = engine::Files::ReadText(file);
    if (!text) throw std::runtime_error("no " + file);
    auto setup = battlerun::ReadSetup(*text, file);
    if (!setup) throw std::runtime_error(setup.Error());
    std::vector<BattleRun::SideSetup> sides;
    for (const battlerun::SideSpec& spec : setup->sides) {
        auto info = battlerun::MakeInfo(spec, Data().Config());
        if (!info) throw std::runtime_error(info.Error());
        // The map depends on the info made just before, through its MapID, and on which side of
        // that map the set-up names.
        auto map = Data().Map((*info)->MapID, spec.mapSide);
        if (!map) throw std::runtime_error(map.Error());
        sides.push_back({*info, *map, {}, {}});
    }
    return sides;
}

// A sample set-up's run, with the guide hooks unless `withGuide` is false.
inline std::unique_ptr<BattleRun> Run(const std::string& name = "campaign-1011", bool withGuide = true) {
    BattleSystems systems;
    if (withGuide) systems.Views.BattleGuide = &BattleGuide::Make;
    std::vector<BattleRun::SideSetup> sides = Sides(name);
    auto run = sides.size() == 1
                   ? BattleRun::Make(Data().Config(), std::move(sides[0]), systems)
                   : BattleRun::MakePair(Data().Config(), std::move(sides[0]), std::move(sides[1]), systems);
    if (!run) throw std::runtime_error(run.Error());
    return std::move(*run);
}

inline BattleGuide& Guide(BattleRun& run, size_t side = 0) {
    BattleGuide* guide = BattleGuide::Of(&run.Side(side));
    if (!guide) throw std::runtime_error("no guide");
    return *guide;
}

}  // namespace samplebattles
