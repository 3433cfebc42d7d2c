#pragma once
// The rune and line-up managers among the managers they reach, on the panel test kit (panel
// manager, network manager with a recording sink, tips): a small configuration built in code with
// runes, one combination, two rune weapons and heroes, and a player loaded as the reply of 100
// would load it. The stand-ins' calls (task points) come back through the trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "core/ResManager.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/ui/UIBuilder.h"
#include "player/CardSetSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "player/TowerSystem.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "services/ChannelSdks.h"
#include "support/ClientParts.h"
#include "support/PassPoints.h"
#include "support/ui/PanelKit.h"
#include "support/ui/TipsLine.h"
#include "tests/config/ConfigFixture.h"

namespace runeteamtest {

// Runes: three of one combination (red, green, blue), an outsider, and two golden runes; each
// rune's piece item is its id + 100.
inline constexpr int32_t kRed = 11, kGreen = 12, kBlue = 13, kOutsider = 14, kGolden = 20, kLoneGolden = 21;
inline constexpr int32_t PieceOf(int32_t rune) { return rune + 100; }
// Weapon 1 has 3 holes, weapon 2 has 4.
inline constexpr int32_t kThreeHoles = 1, kFourHoles = 2;
inline constexpr int32_t kGemStone = 5;
// Hero 1001 (owned, 4 slots), hero 1002 (not owned, 2 slots).
inline constexpr int32_t kOwnedHero = 1001, kOtherHero = 1002;

// The weapon reply: weapon id -> (slot index, rune id) in reply order.
using WeaponSlots = std::vector<std::pair<int64_t, std::vector<std::pair<int64_t, int64_t>>>>;
inline SprotoType::GetRuneWeaponInfo::response WeaponReply(const WeaponSlots& weapons) {
    SprotoType::GetRuneWeaponInfo::response reply;
    for (const auto& [id, slots] : weapons) {
        auto weapon = std::make_shared<SprotoType::runeWeapon::RuneInWeapon>();
        weapon->weapon_id(id);
        for (const auto& [index, rune] : slots) {
            auto slot = std::make_shared<SprotoType::runeWeapon::RuneWeaponInfo>();
            slot->index(index);
            slot->rune_id(rune);
            weapon->mutable_slots().insert_or_assign(index, slot);
        }
        reply.mutable_rune_weapons().insert_or_assign(id, weapon);
    }
    return reply;
}

// What the manager asked of the rune screen and the main screen's marker, one line per call.
class RecordingRuneViews : public RuneWeaponView, public RuneMarkerView {
public:
    static std::string Slots(const RuneWeaponData& w) {
        std::string s;
        for (const auto& [slot, rune] : w.PosToRuneDic) s += (s.empty() ? "" : ",") + std::to_string(rune);
        return s;
    }
    void UpdateWeaponItem(const RuneWeaponData& w, bool embed) override {
        calls.push_back("item " + std::to_string(w.RuneWeaponId) + " [" + Slots(w) + "]" + (embed ? " embed" : ""));
    }
    void UpdateWeaponInnerItem(const RuneWeaponData& w, bool embed) override {
        calls.push_back("inner " + std::to_string(w.RuneWeaponId) + " [" + Slots(w) + "]" + (embed ? " embed" : ""));
    }
    void InitShowInfo() override {
        calls.push_back("InitShowInfo");
        if (onInitShowInfo) onInitShowInfo();
    }
    void ShowRuneInfo(bool upgrade) override {
        calls.push_back(upgrade ? "ShowRuneInfo(true)" : "ShowRuneInfo(false)");
    }
    void ShowRuneFailEffect() override { calls.push_back("ShowRuneFailEffect"); }
    void ShowGoldenRune(int32_t runeId) override { calls.push_back("ShowGoldenRune " + std::to_string(runeId)); }
    void StarShow() override { calls.push_back("StarShow"); }
    void HideRuneScreen() override { calls.push_back("HideRuneScreen"); }
    bool AnyRedTipShown() const override { return redTip; }
    void ShowRuneMarker(bool shown) override { calls.push_back(shown ? "marker on" : "marker off"); }

    std::vector<std::string> calls;
    bool redTip = false;
    std::function<void()> onInitShowInfo;
};

// A panel that only keeps what it was opened with.
class RecordingPopUp : public UIController {
public:
    bool TakeArgs(const UIObjects& objs, std::string&) override {
        opened.push_back(objs);
        return true;
    }
    std::vector<UIObjects> opened;
};

class RuneTeamFixture : public ::testing::Test {
protected:
    RuneTeamFixture() {
        base::SetLogEcho(false);
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            testsupport::AddBattlePassRows(t);
            t.Common.emplace_back();
            auto& gem = t.Item.emplace_back();
            gem.id = kGemStone;
            gem.StackCount = 100000;
            for (auto [id, type, maxLevel] : {std::tuple{kRed, table::RuneType::Red, 5},
                                              {kGreen, table::RuneType::Green, 5},
                                              {kBlue, table::RuneType::Blue, 5},
                                              {kOutsider, table::RuneType::Red, 5},
                                              {kGolden, table::RuneType::Golden, 10},
                                              {kLoneGolden, table::RuneType::Golden, 10}}) {
                auto& piece = t.Item.emplace_back();
                piece.id = PieceOf(id);
                piece.item_type = 12;
                piece.param_int = id;
                auto& rune = t.Rune.emplace_back();
                rune.Id = id;
                rune.RuneEnum = id;
                rune.RuneType = type;
                rune.MaxLevel = maxLevel;
                rune.ItemId = PieceOf(id);
                rune.CostItemId = PieceOf(id);
                rune.CostItems = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
                rune.CostItemId1 = kGemStone;
                rune.CostItems1 = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
            }
            auto& formula = t.RuneFormula.emplace_back();
            formula.Id = 1;
            formula.Goldenid = kGolden;
            formula.Runeid = {kRed, kGreen, kBlue};
            // Golden level 1 needs every component at 1, level 2 at 2, level 3 at 3; no level 4 entry.
            formula.Unlock_1 = formula.Unlock_2 = formula.Unlock_3 = {1, 2, 3};
            for (auto [id, holes] : {std::pair{kThreeHoles, 3}, {kFourHoles, 4}}) {
                auto& weapon = t.RuneGodWeapon.emplace_back();
                weapon.Id = id;
                weapon.Holes = holes;
            }
            for (auto [id, slots] : {std::pair{kOwnedHero, 4}, {kOtherHero, 2}}) {
                auto& hero = t.Hero.emplace_back();
                hero.id = id;
                hero.CardSlot = slots;
            }
        });
        kit.Register(UIPanel::ShowRuneUp, PanelRootKind::Sorted,
                     [](engine::UINode& root) { root.Add<RecordingPopUp>(); });
        kit.LoadPanels();
        tipsController = testsupport::MakeTipsBar(kit);

        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<CardSetSystem, TowerSystem, TaskSystem, BattlePassSystem, RuneSystem>(*root);
        players = PlayerSystem::Instance;
        sets = CardSetSystem::Instance;
        items = ItemSystem::Instance;
        runes = RuneSystem::Instance;
    }
    ~RuneTeamFixture() override {
        runes->m_views.Set(UIPanel::RuneWeapon, nullptr);
        runes->m_markers.Set(UIPanel::Main, nullptr);
        ResManager::Config = nullptr;
        base::SetLogEcho(true);
    }

    // A player who owns the three combination runes (red at level 2) and the outsider, holds
    // hero 1001 and 1000 gem stones; no line-ups, no weapons.
    static std::shared_ptr<SprotoType::player::Player> Record() {
        auto player = std::make_shared<SprotoType::player::Player>();
        player->uid(4242);
        SprotoType::player::Basic& basic = player->mutable_basic();
        for (auto [id, level] : {std::pair{kRed, 2}, {kGreen, 1}, {kBlue, 1}, {kOutsider, 1}}) {
            auto rune = std::make_shared<SprotoType::player::RuneInfo>();
            rune->id(id);
            rune->level(level);
            basic.mutable_runes().insert_or_assign(id, rune);
        }
        auto hero = std::make_shared<SprotoType::player::Hero>();
        hero->hero_id(kOwnedHero);
        hero->level(1);
        basic.mutable_heroes().insert_or_assign(kOwnedHero, hero);
        AddItem(*player, kGemStone, 1000);
        return player;
    }
    static void AddItem(SprotoType::player::Player& player, int32_t id, int64_t count) {
        auto item = std::make_shared<SprotoType::player::Item>();
        item->id(id);
        item->count(count);
        player.mutable_basic().mutable_items().insert_or_assign(id, item);
    }
    void Load(const std::shared_ptr<SprotoType::player::Player>& player) {
        SprotoType::LoadPlayer::response reply;
        reply.player(player);
        players->OnLoadPlayer(reply);
    }
    // The requests of a tag the sink recorded, decoded again by the codec.
    template <class R>
    std::vector<R> Sent() const {
        std::vector<R> out;
        for (const auto& s : const_cast<testsupport::PanelKit&>(kit).sink().sent)
            if (s.tag == R::Tag) out.push_back(s.bytes.empty() ? R() : R(s.bytes));  // sent without fields
        return out;
    }
    std::vector<std::string> RedTips() const {
        return testsupport::RedTipsOf(*tipsController, testsupport::TipLines::Made);
    }
    RuneItemInfo& Rune(int32_t id) { return players->m_player->m_rune_info.at(id); }

    // Made first: it records every stand-in's call of the fixture's life.
    SdkTrace trace;
    testsupport::PanelKit kit;
    TipsController* tipsController = nullptr;
    PlayerSystem* players = nullptr;
    CardSetSystem* sets = nullptr;
    ItemSystem* items = nullptr;
    RuneSystem* runes = nullptr;
};

}  // namespace runeteamtest
