/*
 * Gives each museum test fresh managers over a table, a clock and a random source that it
 * controls. The constructor sets the global state and creates the managers, but no player exists
 * until the test calls Load. Load builds a player record, lets the test's callback edit the museum
 * in it, passes it to PlayerSystem as a load reply, and clears the recorded requests and trace
 * last. Place, Wait, Own and Counter write straight into a museum record and fit in that callback,
 * while Sent, TraceOf, RedTips and Held read the results. Configuration, clock, channel and the
 * static unlock list outlive a test, so the destructor resets them.
 */
#pragma once
// The museum manager among the managers it reaches, on the panel test kit (panel manager, network
// manager with a recording sink, tips): a small configuration built in code with a museum of three
// statue types, the facilities it names and twelve levels, and a loaded player whose museum the
// test shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "config/Config.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/Setting.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBuilder.h"
#include "museum/MuseumRules.h"
#include "museum/MuseumSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "pvp/PvpSystem.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/log/AliyunOssController.h"
#include "support/ClientParts.h"
#include "support/PassPoints.h"
#include "support/TaskPoints.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"
#include "tests/museum/MuseumTestNames.h"

namespace museumtest {

inline constexpr int32_t kNow = 1714571100;
inline constexpr int32_t kRandomChest = 502;
inline constexpr int32_t kStardust = 2;
inline constexpr int32_t kHero = 1001;
inline constexpr int32_t kTower = 101;    // a tower tech (action type 1)
inline constexpr int32_t kWeapon = 1011;  // a weapon tech (action type 2)

// Levels 1 to 12, each 100 experience above the one below, except level 3, which is free.
inline void FillTables(table::ConfigTables& t) {
    // The fixture also creates the battle pass and task managers, and Load hands out a pass and a
    // task group, so their rows belong to the same configuration.
    testsupport::AddBattlePassRows(t);
    testsupport::AddTaskRows(t);
    {
        auto& common = t.Common.emplace_back();
        common.MuseumSilverExp = 10;
        common.MuseumDropSilverTime = 5;
        common.MuseumDropSilverDay = 2;
        common.MuseumDropPropsTime = 10;
        common.MuseumDropPropsDay = 2;
        common.MuseumDropPropsOdd = 50;
        common.MuseumDropTTL = 30;
        for (int32_t level = 1; level <= 12; ++level) {
            auto& row = t.MuseumLevel.emplace_back();
            row.Level = level;
            // A row's Exp is the cost of reaching that level from the one below. With level 3
            // free, 110 experience from level 1 pays 100 for level 2, climbs on to level 3 at once
            // and leaves 10.
            row.Exp = level == 1 || level == 3 ? 0 : 100;
        }
        for (int32_t id : {1, 5, 7, kStardust, kRandomChest}) {
            auto& item = t.Item.emplace_back();
            item.id = id;
            item.StackCount = 9999999;
            if (id == kRandomChest) item.item_type = 6;
        }
        // The id packs quality and type as StatueId does: type 1 at quality 2 becomes 20001. The
        // row is returned so that targets can be filled in, which has to happen before the next
        // row is added, as a growing table may move its rows.
        auto statue = [&](int32_t type, int32_t quality, int32_t kind, int32_t unit, int32_t exp, int32_t yield) {
            auto& row = t.MuseumStatue.emplace_back();
            row.Id = type + quality * 10000;
            row.Type = type;
            row.Quality = quality;
            row.Kind = kind;
            row.UnitID = unit;
            row.MuseumExp = exp;
            row.SilverYield = yield;
            return &row;
        };
        statue(1, 1, 3, kHero, 10, 100);
        auto* q2 = statue(1, 2, 3, kHero, 20, 200);
        // Two targets of different nature: a counter that must reach 5, and a live hero level of
        // 3. Load gives the hero level 2, so the second stays unmet until the hero rises.
        q2->TargetType1 = 33;  // attacks with the hero, a counter
        q2->TargetTypeM1 = kHero;
        q2->TargetTypeN1 = 5;
        q2->TargetType2 = 31;  // the hero's level, read live
        q2->TargetTypeM2 = kHero;
        q2->TargetTypeN2 = 3;
        auto* q3 = statue(1, 3, 3, kHero, 40, 400);
        // A pass target: the stored check point must reach 1012, which then counts as 1 of 1.
        q3->TargetType1 = 36;
        q3->TargetTypeM1 = kHero;
        q3->TargetTypeN1 = 1012;
        statue(2, 1, 2, kTower, 15, 50);
        statue(2, 2, 2, kTower, 25, 50);  // no targets: never finishes
        statue(4, 1, 1, 5004, 5, 10);
        auto* kind99 = statue(4, 2, 1, 5004, 5, 10);
        // Kind 99 has no handler, so this target cannot be judged and VerifyAchievement answers -1
        // for it.
        kind99->TargetType1 = 99;
        // The id is type times 1000 plus level, so facility 14 at level 2 is row 14002. Level 0 is
        // the state a facility has when unlocked and costs nothing; each higher level takes 50 of
        // item 5.
        auto facility = [&](int32_t type, int32_t level, int32_t museumLevel, int32_t exp, int32_t n) {
            auto& row = t.MuseumFacility.emplace_back();
            row.Id = type * 1000 + level;
            row.Type = type;
            row.Level = level;
            row.MuseumLevel = museumLevel;
            row.MuseumExp = exp;
            row.NumberN = n;
            if (level > 0) {
                row.ConsumeType1 = 5;
                row.ConsumeCount1 = 50;
            }
            return &row;
        };
        facility(1, 0, 1, 0, 100);
        facility(1, 1, 1, 30, 200);
        facility(2, 0, 1, 0, 10000);
        facility(3, 0, 1, 0, 720);
        facility(5, 0, 1, 0, 7)->TouristPond = {kRandomChest, 1, kStardust, 40};
        facility(14, 0, 1, 0, 3);
        facility(14, 1, 1, 20, 4);
        // The step to level 2 needs museum level 9, so a museum below that is refused for its
        // level even when it can pay.
        facility(14, 2, 9, 20, 5);
        // Becomes available at museum level 4, which puts levels 3 and 4 on either side of an
        // unlock.
        facility(6, 0, 4, 0, 0);
        auto& hero = t.Hero.emplace_back();
        hero.id = kHero;
        hero.Name = "hero_1001";
        // The two techs differ in action type as well as in id, which is what lets a test ask a
        // tower kind about a weapon and get nothing.
        for (auto [type, action] : {std::pair{kTower, table::TechActionType::UpgradeTowerLevel},
                                    {kWeapon, table::TechActionType::UpgradeTowerSkillLevel}}) {
            auto& tech = t.Tech.emplace_back();
            tech.TechType = type;
            tech.TechActionType = action;
            tech.Name = "tech_" + std::to_string(type);
        }
    }
}

// The edit runs after the standard rows are in, so it can change them as well as add to them. An
// empty function is skipped because calling one would throw.
inline std::shared_ptr<const table::Config> Tables(const std::function<void(table::ConfigTables&)>& edit = {}) {
    return tabletest::Prepared([&](table::ConfigTables& t) {
        FillTables(t);
        if (edit) edit(t);
    });
}

// A scripted uniform source: the queued values in order, then the lowest of the range.
struct ScriptedRandom {
    // The queue is shared rather than copied into the source, so values a test pushes after the
    // manager took its source are still drawn.
    std::shared_ptr<std::deque<int32_t>> values = std::make_shared<std::deque<int32_t>>();
    MuseumSystem::Uniform Source() const {
        return [v = values](int32_t min, int32_t max) {
            if (v->empty()) return min;
            const int32_t r = v->front();
            v->pop_front();
            // Both ends of the range are allowed. A queued value outside it fails the test but is
            // still returned, which points to a script that no longer matches the order of draws.
            EXPECT_GE(r, min);
            EXPECT_LE(r, max);
            return r;
        };
    }
};

class MuseumFixture : public ::testing::Test {
protected:
    MuseumFixture() {
        base::SetLogEcho(false);
        // Clock, channel and configuration are set before panels and managers are created, so
        // whatever these read while starting up is already the test's.
        GameTime::SetGameSystemTime(kNow);
        Setting::ChannelType = ChannelType::Lan;
        ResManager::Config = Tables();
        kit.LoadPanels();
        tips = testsupport::MakeTipsBar(kit);
        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<TechSystem, HeroSystem, TaskSystem, BattlePassSystem, PvpSystem, MuseumSystem>(*root);
        // PlayerSystem and ItemSystem are not named in the list above, yet both must exist by this
        // point, as their instances are kept here.
        players = PlayerSystem::Instance;
        techs = TechSystem::Instance;
        heroes = HeroSystem::Instance;
        pvp = PvpSystem::Instance;
        items = ItemSystem::Instance;
        museum = MuseumSystem::Instance;
        flyer = root->AddComponent<AppsFlyerHandle>();
        root->AddComponent<AliyunOssController>();
        // From here on the manager's draws come from the queue, and with an empty queue each draw
        // is the lowest value of its range.
        museum->SetRandom(random.Source());
        // The list is static and would carry entries from one test into the next, so it is emptied
        // at both ends.
        MuseumSystem::unlockStatueList_().clear();
    }
    ~MuseumFixture() override {
        // This body runs before the members are destroyed, so the kit and its managers come down
        // with no configuration set.
        ResManager::Config = nullptr;
        Setting::ChannelType = ChannelType::Tavro_Android;
        GameTime::Reset();
        MuseumSystem::unlockStatueList_().clear();
        base::SetLogEcho(true);
    }

    // A player of museum level `level` with 1000 gem stones, hero 1001 at level 2, the tower tech
    // at level 2 and the weapon at level 3 with two forged slots, and a fresh battle pass record
    // and task group whose entries take the task points; `shape` edits the museum first.
    void Load(int64_t level, const std::function<void(sp::Museum&)>& shape = {}) {
        auto player = std::make_shared<sp::Player>();
        player->uid(4242);
        sp::Basic& basic = player->mutable_basic();
        basic.name("Ann");
        auto silver = std::make_shared<sp::Item>();
        silver->id(5);
        // Item 5 is what the facility rows consume, so this pays for 20 upgrades at 50 each.
        silver->count(1000);
        basic.mutable_items()[5] = silver;
        auto hero = std::make_shared<sp::Hero>();
        hero->hero_id(kHero);
        hero->level(2);
        hero->star(1);
        basic.mutable_heroes()[kHero] = hero;
        for (auto [type, techLevel] : {std::pair{kTower, 2}, {kWeapon, 3}}) {
            auto tech = std::make_shared<sp::Tech>();
            tech->tech_type(type);
            tech->tech_level(techLevel);
            basic.mutable_techs()[type] = tech;
        }
        sp::Museum& m = player->mutable_personal().mutable_museum();
        m.level(level);
        // The maps have to be present before the callback adds to them, and the callback has to
        // finish before the reply is delivered, so that the managers load the museum in its final
        // shape.
        museum::LoadMuseum(m);
        if (shape) shape(m);
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
        // Both go to the loaded player, so they can only follow OnLoadPlayer.
        testsupport::GiveBattlePass(*BattlePassSystem::Instance);
        testsupport::GiveTaskGroup(*players->m_player, *ResManager::Config);
        // A failure here leaves Load but not the test that called it, which goes on with its next
        // line.
        ASSERT_NE(museum->museum, nullptr);
        if (TechModel* weapon = techs->GetTechByType(kWeapon)) {
            // The slots are set on the live model, after loading. Slots 1 to 3 are left alone, and
            // 30 and 12 give the sum of 42 that weapon targets read.
            weapon->m_tech_value[0] = 30;
            weapon->m_tech_value[4] = 12;
        }
        // Cleared last, so Sent and TraceOf report what the test itself caused and not the traffic
        // of loading.
        kit.sink().sent.clear();
        trace.Clear();
    }

    // Puts a statue on its place without any check or reward. The key is the type, the id's last
    // four digits: 20001 goes under 1, and a second statue of that type replaces the first.
    static void Place(sp::Museum& m, int64_t id) {
        auto statue = std::make_shared<sp::Museum::Statue>();
        statue->id(id);
        statue->type(id % 10000);
        m.mutable_statues()[id % 10000] = statue;
    }
    // The same for the map of statues unlocked but not yet placed. Nothing compares it with a
    // placed one, so a test can set up a pair the rules would refuse.
    static void Wait(sp::Museum& m, int64_t id) {
        auto statue = std::make_shared<sp::Museum::Statue>();
        statue->id(id);
        statue->type(id % 10000);
        m.mutable_unlock_statues()[id % 10000] = statue;
    }
    // Sets the level directly: no items are taken and the table is not asked whether such a row
    // exists.
    static void Own(sp::Museum& m, int64_t type, int64_t level) {
        auto f = std::make_shared<sp::Museum::Facility>();
        f->type(type);
        f->level(level);
        m.mutable_facilities()[type] = f;
    }
    // Stores the value as it is, past the add-or-raise rule. The key is kind times 100000 plus
    // subject, so kind 33 for hero 1001 is 3301001.
    static void Counter(sp::Museum& m, int64_t kind, int64_t subject, int64_t value) {
        auto a = std::make_shared<sp::Museum::Achievement>();
        a->type(museum::AchievementKey(kind, subject));
        a->value(value);
        m.mutable_achievements()[a->type()] = a;
    }

    // The requests sent, as "tag text".
    std::vector<std::string> Sent(int32_t tag) {
        std::vector<std::string> out;
        for (const auto& s : kit.sink().sent)
            if (s.tag == tag) out.push_back(s.text);
        return out;
    }
    std::vector<std::string> TraceOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : trace.Lines())
            if (line.starts_with(prefix)) out.push_back(line);
        return out;
    }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tips); }
    int32_t Held(int32_t item) const { return items->GetItemCount(item); }

    // Declared ahead of the kit, so it is constructed before the managers and destroyed after
    // them.
    SdkTrace trace;
    testsupport::PanelKit kit;
    ScriptedRandom random;
    TipsController* tips = nullptr;
    PlayerSystem* players = nullptr;
    TechSystem* techs = nullptr;
    HeroSystem* heroes = nullptr;
    PvpSystem* pvp = nullptr;
    ItemSystem* items = nullptr;
    MuseumSystem* museum = nullptr;
    AppsFlyerHandle* flyer = nullptr;
};

}  // namespace museumtest
