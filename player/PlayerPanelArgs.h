#pragma once
// The open arguments of the player's screens (player/panels/, the hero, tower and rune screens and
// the pokedex in screens/), beside the player's managers that open them:
// UIManager::Open(ShowHeroUpArgs{...}); the announcements several panels share are opened with the
// panel named, UIManager::AddTipsPanel<UIPanel::ShowNewRune>({.id = rune}).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "core/ui/UIArgs.h"
#include "protocol/player/social.h"

namespace table {
struct BattleConfig;
}

struct InfoPlayerArgs {
    // None: the own profile.
    std::shared_ptr<SprotoType::player::VisiPlayer> visit;
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::make_tuple(&InfoPlayerArgs::visit); }
};

// [id]: a hero, tower tech or rune.
struct AnnounceIdArgs {
    int32_t id = 0;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&AnnounceIdArgs::id); }
};

// [id, level]: the thing and the level it reached.
struct AnnounceLevelArgs {
    int32_t id = 0;
    int32_t level = 0;
    static constexpr size_t kRequired = 2;
    static constexpr auto Fields() { return std::make_tuple(&AnnounceLevelArgs::id, &AnnounceLevelArgs::level); }
};

// No arguments.
struct AnnounceNoArgs {
    static constexpr size_t kRequired = 0;
    static constexpr auto Fields() { return std::tuple<>(); }
};

// ShowHeroUp: [hero id, level before, level after].
struct ShowHeroUpArgs {
    int32_t heroId = 0;
    int32_t before = 0;
    int32_t after = 0;
    static constexpr size_t kRequired = 3;
    static constexpr auto Fields() {
        return std::make_tuple(&ShowHeroUpArgs::heroId, &ShowHeroUpArgs::before, &ShowHeroUpArgs::after);
    }
};

// ShowNewHero: (star-hero item id, count, true). Shows the hero the item names (`param_int`) at its
// star (`param_int_list`[0]).
struct ShowNewHeroArgs {
    int32_t itemId = 0;
    int32_t count = 0;
    bool fromItem = false;
    static constexpr size_t kRequired = 3;
    static constexpr auto Fields() {
        return std::make_tuple(&ShowNewHeroArgs::itemId, &ShowNewHeroArgs::count, &ShowNewHeroArgs::fromItem);
    }
};

// ShowNewHeroSkin: [skin id] or [skin id, amount of stardust the surplus pieces became].
struct ShowNewHeroSkinArgs {
    int32_t skinId = 0;
    int32_t converted = 0;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() {
        return std::make_tuple(&ShowNewHeroSkinArgs::skinId, &ShowNewHeroSkinArgs::converted);
    }
};

// SkinExchange: [skin piece item id, amount of stardust given for them].
struct SkinExchangeArgs {
    int32_t pieceItemId = 0;
    int32_t amount = 0;
    static constexpr size_t kRequired = 2;
    static constexpr auto Fields() {
        return std::make_tuple(&SkinExchangeArgs::pieceItemId, &SkinExchangeArgs::amount);
    }
};

struct InfoHeroArgs {
    int32_t heroId = 0;
    const table::BattleConfig* config = nullptr;
    bool locked = false;
    bool onlyClose = false;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() {
        return std::make_tuple(&InfoHeroArgs::heroId, &InfoHeroArgs::config, &InfoHeroArgs::locked,
                               &InfoHeroArgs::onlyClose);
    }
};

struct InfoTowerArgs {
    int32_t towerType = 0;
    const table::BattleConfig* config = nullptr;
    static constexpr size_t kRequired = 1;
    static constexpr auto Fields() { return std::make_tuple(&InfoTowerArgs::towerType, &InfoTowerArgs::config); }
};

struct PokedexArgs {
    int32_t pokedexId = 0;
    int32_t jumpId = 0;
    // Two whole numbers, or anything shorter, which opens like none.
    static bool FromObjects(const UIObjects& objs, PokedexArgs& out, std::string& why);
    // The loose form a stand-in is handed (the by-value road takes FromObjects's).
    static constexpr auto Fields() { return std::make_tuple(&PokedexArgs::pokedexId, &PokedexArgs::jumpId); }
};
