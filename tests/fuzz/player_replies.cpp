// The player managers' replies and pushes as the network hands them over: the first byte picks one
// of the rows of the dispatch manifest of the player manager (the player load, rename, monthly
// card, gift offer, head, frame, exchange code, day change, error notice, energy, adverts,
// automatic play, the crystal exchange, the markets and their push, visits, the recruiting code
// and tiers, shares and the encyclopedia), then of the rune manager (upgrade, embed, weapons, remove), the tech manager
// (the forge, the exchange of tower pieces), the item manager (random chest, shop goods), the hero manager (skin put on
// and bought), the PvE mode manager's battle replies (150, 152, 153, 165, then the invasion push and replies 157, 158,
// 160, the dungeon's 179, 181 and the climbing tower's 182, 184) and the task manager's (task claim, daily point, daily
// stage), the rest is its body. Whatever decodes goes through the row's generated thunk to its manager's handler on a
// loaded player, with the managers beside it present and every single-slot callback waiting (a visit of player 8, a
// market purchase and refresh, a reward tier); nothing may crash. The next input starts from a freshly loaded player
// again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/dispatch/DispatchTable.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TechSystem.h"
#include "player/TowerSystem.h"
#include "player/WorkerSysten.h"
#include "protocol/SprotoMessages.h"
#include "protocol/meta/profile.h"
#include "protocol/meta/shop.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "protocol/player/social.h"
#include "pvp/NoticeSystem.h"
#include "pvp/PvpSystem.h"
#include "services/ChannelSdks.h"
#include "tests/support/ClientParts.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

// The player manager's rows, then the rune, tech, item and hero managers', then the PvE battle
// replies, then the task manager's, then the PvE lists and the season push, each in the manifest's order (so the first
// byte of the older inputs still picks the row it was written for).
std::vector<const netdispatch::DispatchRow*> PlayerRows() {
    std::vector<const netdispatch::DispatchRow*> rows;
    for (int manager : {netdispatch::PlayerSystemHandlers::kManagerId, netdispatch::RuneSystemHandlers::kManagerId,
                        netdispatch::TechSystemHandlers::kManagerId, netdispatch::ItemSystemHandlers::kManagerId,
                        netdispatch::HeroSystemHandlers::kManagerId})
        for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
            if (row.managerId == manager) rows.push_back(&row);
    for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
        if (row.managerId == netdispatch::PveSystemHandlers::kManagerId &&
            (row.tag == 150 || row.tag == 152 || row.tag == 153 || row.tag == 165))
            rows.push_back(&row);
    for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable()) {
        if (row.managerId == netdispatch::PveSystemHandlers::kManagerId &&
            (row.tag == 157 || row.tag == 158 || row.tag == 160 || row.tag == 179 || row.tag == 181 || row.tag == 182 ||
             row.tag == 184))
            rows.push_back(&row);
        if (row.managerId == netdispatch::TaskSystemHandlers::kManagerId) rows.push_back(&row);
    }
    // The rank and record lists and the season push.
    for (const netdispatch::DispatchRow& row : netdispatch::DispatchTable())
        if (row.managerId == netdispatch::PveSystemHandlers::kManagerId &&
            (row.tag == 155 || row.tag == 156 || row.tag == 162 || row.tag == 178 || row.tag == 186 || row.tag == 187))
            rows.push_back(&row);
    return rows;
}

struct World {
    World() {
        base::SetLogEcho(false);
        // Written and read back as the client loads its tables, so that the lookups are built.
        table::ConfigTables t;
        table::CommonDefine& common = t.Common.emplace_back();
        common.DungenMaxCount = 3;
        common.ClimbingTowerMaxCount = 5;
        common.PvpChestBaseCount = 3;
        // Exchange lists of different lengths: a count past the shorter one reaches the mended
        // path.
        common.ADGetPower = 10;
        common.CrystalGetSilver = {1000, 2000};
        common.CrystalGetSilverUseCrystal = {10};
        // Three runes of one combination and its golden rune, a weapon of three holes: the rune
        // replies reach their paths for owned runes and known weapons.
        for (auto [id, type] : {std::pair{11, table::RuneType::Red},
                                {12, table::RuneType::Green},
                                {13, table::RuneType::Blue},
                                {20, table::RuneType::Golden}}) {
            table::RuneDefine& rune = t.Rune.emplace_back();
            rune.Id = rune.RuneEnum = id;
            rune.RuneType = type;
            rune.MaxLevel = 5;
            rune.ItemId = id + 100;
            table::ItemDefine& piece = t.Item.emplace_back();
            piece.id = id + 100;
            piece.item_type = 12;
            piece.param_int = id;
        }
        table::RuneFormulaDefine& formula = t.RuneFormula.emplace_back();
        formula.Id = 1;
        formula.Goldenid = 20;
        formula.Runeid = {11, 12, 13};
        formula.Unlock_1 = formula.Unlock_2 = formula.Unlock_3 = {1, 2};
        table::RuneGodWeaponDefine& weapon = t.RuneGodWeapon.emplace_back();
        weapon.Id = 1;
        weapon.Holes = 3;
        // The Ranger with a skin, a random chest and goods for the item and hero replies to reach.
        t.Hero.emplace_back().id = 1001;
        t.Hero.back().LevelMax = 5;
        for (auto [id, type, param] : {std::tuple{10012, 23, 100192}, {502, 6, 0}, {5, 0, 0}, {1, 0, 0}}) {
            table::ItemDefine& item = t.Item.emplace_back();
            item.id = id;
            item.item_type = type;
            item.param_int = param;
            item.StackCount = 99999;
        }
        table::HeroSkinDefine& skin = t.HeroSkin.emplace_back();
        skin.id = 100192;
        skin.HeroId = 1001;
        skin.ItemId = 10012;
        skin.ItemPieceId = 10112;
        skin.ItemPieceNumber = 30;
        skin.CostType = 1;
        skin.CostNumber = 680;
        table::ShopDefine& goods = t.Shop.emplace_back();
        goods.id = 102;
        goods.PriceType = 1;
        goods.PriceValue = 60;
        goods.Items = {502, 1, 1, 5, 7};  // odd: the last is no pair
        table::TaskDefine& task = t.Task.emplace_back();
        task.id = 1;
        task.Type = 37;
        task.Number = 1;
        table::TaskGroupDefine& group = t.TaskGroup.emplace_back();
        group.id = 1;
        group.Tasks = {1};
        group.AfterGroup = {1, 2};  // itself, and one without a row
        table::DailyTaskRewardDefine& daily = t.DailyTaskReward.emplace_back();
        daily.id = 1;
        daily.Rewards1 = {1, 5};
        daily.Rewards2 = {1};  // odd
        daily.Rewards3 = {502, 1};
        auto loaded = table::ConfigFromBin(table::WriteConfigBin(t));
        if (!loaded) __builtin_trap();  // the fixture's own tables must load
        ResManager::Config = std::shared_ptr<const table::Config>(std::move(loaded).Value());
        root = engine::GameObject::Create("GameApp");
        testsupport::MakeManagers<LuaManager, HeroSystem, PveSystem, PvpSystem, MuseumSystem, NoticeSystem,
                                  BattlePassSystem, CardSetSystem, RuneSystem, TechSystem, TowerSystem, WorkerSysten,
                                  TaskSystem>(*root);
        LuaManager::Instance->RunConfigScript(
            "return { total_refresh_count = 5, total_purple_refresh_count = 3,"
            " RenameCost = function(n) return 1, 100 end, DailyoGemUpperLimit = function(s) return 50 end }");
        players = PlayerSystem::Instance;
        items = ItemSystem::Instance;
        heroes = HeroSystem::Instance;
        pve = PveSystem::Instance;
        runes = RuneSystem::Instance;
        techs = TechSystem::Instance;
        tasks = TaskSystem::Instance;
        // The campaign map counts as built, so that a pushed invasion is applied, not held.
        pve->m_map_root = root;
    }
    netdispatch::ManagerHandlers& HandlersOf(const netdispatch::DispatchRow& row) {
        if (row.managerId == netdispatch::RuneSystemHandlers::kManagerId) return *runes;
        if (row.managerId == netdispatch::TechSystemHandlers::kManagerId) return *techs;
        if (row.managerId == netdispatch::ItemSystemHandlers::kManagerId) return *items;
        if (row.managerId == netdispatch::HeroSystemHandlers::kManagerId) return *heroes;
        if (row.managerId == netdispatch::PveSystemHandlers::kManagerId) return *pve;
        if (row.managerId == netdispatch::TaskSystemHandlers::kManagerId) return *tasks;
        return *players;
    }
    // A small returning player, loaded as the reply of 100 would load it.
    void LoadFixture() {
        auto player = std::make_shared<SprotoType::player::Player>();
        player->uid(7);
        SprotoType::player::Basic& basic = player->mutable_basic();
        basic.name("Fuzz");
        basic.medal(20);
        auto crystal = std::make_shared<SprotoType::player::Item>();
        crystal->id(1);
        crystal->count(300);
        basic.mutable_items()[1] = crystal;
        auto energy = std::make_shared<SprotoType::player::Item>();
        energy->id(9);
        energy->count(40);
        basic.mutable_items()[9] = energy;
        for (int64_t id : {11, 12, 13}) {
            auto rune = std::make_shared<SprotoType::player::RuneInfo>();
            rune->id(id);
            rune->level(1);
            basic.mutable_runes()[id] = rune;
        }
        SprotoType::player::Personal& personal = player->mutable_personal();
        personal.mutable_museum().level(2);
        personal.mutable_climbing_tower().count(1);
        auto hero = std::make_shared<SprotoType::player::Hero>();
        hero->hero_id(1001);
        hero->level(3);
        basic.mutable_heroes()[1001] = hero;
        auto task = std::make_shared<SprotoType::player::Task>();
        task->task_id(1);
        task->value(1);
        auto group = std::make_shared<SprotoType::player::TaskGroup>();
        group->group_id(1);
        group->mutable_tasks()[1] = task;
        personal.mutable_task_groups()[1] = group;
        personal.mutable_daily_task_progress().task_reward_id(1);
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
        // The replies that wait for a caller find one.
        players->m_visit_player_id = 8;
        players->on_visit_receive = [](const std::shared_ptr<SprotoType::player::VisiPlayer>&) {};
        players->Action_BuyRes = [](bool, const SprotoType::BuyBlackMarketGoods::response&) {};
        players->Action_SplashRes = [](bool) {};
        players->RewardGetCallBack = [] {};
    }

    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    engine::GameObject* root = nullptr;
    PlayerSystem* players = nullptr;
    RuneSystem* runes = nullptr;
    TechSystem* techs = nullptr;
    ItemSystem* items = nullptr;
    HeroSystem* heroes = nullptr;
    PveSystem* pve = nullptr;
    TaskSystem* tasks = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    static const std::vector<const netdispatch::DispatchRow*> rows = PlayerRows();
    if (size < 1 || rows.empty()) return 0;
    const netdispatch::DispatchRow& row = *rows[data[0] % rows.size()];
    const sproto::MessageInfo* message = sproto::FindMessage(protocol::MessageTable(), row.tag);
    if (!message) __builtin_trap();  // the manifest names a tag the protocol lost
    const sproto::MessagePart& part = row.part == netdispatch::Part::Response ? message->response : message->request;
    if (!part.exists) __builtin_trap();
    // As the connection reads it: a part without fields arrives without a record.
    std::unique_ptr<sproto::SprotoTypeBase> record;
    if (part.hasFields) {
        try {
            record = part.make(std::span<const uint8_t>(data + 1, size - 1));
        } catch (const sproto::DecodeError&) {
            return 0;
        }
    }
    world.LoadFixture();
    row.call(world.HandlersOf(row), record.get());
    // A second reply of the same kind on whatever the first one left.
    row.call(world.HandlersOf(row), record.get());
    world.eng.RunFrame();
    return 0;
}
