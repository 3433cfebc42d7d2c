/*
 * Builds a complete small game around one player and records what a reward does to it. The
 * constructor first puts the tables in place, then registers and loads the pop-up panels, and then
 * creates the managers and hands them the recording views. A test calls LoadPlayer before it acts;
 * that call also empties the trace, the sent requests and the view calls, so what is recorded
 * afterwards comes from the test itself. Results are read back through the small helpers of the
 * fixture and, for pop-up arguments, through Arg.
 */
#pragma once
// The item and hero managers among the managers a reward reaches, on the player manager's
// fixture: hero, tech, rune, battle-item, monthly-card, ticket, chest and goods rows built in
// code, the sample configuration script (its "GetStardust" gives stardust, item 2: 1 per
// battle-item piece, 2 per tech piece, 3 per rune piece, 20 per skin unit; "worker_price" 200 + 100
// per worker bought), the pop-ups as recorders of their open arguments, and the hero info screen
// and main screen as recording views.
#include <gtest/gtest.h>

#include <array>

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/session/PropSystem.h"
#include "core/ui/UIController.h"
#include "engine/ui/UIBuilder.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/RuneSystem.h"
#include "player/WorkerSysten.h"
#include "protocol/player/museum.h"
#include "support/ClientParts.h"
#include "support/PassPoints.h"
#include "tests/player/PlayerFixture.h"

namespace rewardstest {

using sp = SprotoType::player;

// Item ids of the fixture's tables.
inline constexpr int32_t kStardust = 2;
inline constexpr int32_t kGem = 5;
inline constexpr int32_t kCoin = 8;
inline constexpr int32_t kRangerPieces = 201;  // hero 1001: wakes 10, 20, 40
inline constexpr int32_t kStormPieces = 202;   // hero 1002: wakes 10, 20, 25; no common-piece rate
inline constexpr int32_t kSagePieces = 203;    // hero 1003: wakes 10, 20
inline constexpr int32_t kRanger = 1001;
inline constexpr int32_t kStorm = 1002;
inline constexpr int32_t kSage = 1003;
// The skin, its item and its pieces have three separate ids that refer to each other: both item
// rows carry the skin id as their parameter, and the skin row names both items.
inline constexpr int32_t kFrostSkin = 100192;  // the Ranger's second skin: item 10012, pieces 10112 (30)
inline constexpr int32_t kFrostSkinItem = 10012;
inline constexpr int32_t kFrostPieces = 10112;
inline constexpr int32_t kBarracksPieces = 3101;  // tech 101, tower levels: tower common pieces at 2
inline constexpr int32_t kArcherPieces = 3201;    // tech 201, tower skills: stardust
inline constexpr int32_t kPropPieces = 9001;      // battle item 2000100
inline constexpr int32_t kRunePieces = 16101;     // rune 1601010, stack of 50
inline constexpr int32_t kCardItem = 1901;        // monthly card 2030
inline constexpr int32_t kClimbTicket = 2101;
inline constexpr int32_t kDungeonTicket = 2201;
inline constexpr int32_t kHeadItem = 14002;   // head 2
inline constexpr int32_t kStarHero = 1301;    // the Ranger at star 3
inline constexpr int32_t kWoodChest = 501;    // 500 gem stones and 10 crystals
inline constexpr int32_t kArenaChest = 502;   // rolled by the server
inline constexpr int32_t kExpBook = 1101;     // 500 experience
// Low enough to be passed with few pieces: at 3 stardust per rune piece, 34 pieces give 102, which
// is 2 over the cap.
inline constexpr int32_t kStardustCap = 100;  // StackCount of stardust

// Keeps the arguments of every open by value.
class OpenRecorder : public UIController {
public:
    // One entry per open, oldest first, so the size also tells how often the panel was opened.
    std::vector<UIObjects> opens;
    // Accepts whatever it is given and leaves `why` untouched, so no open of a recorded pop-up is
    // turned down for its arguments.
    bool TakeArgs(const UIObjects& objs, std::string& why) override {
        (void)why;
        opens.push_back(objs);
        return true;
    }
};

// The hero info screen and the main screen's hero-list marker, as lines in call order.
struct RecordingHeroViews : HeroInfoView, HeroListMarkerView {
    std::vector<std::string> calls;
    // This flag and the two below are the answers the screens give back; a test sets them before
    // the call to choose the branch the manager takes.
    bool effect = true;
    bool pendingSkinTips = false;
    bool featureIcons = true;
    void Add(std::string line) { calls.push_back(std::move(line)); }
    void OpenNextHero(int32_t direction) override { Add("OpenNextHero " + std::to_string(direction)); }
    void ShowNewFeatureTips(bool shown) override { Add(std::string("NewFeatureTips ") + (shown ? "on" : "off")); }
    void ShowNewSkinTips(bool shown) override { Add(std::string("NewSkinTips ") + (shown ? "on" : "off")); }
    // The line is added before the answer is given, so a call shows up in `calls` even when
    // featureIcons makes it return false.
    bool ShowFeatureRedPoint(int32_t heroId, int32_t stage) override {
        Add("FeatureRedPoint " + std::to_string(heroId) + " " + std::to_string(stage));
        return featureIcons;
    }
    void HideWakeRedPoints(int32_t heroId) override { Add("HideWakeRedPoints " + std::to_string(heroId)); }
    // The two flags are written next to each other: the first icon on and the second off reads
    // "SkinIcons 10".
    void UpdateSkinIcons(bool first, bool second) override {
        Add(std::string("SkinIcons ") + (first ? "1" : "0") + (second ? "1" : "0"));
    }
    void MarkSkinWorn(int32_t heroId, int32_t skinItemId) override {
        Add("SkinWorn " + std::to_string(heroId) + " " + std::to_string(skinItemId));
    }
    bool HasRefreshEffect() const override { return effect; }
    // Records the request without changing `effect`, so HasRefreshEffect keeps giving the answer
    // the test chose. The two Has queries leave no line in `calls`.
    void SetRefreshEffect(bool on) override { Add(std::string("Effect ") + (on ? "on" : "off")); }
    bool HasPendingSkinTips() const override { return pendingSkinTips; }
    void ShowGetButton(bool shown) override { Add(std::string("GetButton ") + (shown ? "on" : "off")); }
    void ShowHeroListNew(bool shown) override { Add(std::string("HeroListNew ") + (shown ? "on" : "off")); }
};

// Fills the raw tables inside the lambda and returns the prepared configuration, which the caller
// owns. Rows refer to each other by id, so a new piece, skin or chest needs its item row as well
// as the row that uses it.
inline std::unique_ptr<table::Config> RewardTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        testsupport::AddBattlePassRows(t);
        // The copper statues of a tower and of two heroes (their ids: type + quality x 10000).
        for (auto [type, kind, unit] : {std::array{1, 2, 101}, {2, 3, 1001}, {3, 3, 1003}}) {
            auto& statue = t.MuseumStatue.emplace_back();
            statue.Id = type + 10000;
            statue.Type = type;
            statue.Quality = 1;
            statue.Kind = kind;
            statue.UnitID = unit;
        }
        auto& common = t.Common.emplace_back();
        common.DungenMaxCount = 3;
        common.ClimbingTowerMaxCount = 5;
        // What `param` means depends on the type: a hero id for hero pieces, a skin id for skins
        // and their pieces, a rune id for rune pieces, the experience for the book. `list` holds
        // the star of a star hero, or item and count in turn for a chest.
        struct Item {
            int32_t id, type, param, stack;
            std::vector<int32_t> list;
        };
        const Item items[] = {
            {1, 0, 0, 999999, {}},
            {kStardust, 0, 0, kStardustCap, {}},
            {3, 1, 0, 999999, {}},
            {kGem, 0, 0, 1000, {}},
            {7, 0, 0, 999999, {}},
            {kCoin, 17, 0, 999999, {}},
            {9, 18, 0, 9999, {}},
            {17, 0, 0, 999999, {}},
            {18, 0, 0, 999999, {}},
            {19, 0, 0, 1, {}},
            {21, 0, 0, 999, {}},
            {22, 0, 0, 999, {}},
            {4000, 4, 0, 99, {}},
            {kRangerPieces, 3, kRanger, 9999, {}},
            {kStormPieces, 3, kStorm, 9999, {}},
            {kSagePieces, 3, kSage, 9999, {}},
            {10011, 23, 100191, 1, {}},
            {kFrostSkinItem, 23, kFrostSkin, 1, {}},
            {kFrostPieces, 24, kFrostSkin, 999, {}},
            {kBarracksPieces, 2, 101, 9999, {}},
            {kArcherPieces, 2, 201, 9999, {}},
            {kPropPieces, 9, 2000100, 9999, {}},
            {kRunePieces, 12, 1601010, 50, {}},
            {kCardItem, 19, 2030, 1, {}},
            {kClimbTicket, 21, 0, 99, {}},
            {kDungeonTicket, 22, 0, 99, {}},
            {14001, 14, 1, 1, {}},
            {kHeadItem, 14, 2, 1, {}},
            {15002, 15, 2, 1, {}},
            {kStarHero, 13, kRanger, 9, {3}},
            {kWoodChest, 5, 0, 99, {kGem, 500, 1, 10}},
            {kArenaChest, 6, 1, 99, {}},
            {kExpBook, 11, 500, 999, {}},
        };
        for (const Item& i : items) {
            auto& row = t.Item.emplace_back();
            row.id = i.id;
            row.item_type = i.type;
            row.param_int = i.param;
            row.StackCount = i.stack;
            row.param_int_list = i.list;
        }
        // Heroes: the Ranger reaches its second stage at level 3; LevelMax 5, 100 experience a level.
        for (int32_t id : {kRanger, kStorm, kSage, 99}) {
            auto& hero = t.Hero.emplace_back();
            hero.id = id;
            hero.LevelMax = 5;
            // The five entries add up to 500, which is exactly what one kExpBook gives.
            hero.Exp = {100, 100, 100, 100, 100};
            // Against a museum of level 3 the two zeros are met, while 4 and 6 are not.
            hero.UpgradeNeedMuseumLv = {0, 0, 4, 6};
            hero.InitialSkin = id == 99 ? 10011 : 0;
        }
        for (auto [id, stage, level] : {std::tuple{100101, 1, 1}, {100102, 2, 3}}) {
            auto& feature = t.HeroFeature.emplace_back();
            feature.id = id;
            feature.HeroId = kRanger;
            feature.Stage = stage;
            feature.TriggerLevel = level;
        }
        struct Wake {
            int32_t hero, star, item, cost;
        };
        // The Ranger's three wakes cost 70 pieces together and the Storm's 55. The Sage has just
        // two, 30 pieces in all, so its rows end one star earlier.
        for (const Wake& w : {Wake{kRanger, 1, kRangerPieces, 10},
                              {kRanger, 2, kRangerPieces, 20},
                              {kRanger, 3, kRangerPieces, 40},
                              {kStorm, 1, kStormPieces, 10},
                              {kStorm, 2, kStormPieces, 20},
                              {kStorm, 3, kStormPieces, 25},
                              {kSage, 1, kSagePieces, 10},
                              {kSage, 2, kSagePieces, 20}}) {
            auto& wake = t.HeroWake.emplace_back();
            // The 50 keeps these ids apart from the hero's features and skins: the Ranger's wakes
            // are 100151 to 100153, its features 100101 and 100102, its skins 100191 and 100192.
            wake.id = w.hero * 100 + 50 + w.star;
            wake.HeroId = w.hero;
            wake.Star = w.star;
            wake.CostItemId = w.item;
            wake.CostItemCount = w.cost;
        }
        for (auto [id, hero, initial, item, pieces] : {std::tuple{100191, kRanger, true, 10011, 10111},
                                                       {kFrostSkin, kRanger, false, kFrostSkinItem, kFrostPieces}}) {
            auto& skin = t.HeroSkin.emplace_back();
            skin.id = id;
            skin.HeroId = hero;
            skin.InitialSkin = initial;
            skin.ItemId = item;
            skin.ItemPieceId = pieces;
            skin.ItemPieceNumber = 30;
            skin.CostType = 1;
            skin.CostNumber = 680;
        }
        // `channel_type` carries the rate and `Universalid` the common piece, 17 for heroes and 18
        // for towers. Pieces without a row here, such as the Storm's and the archer's, have no
        // rate at all.
        for (auto [item, common, rate] :
             {std::tuple{kRangerPieces, 17, 5}, {kSagePieces, 17, 5}, {kBarracksPieces, 18, 2}}) {
            auto& piece = t.UniversalPiece.emplace_back();
            piece.itemid = item;
            piece.Universalid = common;
            piece.channel_type = rate;
        }
        for (auto [type, action] : {std::pair{101, table::TechActionType::UpgradeTowerLevel},
                                    {201, table::TechActionType::UpgradeTowerSkillLevel}}) {
            auto& tech = t.Tech.emplace_back();
            tech.TechType = type;
            tech.LevelCount = 3;
            // One price per level, 60 pieces for all three; the battle item below takes 4 a level,
            // 12 in all.
            tech.CostItems = {10, 20, 30};
            tech.TechActionType = action;
        }
        for (int32_t id : {1, 2, 3}) t.Worker.emplace_back().id = id;  // what the worker books hire
        auto& prop = t.Prop.emplace_back();
        prop.Id = 2000100;
        prop.PropEnum = 2000100;
        prop.LevelCount = 3;
        prop.CostItems = {4, 4, 4};
        struct Goods {
            int32_t id;
            table::GoodsType type;
            int32_t priceType, price;
            std::vector<int32_t> items;
        };
        // `items` lists item id and count in turn: goods 102 holds one arena chest and 7 gem
        // stones. The list of goods 103 ends with an id that has no count after it, so its length
        // is odd.
        for (const Goods& g : {Goods{5, table::GoodsType::CommonGoods, 1, 300, {kRangerPieces, 10}},
                               {7, table::GoodsType::CommonGoods, 1, 500, {kStormPieces, 10}},
                               {121, table::GoodsType::WorkerGoods, 1, 999, {4000, 1}},
                               {102, table::GoodsType::ArenaGoods, 1, 60, {kArenaChest, 1, kGem, 7}},
                               {103, table::GoodsType::ArenaGoods, 1, 60, {kWoodChest, 1, 9}}}) {
            auto& goods = t.Shop.emplace_back();
            goods.id = g.id;
            goods.GoodsType = g.type;
            goods.PriceType = g.priceType;
            goods.PriceValue = g.price;
            goods.Items = g.items;
            // The two store ids differ by their prefix, "goods.5" against "ios.goods.5", so a
            // request shows which of them was taken.
            goods.ProductId = "goods." + std::to_string(g.id);
            goods.IosId = "ios.goods." + std::to_string(g.id);
        }
    });
}

class RewardsFixture : public playertest::PlayerFixture {
protected:
    RewardsFixture() {
        // Config is shared by the whole program, and the base fixture's constructor has already
        // run, so this assignment decides which tables the managers created below will find.
        ResManager::Config = RewardTables();
        // The panels have to be registered before LoadPanels. Each root gets an OpenRecorder,
        // which is what Popup later looks up.
        for (UIPanel panel : {UIPanel::Chest, UIPanel::ShowNewHero, UIPanel::ShowHeroWake, UIPanel::ShowHeroUp,
                              UIPanel::ShowNewHeroSkin, UIPanel::SkinExchange})
            kit.Register(panel, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<OpenRecorder>(); });
        kit.LoadPanels();
        engine::GameObject* root = kit.root();
        testsupport::MakeManagers<HeroSystem, WorkerSysten, RuneSystem, PropSystem>(*root);
        // The Instance pointers are read after MakeManagers has created the managers. The fixture
        // keeps them for short access and does not delete them.
        heroes = HeroSystem::Instance;
        runes = RuneSystem::Instance;
        heroes->m_infoView.Set(&views);
        heroes->m_listMarker.Set(&views);
    }
    // The channel is a global setting that a test may switch; putting it back here keeps the
    // change from reaching the next test.
    ~RewardsFixture() override { Setting::ChannelType = ChannelType::Tavro_Android; }

    // A player with the Ranger at level 1, star 1 in its Default line-up, 500 crystals, a museum of
    // level 3 with the battle-speed facility when `speedFacility`, and the items given.
    void LoadPlayer(std::vector<std::pair<int32_t, int32_t>> held = {}, bool speedFacility = false) {
        auto player = Record();
        sp::Basic& basic = player->mutable_basic();
        for (auto [id, count] : held) {
            auto item = std::make_shared<sp::Item>();
            item->id(id);
            item->count(count);
            // The record is keyed by item id, so an id given twice in `held` keeps its last count;
            // the counts are not added up.
            basic.mutable_items()[id] = item;
        }
        auto ranger = std::make_shared<sp::Hero>();
        ranger->hero_id(kRanger);
        ranger->level(1);
        ranger->star(1);
        basic.mutable_heroes()[kRanger] = ranger;
        if (speedFacility) {
            auto speed = std::make_shared<sp::Museum::Facility>();
            speed->type(8);
            speed->level(0);
            player->mutable_personal().mutable_museum().mutable_facilities()[8] = speed;
        }
        player->mutable_personal().mutable_climbing_tower().count(1);
        Load(player);
        // Written into the model after the load rather than into the record: tests start with the
        // Ranger and tower 101 in this line-up whatever the record said.
        players->m_player->m_card_set[CardSetType::Default] =
            std::make_shared<CardSetModel>(CardSetModel(1, {kRanger}, {101}));
        // The load itself causes trace lines, requests and view calls. Clearing them last lets a
        // test compare whole lists instead of looking for its own entries among them.
        trace.Clear();
        sink.sent.clear();
        views.calls.clear();
    }

    // Meant for heroes the player holds, since at() does not add a missing one; right after
    // LoadPlayer that is the Ranger.
    HeroModel& Hero(int32_t id) { return *players->m_player->m_heroes.at(id); }
    int32_t Count(int32_t item) const { return items->GetItemCount(item); }
    OpenRecorder* Popup(UIPanel panel) const { return kit.ui().GetUI<OpenRecorder>(panel); }
    // The queued pop-ups, oldest first.
    std::vector<UIPanel> Queued() const {
        std::vector<UIPanel> out;
        for (const auto& p : kit.ui().m_tips_panels) out.push_back(p->m_panel);
        return out;
    }
    // The got-item tips shown once their stagger has passed: "<item> +<count>" would need the
    // picture's name, so the amounts alone, in order.
    std::vector<std::string> GotTips() {
        // Advances the kit's clock by 0.6 seconds for each tip and once more, so with Num at 2 it
        // steps 1.8 seconds. Other timers in the kit move on as well, so read time-dependent state
        // before calling this.
        kit.StepSeconds(0.6 * (tipsController->Num + 1));
        std::vector<std::string> out;
        for (const auto& line : tipsController->m_list_tips)
            if (line && line->m_text_get_value->gameObject()->activeSelf())
                out.push_back(line->m_text_get_value->text());
        return out;
    }
    // The statue ids waiting to be placed in the loaded museum, by type.
    std::vector<int64_t> WaitingStatues() const {
        std::vector<int64_t> out;
        // With no museum manager or no loaded museum the list is simply empty, so a test that
        // expects statues sees a wrong list and not a crash.
        if (museum && museum->museum)
            for (const auto& [type, statue] : museum->museum->unlock_statues())
                if (statue) out.push_back(statue->id());
        return out;
    }
    // The stand-ins' trace lines that start with `prefix`.
    std::vector<std::string> TraceOf(std::string_view prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the very start only, so a line that has the prefix
        // further inside is left out.
        for (const std::string& line : trace.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // The requests of a tag as their records' text.
    std::vector<std::string> SentOf(int32_t tag) const {
        std::vector<std::string> out;
        for (const auto& s : sink.sent)
            if (s.tag == tag) out.push_back(s.text);
        return out;
    }

    RecordingHeroViews views;
    HeroSystem* heroes = nullptr;
    RuneSystem* runes = nullptr;
};

// Reads an open argument of a recorded pop-up.
template <class T>
T Arg(const UIObjects& objs, size_t index) {
    // EXPECT is used because ASSERT needs a function that returns void. After a failure the caller
    // gets a default value and the test runs on, which is why T needs a default constructor.
    EXPECT_LT(index, objs.size());
    if (index >= objs.size()) return T{};
    // any_cast wants the exact stored type: an int32_t asked for as int64_t gives null and fails
    // the check below, although the number would fit.
    const T* value = std::any_cast<T>(&objs[index]);
    EXPECT_NE(value, nullptr) << "argument " << index;
    return value ? *value : T{};
}

}  // namespace rewardstest
