// The player templates: the JSON form through the records' field walk, and data/sample/player's
// two files checked against the built sample "Config.bin".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/GameData.h"
#include "base/FileRead.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/possessions.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/tasks.h"
#include "server/PlayerTemplate.h"
#include "server/RecordJson.h"

namespace {

std::string PlayerFile(const std::string& name) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/sample/player/" + name;
}

TEST(PlayerTemplate, BothFilesBecomeRecordsAndComeBackUnchanged) {
    for (const char* name : {"new.json", "sample.json"}) {
        SCOPED_TRACE(name);
        auto text = base::ReadFileText(PlayerFile(name));
        ASSERT_TRUE(text) << text.Error();
        auto t = server::LoadPlayerTemplate(PlayerFile(name));
        ASSERT_TRUE(t) << t.Error();
        // Records -> JSON gives the file's own document; JSON -> records the same bytes.
        EXPECT_EQ(nlohmann::json::parse(server::PlayerTemplateToJson(*t)), nlohmann::json::parse(*text));
        auto back = server::ParsePlayerTemplate(server::PlayerTemplateToJson(*t), name);
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back->player.encode(), t->player.encode());
        EXPECT_EQ(back->mails.encode(), t->mails.encode());
    }
}

TEST(PlayerTemplate, AnUnknownMemberOrAWrongTypeIsRefusedWithItsPath) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"player": {"basic": {"items": [{"id": 1, "colour": 2}]}}})", "player.basic.items[0].colour: no such field"},
        {R"({"player": {"basic": {"name": 5}}})", "player.basic.name: a string expected, got number"},
        {R"({"player": {"uid": "x"}})", "player.uid: an integer expected, got string"},
        {R"({"player": {"basic": {"card_sets": [{"heros": [1, true]}]}}})", "player.basic.card_sets[0].heros[1]: an integer expected"},
        {R"({"player": {"basic": {"items": {"id": 1}}}})", "player.basic.items: an array expected"},
        {R"({"player": {}, "mails": [{"mail_id": 3}]})", "mails[0].mail_id: a string expected"},
        {R"({"player": {}, "extra": 1})", "extra: no such member"},
        {R"({"mails": []})", "player: missing"},
        {R"({"player": )", "not JSON"},
    };
    for (const Case& c : cases) {
        auto t = server::ParsePlayerTemplate(c.text, "t.json");
        ASSERT_FALSE(t) << c.text;
        EXPECT_NE(t.Error().find(c.error), std::string::npos) << t.Error();
        EXPECT_NE(t.Error().find("t.json"), std::string::npos) << t.Error();
    }
}

TEST(PlayerTemplate, MapElementsAreEnteredUnderTheirKeyInFileOrder) {
    auto t = server::ParsePlayerTemplate(R"({"player": {"basic": {"items": [{"id": 9, "count": 1}, {"id": 2, "count": 5}]}}})", "t");
    ASSERT_TRUE(t) << t.Error();
    const auto& items = t->player.basic()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.begin()->first, 9);
    EXPECT_EQ(items.at(2)->count(), 5);
}

// Every id the two files name is a row of the built sample set.
class PlayerTemplateIds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto loaded = LoadGameData(SAMPLE_DATA_DIR);
        ASSERT_TRUE(loaded) << loaded.Error();
        data = new GameData(std::move(loaded).Value());
    }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    static const table::Config& C() { return *data->Config; }
    template <class Rows, class F>
    static bool Has(const Rows& rows, int64_t id, F idOf) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return idOf(r) == id; });
    }
    static const table::ItemDefine* Item(int64_t id) {
        for (const auto& r : C().Item)
            if (r.id == id) return &r;
        return nullptr;
    }
    static inline GameData* data = nullptr;
};

TEST_F(PlayerTemplateIds, EveryIdOfBothFilesIsARowOfTheBuiltConfig) {
    const auto id = [](const auto& r) { return static_cast<int64_t>(r.id); };
    std::set<int64_t> towerTypes;
    for (const auto& t : C().Tower) towerTypes.insert(t.TowerType);
    for (const char* name : {"new.json", "sample.json"}) {
        SCOPED_TRACE(name);
        auto t = server::LoadPlayerTemplate(PlayerFile(name));
        ASSERT_TRUE(t) << t.Error();
        const auto& basic = *t->player.basic();
        const auto& personal = *t->player.personal();
        for (const auto& [key, item] : basic.items()) EXPECT_NE(Item(key), nullptr) << "item " << key;
        for (const auto& [key, hero] : basic.heroes()) {
            EXPECT_TRUE(Has(C().Hero, key, id)) << "hero " << key;
            EXPECT_TRUE(Has(C().HeroSkin, hero->skin(), id)) << "skin " << hero->skin();
        }
        for (const auto& [key, set] : basic.card_sets()) {
            EXPECT_TRUE(Has(C().Hero, set->main_hero(), id));
            for (int64_t h : set->heros()) EXPECT_TRUE(Has(C().Hero, h, id)) << "hero " << h;
            for (int64_t tower : set->towers()) EXPECT_TRUE(towerTypes.contains(tower)) << "tower type " << tower;
        }
        for (const auto& [key, tech] : basic.techs()) {
            EXPECT_TRUE(Has(C().Tech, key, [](const auto& r) { return int64_t{r.TechType}; })) << "tech " << key;
            EXPECT_TRUE(towerTypes.contains(key)) << "tech of tower type " << key;
        }
        for (const auto& [key, rune] : basic.runes())
            EXPECT_TRUE(Has(C().Rune, key, [](const auto& r) { return int64_t{r.Id}; })) << "rune " << key;
        for (const auto& [key, cp] : basic.check_points()) {
            EXPECT_TRUE(Has(C().CheckPoint, cp->id(), id)) << "check point " << cp->id();
            EXPECT_TRUE(Has(C().CheckPoint, key, [](const auto& r) { return int64_t{r.Level}; })) << "level " << key;
        }
        if (basic.HasHead_portrait()) {
            ASSERT_NE(Item(basic.head_portrait()), nullptr);
            EXPECT_EQ(Item(basic.head_portrait())->item_type, 14);
            ASSERT_NE(Item(basic.head_frame()), nullptr);
            EXPECT_EQ(Item(basic.head_frame())->item_type, 15);
        }
        ASSERT_TRUE(personal.museum());
        EXPECT_TRUE(Has(C().MuseumLevel, personal.museum()->level(), [](const auto& r) { return int64_t{r.Level}; }));
        for (const auto& [key, card] : personal.monthly_card_info())
            EXPECT_TRUE(Has(C().MonthlyCard, key, [](const auto& r) { return int64_t{r.ID}; })) << "monthly card " << key;
        if (const auto& m = personal.black_market()) {
            for (const auto& g : m->black_market_info()) EXPECT_TRUE(Has(C().ShopBlack, g->id(), id)) << "market goods " << g->id();
        }
        if (const auto& m = personal.purple_coin_black_market()) {
            for (const auto& g : m->black_market_info())
                EXPECT_TRUE(Has(C().PurpleCoinShopBlack, g->id(), id)) << "purple goods " << g->id();
        }
        for (const auto& [key, task] : personal.daily_task_cache()) EXPECT_TRUE(Has(C().DailyTask, key, id)) << "daily task " << key;
        for (const auto& [key, gift] : personal.introduce_gift()) EXPECT_TRUE(Has(C().Shop, key, id)) << "gift pack " << key;
        if (const auto& g = personal.guide_progress()) {
            for (int64_t gid : g->excuted_ids()) EXPECT_TRUE(Has(C().Guide, gid, id)) << "guide " << gid;
        }
        for (const auto& [key, mail] : t->mails.mails())
            for (const auto& item : mail->attachment()) EXPECT_NE(Item(item->id()), nullptr) << "mail item " << item->id();
    }
    // The rows the monthly cards and the arena need are there too.
    for (int64_t goods : {2030, 2031, 2032}) EXPECT_TRUE(Has(C().Shop, goods, id)) << goods;
    EXPECT_FALSE(C().Arena.empty());
}

TEST_F(PlayerTemplateIds, ANewAccountStartsWithItsFixedItemsAndNoGuideProgress) {
    auto t = server::LoadPlayerTemplate(PlayerFile("new.json"));
    ASSERT_TRUE(t) << t.Error();
    const auto& basic = *t->player.basic();
    EXPECT_FALSE(basic.name().empty());
    for (int64_t item : {1, 5, 9}) EXPECT_TRUE(basic.items().contains(item)) << item;
    EXPECT_LT(basic.items().at(9)->count(), C().Common.at(0).PowerMax);
    ASSERT_TRUE(basic.card_sets().contains(1));
    EXPECT_EQ(basic.card_sets().at(1)->heros(), std::vector<int64_t>{1001});
    ASSERT_TRUE(t->player.personal()->energy());
    EXPECT_EQ(t->player.personal()->museum()->level(), 1);
    EXPECT_FALSE(t->player.personal()->guide_progress());
}

}  // namespace
