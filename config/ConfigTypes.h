#pragma once
// Small value types that rows and presets hand out. The configuration sits below the player and
// battle layers, so it keeps its own plain forms of an item stack, a set-up tech entry and a
// set-up hero; the layers above convert them into their models.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

namespace table {

class Config;

// An item id with a count (the meta game's item stack).
struct ItemStack {
    int32_t id = 0;
    int32_t count = 0;
    bool operator==(const ItemStack&) const = default;
};

// One tower tech of a fixed battle set-up: {ID, Level, Value, no Values}.
struct SetupTech {
    int32_t ID = 0;
    int32_t Level = 0;
    int32_t Value = 0;
    std::vector<int32_t> Values;
};

// A hero of a fixed battle set-up. The player layer hands the loader a maker of its hero model
// (Config::heroModelMaker); without one a set-up keeps this plain record.
class SetupHero {
public:
    SetupHero(int32_t heroId, int32_t level, int32_t exp, int32_t star, int32_t skinId)
        : HeroId(heroId), Level(level), Exp(exp), Star(star), SkinId(skinId) {}
    virtual ~SetupHero() = default;
    // Feature id and stage pairs.
    virtual void InitFeatures(const std::vector<int32_t>& features) { Features = features; }
    virtual void UpdateSkillInfo() {}

    int32_t HeroId;
    int32_t Level;
    int32_t Exp;
    int32_t Star;
    int32_t SkinId;
    std::vector<int32_t> Features;
};

// Builds the hero model of a set-up. It is handed the configuration being prepared, which is not
// yet the published one: a model must read its tables from there.
using HeroModelMaker = std::function<std::shared_ptr<SetupHero>(const Config& config, int32_t heroId, int32_t level,
                                                                int32_t exp, int32_t star, int32_t skinId)>;

}  // namespace table
