// The player templates: the JSON form through the records' field walk, and data/sample/player's
// files checked against the built sample "Config.bin".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameData.h"
#include "base/FileRead.h"
#include "battle/convert/BattleConvert.h"
#include "protocol/SprotoField.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/rep.h"
#include "protocol/player/markets.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/personal.h"
#include "protocol/player/possessions.h"
#include "protocol/player/purchases.h"
#include "protocol/player/social.h"
#include "protocol/player/tasks.h"
#include "protocol/player/zones.h"
#include "server/PlayerTemplate.h"
#include "server/RecordJson.h"
#include "tools/samplecheck/SampleCheck.h"

namespace {

// Builds the path of a sample player file below the source tree. With CLIENT_SOURCE_DIR unset the
// path starts at ".", so the tests then have to run from the source root. An empty name gives the
// directory itself, which the id test below walks.
std::string PlayerFile(const std::string& name) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/sample/player/" + name;
}

TEST(PlayerTemplate, BothFilesBecomeRecordsAndComeBackUnchanged) {
    for (const char* name : {"new.json", "sample.json"}) {
        SCOPED_TRACE(name);
        // The raw text is read separately from the loader, so that the comparison below has the
        // document as it stands on disk and not the loader's view of it.
        auto text = base::ReadFileText(PlayerFile(name));
        ASSERT_TRUE(text) << text.Error();
        auto t = server::LoadPlayerTemplate(PlayerFile(name));
        ASSERT_TRUE(t) << t.Error();
        // Records -> JSON gives the file's own document; JSON -> records the same bytes.
        EXPECT_EQ(nlohmann::json::parse(server::PlayerTemplateToJson(*t)), nlohmann::json::parse(*text));
        // Both sides of the comparison above are parsed, so spacing and the order of an object's
        // members don't count, while a member lost or added on the way does.
        auto back = server::ParsePlayerTemplate(server::PlayerTemplateToJson(*t), name);
        ASSERT_TRUE(back) << back.Error();
        // The encoded bytes are compared for the player and the mails. The answers have no such
        // comparison here; a loss there shows up in the JSON comparison above.
        EXPECT_EQ(back->player.encode(), t->player.encode());
        EXPECT_EQ(back->mails.encode(), t->mails.encode());
    }
}

// Each text holds one mistake, and the refusal has to name the exact place. Most texts for the
// answers carry an empty player, so that the missing player is not what gets refused.
TEST(PlayerTemplate, AnUnknownMemberOrAWrongTypeIsRefusedWithItsPath) {
    // The error is a part of the expected message, not all of it. Some rows stop before the range
    // or the "got" part and leave the rest open.
    struct Case {
        const char* text;
        const char* error;
    };
    // Paths join members with dots and give list positions in brackets, counted from 0. For a key
    // given twice the later entry is blamed: two pve_end entries with pve_id 1 give
    // answers.pve_end[1]. The number 9223372036854775808 is one above int64_t's largest value.
    const Case cases[] = {
        {R"({"player": {"basic": {"items": [{"id": 1, "colour": 2}]}}})",
         "player.basic.items[0].colour: no such field"},
        {R"({"player": {"basic": {"name": 5}}})", "player.basic.name: a string expected, got number"},
        {R"({"player": {"uid": "x"}})", "player.uid: an integer expected, got string"},
        // Past int64_t: refused, not wrapped to a negative uid; past uint64_t the parser has a float.
        {R"({"player": {"uid": 9223372036854775808}})",
         "player.uid: an integer from -9223372036854775808 to 9223372036854775807 expected, got 9223372036854775808"},
        {R"({"player": {"basic": {"items": [{"id": 1, "count": 18446744073709551615}]}}})",
         "player.basic.items[0].count: an integer from"},
        {R"({"player": {"basic": {"card_sets": [{"heros": [1, 9223372036854775808]}]}}})",
         "player.basic.card_sets[0].heros[1]: an integer from"},
        {R"({"player": {"uid": 18446744073709551616}})", "player.uid: an integer expected, got number"},
        {R"({"player": {"uid": 1.5}})", "player.uid: an integer expected, got number"},
        {R"({"player": {"basic": {"card_sets": [{"heros": [1, true]}]}}})",
         "player.basic.card_sets[0].heros[1]: an integer expected"},
        {R"({"player": {"basic": {"items": {"id": 1}}}})", "player.basic.items: an array expected"},
        {R"({"player": {}, "mails": [{"mail_id": 3}]})", "mails[0].mail_id: a string expected"},
        {R"({"player": {}, "extra": 1})", "extra: no such member"},
        {R"({"player": {}, "answers": [1]})", "answers: an object expected"},
        {R"({"player": {}, "answers": {"shops": []}})", "answers.shops: no such member"},
        {R"({"player": {}, "answers": {"goods": {}}})", "answers.goods: an array expected"},
        {R"({"player": {}, "answers": {"chests": [{"item_id": 502, "items": [{"id": 5, "colour": 1}]}]}})",
         "answers.chests[0].items[0].colour: no such field"},
        {R"({"player": {}, "answers": {"pve_end": [{"items": []}]}})",
         "answers.pve_end[0].pve_id: an integer expected"},
        {R"({"player": {}, "answers": {"pve_sweep": [{"pve_level": 1, "items": [{"id": 1, "colour": 2}]}]}})",
         "answers.pve_sweep[0].items[0].colour: no such field"},
        {R"({"player": {}, "answers": {"pve_end": [{"pve_id": 1}, {"pve_id": 1}]}})",
         "answers.pve_end[1].pve_id: 1 given twice"},
        {R"({"player": {}, "answers": {"pve_end": [{"pve_id": 1, "code": 0}]}})",
         "answers.pve_end[0].code: no such field"},
        {R"({"player": {}, "answers": {"invade": []}})", "answers.invade: no such member"},
        {R"({"player": {}, "answers": {"energy": {"buy": 1, "free": 2}}})", "answers.energy.free: no such member"},
        {R"({"player": {}, "answers": {"energy": {"advert": "10"}}})", "answers.energy.advert: an integer expected"},
        {R"({"player": {}, "answers": {"energy": [30]}})", "answers.energy: an object expected"},
        {R"({"player": {}, "answers": {"bind": [{"id": 1, "colour": 2}]}})", "answers.bind[0].colour: no such field"},
        {R"({"player": {}, "answers": {"bindReward": [{"items": []}]}})",
         "answers.bindReward[0].rewardGrade: an integer expected"},
        {R"({"player": {}, "answers": {"bindReward": [{"rewardGrade": 1, "code": 1}]}})",
         "answers.bindReward[0].code: no such field"},
        {R"({"player": {}, "answers": {"share": {}}})", "answers.share: an array expected"},
        {R"({"player": {}, "answers": {"tickets": [10]}})", "answers.tickets: an object expected"},
        {R"({"player": {}, "answers": {"tickets": {"pvp": []}}})", "answers.tickets.pvp: no such member"},
        {R"({"player": {}, "answers": {"tickets": {"climb": 10}}})", "answers.tickets.climb: an array expected"},
        {R"({"player": {}, "answers": {"tickets": {"dungen": [10, -1]}}})",
         "answers.tickets.dungen[1]: a whole number of 0 or more expected"},
        {R"({"mails": []})", "player: missing"},
        {R"({"player": )", "not JSON"},
    };
    for (const Case& c : cases) {
        auto t = server::ParsePlayerTemplate(c.text, "t.json");
        // A text that is wrongly accepted ends the test here, because the next lines read an error
        // that only a refused text has.
        ASSERT_FALSE(t) << c.text;
        EXPECT_NE(t.Error().find(c.error), std::string::npos) << t.Error();
        // The name passed to the parser has to be in the message too, or a refusal could not be
        // traced to its file.
        EXPECT_NE(t.Error().find("t.json"), std::string::npos) << t.Error();
    }
}

// The slot numbers have to keep their order through parsing, writing and parsing again. The size
// is asserted before each access to element 0, as an empty list would make that access undefined.
TEST(PlayerTemplate, TheForgeAnswersAreKeptAsWrittenAndWrittenBack) {
    auto t = server::ParsePlayerTemplate(R"({"player": {}, "answers": {"forges": [{"slot_info": [4, 5, 6]}]}})", "t");
    ASSERT_TRUE(t) << t.Error();
    ASSERT_EQ(t->answers.forges.size(), 1u);
    EXPECT_EQ(t->answers.forges[0].slot_info(), (std::vector<int64_t>{4, 5, 6}));
    auto back = server::ParsePlayerTemplate(server::PlayerTemplateToJson(*t), "back");
    ASSERT_TRUE(back) << back.Error();
    ASSERT_EQ(back->answers.forges.size(), 1u);
    EXPECT_EQ(back->answers.forges[0].slot_info(), (std::vector<int64_t>{4, 5, 6}));
}

// Reads each width at its limits and one step past them. The accepted values come first, then a
// table of values that have to throw.
TEST(PlayerTemplate, IntegersAtTheEdgesOfTheirWidthAreKeptAndBeyondThemRefused) {
    using server::recordjson::JsonError;
    using server::recordjson::ValueFromJson;
    // The parser stores a number without a minus sign as unsigned and one with it as signed. The
    // texts below have both kinds, so the range check is exercised from both storage forms, for
    // instance 9223372036854775807 arriving as unsigned for an int64_t.
    const auto j = [](const char* text) { return nlohmann::json::parse(text); };
    // The records' fields are int64_t; the other widths take the same check.
    EXPECT_EQ(ValueFromJson<int64_t>(j("-9223372036854775808"), "v"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ValueFromJson<int64_t>(j("9223372036854775807"), "v"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ValueFromJson<uint64_t>(j("18446744073709551615"), "v"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(ValueFromJson<int32_t>(j("-2147483648"), "v"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ValueFromJson<uint8_t>(j("255"), "v"), 255);
    // The target width is a template argument and can't be a column of the table, so each row
    // carries a lambda that fixes it.
    struct Case {
        const char* text;
        std::function<void(const nlohmann::json&)> read;
    };
    // Every value is one step beyond an edge. A plain cast would turn 256 into 0 for uint8_t,
    // 4294967296 into 0 for uint32_t and 2147483648 into a negative int32_t, which is what the
    // refusal has to prevent.
    const Case refused[] = {
        {"9223372036854775808", [](const nlohmann::json& v) { ValueFromJson<int64_t>(v, "v"); }},
        {"-1", [](const nlohmann::json& v) { ValueFromJson<uint64_t>(v, "v"); }},
        {"2147483648", [](const nlohmann::json& v) { ValueFromJson<int32_t>(v, "v"); }},
        {"-2147483649", [](const nlohmann::json& v) { ValueFromJson<int32_t>(v, "v"); }},
        {"4294967296", [](const nlohmann::json& v) { ValueFromJson<uint32_t>(v, "v"); }},
        {"256", [](const nlohmann::json& v) { ValueFromJson<uint8_t>(v, "v"); }},
    };
    for (const Case& c : refused) {
        // Reaching the line after the read means nothing was thrown, which counts as a failure.
        // Another exception type is not caught here and fails the test through the framework.
        try {
            c.read(j(c.text));
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("v: an integer from ")), std::string::npos) << e.what();
            // The message has to show the number as it was written, not a value already wrapped to
            // the target width.
            EXPECT_NE(std::string(e.what()).find(std::string("got ") + c.text), std::string::npos) << e.what();
        }
    }
}

// In the file the items are a list; in the record they are a map keyed by each item's id. The ids
// are given as 9 then 2, so a map sorted by key would start with 2 and fail the check on the first
// element.
TEST(PlayerTemplate, MapElementsAreEnteredUnderTheirKeyInFileOrder) {
    auto t = server::ParsePlayerTemplate(
        R"({"player": {"basic": {"items": [{"id": 9, "count": 1}, {"id": 2, "count": 5}]}}})", "t");
    ASSERT_TRUE(t) << t.Error();
    const auto& items = t->player.basic()->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.begin()->first, 9);
    EXPECT_EQ(items.at(2)->count(), 5);
}

// Every id the two files name is a row of the built sample set.
class PlayerTemplateIds : public ::testing::Test {
protected:
    // The tables are loaded once for the tests of this fixture, which only read them. The loaded
    // value is moved into an object that lives until the suite is torn down.
    static void SetUpTestSuite() {
        auto loaded = LoadGameData(SAMPLE_DATA_DIR);
        ASSERT_TRUE(loaded) << loaded.Error();
        data = new GameData(std::move(loaded).Value());
    }
    // The pointer is cleared after the delete, so nothing stale is left if the suite is set up
    // again in the same process, as with repeated runs.
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    // Usable only between the suite's setup and its teardown, since it reaches through the shared
    // pointer.
    static const table::Config& C() { return *data->Config; }
    // Scans a table for a row whose chosen column equals the id. The column comes in as a function
    // because the tables spell their key as id, Id or ID, and because some lookups go by another
    // column, such as Level.
    template <class Rows, class F>
    static bool Has(const Rows& rows, int64_t id, F idOf) {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return idOf(r) == id; });
    }
    // Returns a pointer into the loaded table, so it stays good as long as the tables do, or null
    // when no row has the id. Callers that read a column assert on null first.
    static const table::ItemDefine* Item(int64_t id) {
        for (const auto& r : C().Item)
            if (r.id == id) return &r;
        return nullptr;
    }
    // Works like the item lookup above, on the shop's rows.
    static const table::ShopDefine* Shop(int64_t id) {
        for (const auto& r : C().Shop)
            if (r.id == id) return &r;
        return nullptr;
    }
    // The parts the player load reads beyond the possessions above.
    static void CheckTheRestOfThePlayerLoad(const SprotoType::player::Basic& basic,
                                            const SprotoType::player::Personal& personal,
                                            const std::set<int64_t>& towerTypes) {
        // One lambda for each spelling of the key column, widening it to the int64_t the records
        // use. An ASSERT in this function returns from this function alone, and the calling loop
        // still goes on to the next file.
        const auto id = [](const auto& r) { return static_cast<int64_t>(r.id); };
        const auto Id = [](const auto& r) { return static_cast<int64_t>(r.Id); };
        const auto ID = [](const auto& r) { return static_cast<int64_t>(r.ID); };
        for (const auto& [key, entry] : basic.pokedex()) EXPECT_TRUE(Has(C().Pokedex, key, Id)) << "pokedex " << key;
        // The count is looked up as a DailySign row's Id, and only when the field is present. A
        // count of 0 that is written in the file would have to be a row as well.
        if (basic.HasSign_count()) {
            EXPECT_TRUE(Has(C().DailySign, basic.sign_count(), Id)) << "sign " << basic.sign_count();
        }
        for (const auto& [key, ach] : personal.achs())
            EXPECT_TRUE(Has(C().Achievement, key, id)) << "achievement " << key;
        for (const auto& [key, group] : personal.task_groups()) {
            // The key is copied into the lambda under a new name because it is a structured
            // binding, which not every compiler lets a lambda capture directly.
            const auto row = std::find_if(C().TaskGroup.begin(), C().TaskGroup.end(),
                                          [wanted = key](const auto& r) { return r.id == wanted; });
            // The row is dereferenced in the loop below, so a missing group has to stop here.
            ASSERT_NE(row, C().TaskGroup.end()) << "task group " << key;
            for (const auto& [task, progress] : group->tasks()) {
                // Two separate checks: the task exists at all, and this group's row lists it. A
                // task that belongs to another group passes the first and fails the second.
                EXPECT_TRUE(Has(C().Task, task, id)) << "task " << task;
                EXPECT_TRUE(std::find(row->Tasks.begin(), row->Tasks.end(), task) != row->Tasks.end())
                    << "task " << task << " of group " << key;
            }
        }
        // An id of 0 or less names no goods and is passed over. Any other has to be a shop row,
        // and one whose goods type is the first recharge.
        if (personal.first_recharge_id() > 0) {
            ASSERT_NE(Shop(personal.first_recharge_id()), nullptr);
            EXPECT_EQ(Shop(personal.first_recharge_id())->GoodsType, table::GoodsType::FirstRecharge);
        }
        for (const auto& [key, record] : personal.purchased_records())
            EXPECT_NE(Shop(key), nullptr) << "purchased goods " << key;
        // These keys are product ids, compared with the shop's ProductId column, while the
        // purchased records above are keyed by the shop row's own id.
        for (const auto& [key, product] : personal.purchased_product_id())
            EXPECT_TRUE(std::any_of(C().Shop.begin(), C().Shop.end(),
                                    [wanted = key](const auto& r) { return r.ProductId == wanted; }))
                << "product " << key;
        for (const auto& info : personal.invite_reward_info())
            EXPECT_TRUE(Has(C().BindFriendReward, info->rewardGrade(), Id)) << "invite reward " << info->rewardGrade();
        for (const auto& shared : personal.already_shared_hero())
            EXPECT_TRUE(Has(C().Hero, shared->id(), id)) << "shared hero " << shared->id();
        // The id here is a tower type, not a Tower row id, so it is looked up in the set the
        // caller gathered from the TowerType column.
        for (const auto& shared : personal.already_shared_soldier())
            EXPECT_TRUE(towerTypes.contains(shared->id())) << "shared tower type " << shared->id();
        for (const auto& c : personal.pve_challenge())
            EXPECT_TRUE(Has(C().CheckPoint, c->pve_id(), id)) << "challenged " << c->pve_id();
        // Used for the listed zones and for the zone battle below, as both are the same record. A
        // zone without a row leaves this lambda early and the remaining checks still run.
        const auto zoneIsSound = [&](const SprotoType::player::DailyInstanceZone& zone) {
            const table::DailyInstanceZoneDefine* row = C().GetDailyInstanceZoneByid(static_cast<int32_t>(zone.id()));
            ASSERT_NE(row, nullptr) << "daily zone " << zone.id();
            // A grade counts only within the zone's own play mode. If grade 3 exists only for
            // another DailyPlayMode, a zone holding it is reported.
            const auto grade = [&](int64_t g) {
                return std::any_of(C().DailyModeA.begin(), C().DailyModeA.end(), [&](const auto& r) {
                    return r.DailyPlayMode == row->DailyPlayMode && r.Grade == g;
                });
            };
            for (const auto& [level, info] : zone.difficult_info()) EXPECT_TRUE(grade(level)) << "grade " << level;
            // The chosen level may be absent. When it is present it has to be a grade of the play
            // mode, just like the keys of the difficulty map.
            if (zone.HasDifficult_level()) {
                EXPECT_TRUE(grade(zone.difficult_level())) << "grade " << zone.difficult_level();
            }
            for (int64_t limit : zone.limit_term()) EXPECT_TRUE(Has(C().MapLimit, limit, ID)) << "map limit " << limit;
        };
        for (const auto& [key, zone] : personal.daily_instance_zones()) zoneIsSound(*zone);
        if (const auto& zone = personal.instance_zone_battle_info()) zoneIsSound(*zone);
        // The tower part is optional, and an id of 0 in it is not looked up.
        if (const auto& tower = personal.climbing_tower(); tower && tower->id() > 0) {
            EXPECT_TRUE(Has(C().ClimbingTower, tower->id(), id)) << "climbing tower " << tower->id();
        }
        if (const auto& invade = personal.invade_battle_info()) {
            EXPECT_TRUE(Has(C().CheckPoint, invade->map_level_id(), id)) << "invaded " << invade->map_level_id();
            EXPECT_TRUE(Has(C().Invade, invade->invade_id(), ID)) << "invasion " << invade->invade_id();
            // A boss id of 0 means there is none to look up; the check point and the invasion, by
            // contrast, are looked up whenever this part is present.
            if (invade->boss_id() > 0) {
                EXPECT_TRUE(Has(C().Monster, invade->boss_id(), id)) << "boss " << invade->boss_id();
            }
            for (int64_t limit : invade->limit_id()) EXPECT_TRUE(Has(C().MapLimit, limit, ID)) << "map limit " << limit;
            for (const auto& [item, reward] : invade->reward())
                EXPECT_NE(Item(item), nullptr) << "invasion reward " << item;
        }
        // The unfinished battle is one the client can rebuild, on the check point it names, played
        // with the sample's replay version.
        if (const auto& log = personal.unfinish_log()) {
            // The conversion is handed a copy, and the checks below read the original log.
            auto copy = *log;
            EXPECT_NE(BattleConvert::ConvertToBattleInfo(copy, C()), nullptr);
            // The log's mode and the unfinished check point have to agree: check point 12 needs
            // mode 100012.
            EXPECT_EQ(log->mode(), 100000 + personal.unfinish_pve_id())
                << "a campaign battle on the unfinished check point";
            EXPECT_TRUE(Has(C().CheckPoint, personal.unfinish_pve_id(), id));
            // The version comes from rep_version in the sample's data_list.dat, so a new sample
            // version needs a log with the same version. A missing member makes at() throw, which
            // fails the test.
            auto list = base::ReadFileText(std::string(SAMPLE_DATA_DIR) + "/data_list.dat");
            ASSERT_TRUE(list) << list.Error();
            EXPECT_EQ(log->version(), nlohmann::json::parse(*list).at("rep_version").get<std::string>());
        }
    }
    static inline GameData* data = nullptr;
};

TEST_F(PlayerTemplateIds, EveryIdOfBothFilesIsARowOfTheBuiltConfig) {
    const auto id = [](const auto& r) { return static_cast<int64_t>(r.id); };
    // Techs and shared soldiers go by tower type. Several tower rows with the same type collapse
    // into one entry of the set.
    std::set<int64_t> towerTypes;
    for (const auto& t : C().Tower) towerTypes.insert(t.TowerType);
    for (const char* name : {"new.json", "sample.json"}) {
        SCOPED_TRACE(name);
        auto t = server::LoadPlayerTemplate(PlayerFile(name));
        ASSERT_TRUE(t) << t.Error();
        // Both references point into this pass's template and end with it.
        const auto& basic = *t->player.basic();
        const auto& personal = *t->player.personal();
        // The answers' chests are random chests, their goods shop rows, everything they hand out items.
        for (const auto& chest : t->answers.chests) {
            ASSERT_NE(Item(chest.item_id()), nullptr) << "chest " << chest.item_id();
            // Item type 6 marks a random chest; the sign-in prices further down leave out items of
            // the same type.
            EXPECT_EQ(Item(chest.item_id())->item_type, 6) << "chest " << chest.item_id();
            for (const auto& item : chest.items())
                EXPECT_NE(Item(item->id()), nullptr) << "chest content " << item->id();
        }
        for (const auto& goods : t->answers.goods) {
            EXPECT_NE(Shop(goods.goods_id()), nullptr) << "goods " << goods.goods_id();
            for (const auto& item : goods.items()) EXPECT_NE(Item(item->id()), nullptr) << "goods item " << item->id();
        }
        // The two lists have the same type, so one loop over their addresses serves both without
        // copying them.
        for (const auto* list : {&t->answers.bind, &t->answers.share})
            for (const auto& item : *list) EXPECT_NE(Item(item.id()), nullptr) << "bind or share item " << item.id();
        for (const auto& [grade, tier] : t->answers.bindReward) {
            EXPECT_TRUE(Has(C().BindFriendReward, grade, [](const auto& r) { return int64_t{r.Id}; }))
                << "reward tier " << grade;
            for (const auto& item : tier.items()) EXPECT_NE(Item(item->id()), nullptr) << "tier item " << item->id();
        }
        // The possessions' rows (items, heroes and their skins, card sets, techs, runes, check
        // points, stars, mail attachments) are the sample check's; the rest are checked here.
        for (const auto& [key, tech] : basic.techs())
            EXPECT_TRUE(towerTypes.contains(key)) << "tech of tower type " << key;
        for (const auto& [key, r] : t->answers.invadeEnd)
            EXPECT_TRUE(Has(C().Invade, key, [](const auto& row) { return int64_t{row.ID}; })) << "invasion " << key;
        for (const auto& [key, r] : t->answers.climbEnd)
            EXPECT_TRUE(Has(C().ClimbingTower, key, id)) << "floor " << key;
        // The server prices the extra attempts as the client does, or it refuses what the client counted.
        if (t->answers.tickets.named) {
            // The price lists are compared only when the template names its tickets. The table's
            // lists hold int32_t and the template's int64_t, hence the widening; equality then
            // also demands the same length and order.
            const table::CommonDefine* common = C().GetCommon();
            ASSERT_NE(common, nullptr);
            const auto wide = [](const std::vector<int32_t>& l) { return std::vector<int64_t>(l.begin(), l.end()); };
            EXPECT_EQ(t->answers.tickets.dungen, wide(common->DungenAddTicket));
            EXPECT_EQ(t->answers.tickets.climb, wide(common->ClimbingTowerAddTicket));
        }
        // The five maps share one type but not the meaning of their keys, so the loop goes over
        // their addresses and compares them to tell which map it is in. The keys of the invasion
        // and tower maps were checked above; for dungenEnd only the rewards are checked here.
        for (const auto* rewards : {&t->answers.pveEnd, &t->answers.pveSweep, &t->answers.invadeEnd,
                                    &t->answers.climbEnd, &t->answers.dungenEnd}) {
            for (const auto& [key, r] : *rewards) {
                if (rewards == &t->answers.pveEnd) {
                    EXPECT_TRUE(Has(C().CheckPoint, key, id)) << "check point " << key;
                } else if (rewards == &t->answers.pveSweep) {
                    // A sweep is keyed by level, not by check point, so one row with that Level is
                    // enough, whatever its id.
                    EXPECT_TRUE(Has(C().CheckPoint, key, [](const auto& row) { return int64_t{row.Level}; }))
                        << "level " << key;
                }
                for (const auto& item : r.items()) EXPECT_NE(Item(item->id()), nullptr) << "item " << item->id();
                // A chest and everything inside it have to be item rows. Unlike the chests of the
                // answers above, these are not required to be of type 6.
                for (const auto& chest : r.chests()) {
                    EXPECT_NE(Item(chest->id()), nullptr) << "chest " << chest->id();
                    for (const auto& item : chest->items())
                        EXPECT_NE(Item(item->id()), nullptr) << "item " << item->id();
                }
            }
        }
        // The frame is checked whenever the portrait is present, so a file that gives a portrait
        // has to give a frame as well. Portraits are items of type 14 and frames of type 15.
        if (basic.HasHead_portrait()) {
            ASSERT_NE(Item(basic.head_portrait()), nullptr);
            EXPECT_EQ(Item(basic.head_portrait())->item_type, 14);
            ASSERT_NE(Item(basic.head_frame()), nullptr);
            EXPECT_EQ(Item(basic.head_frame())->item_type, 15);
        }
        // The level is read through this pointer on the next line, so a file without a museum
        // stops here.
        ASSERT_TRUE(personal.museum());
        EXPECT_TRUE(Has(C().MuseumLevel, personal.museum()->level(), [](const auto& r) { return int64_t{r.Level}; }));
        // A card is keyed by its shop goods, whose row names the card's benefits.
        for (const auto& [key, card] : personal.monthly_card_info()) {
            // The lookup takes two steps: the card's key finds the shop row, and that row's
            // MonthlyCardId finds the card. The key itself is not a MonthlyCard id.
            const table::ShopDefine* goods = Shop(key);
            ASSERT_NE(goods, nullptr) << "monthly card goods " << key;
            EXPECT_TRUE(Has(C().MonthlyCard, goods->MonthlyCardId, [](const auto& r) { return int64_t{r.ID}; }))
                << "monthly card " << goods->MonthlyCardId;
        }
        if (const auto& m = personal.black_market()) {
            for (const auto& g : m->black_market_info())
                EXPECT_TRUE(Has(C().ShopBlack, g->id(), id)) << "market goods " << g->id();
        }
        // The second market has the same shape as the first but its goods come from another table,
        // so an id that is good in one may be unknown in the other.
        if (const auto& m = personal.purple_coin_black_market()) {
            for (const auto& g : m->black_market_info())
                EXPECT_TRUE(Has(C().PurpleCoinShopBlack, g->id(), id)) << "purple goods " << g->id();
        }
        for (const auto& [key, task] : personal.daily_task_cache())
            EXPECT_TRUE(Has(C().DailyTask, key, id)) << "daily task " << key;
        // A pack is found by group and progress together. A known group with a progress that has
        // no pack is still reported.
        for (const auto& [key, gift] : personal.introduce_gift())
            EXPECT_NE(C().GetPack(static_cast<int32_t>(key), static_cast<int32_t>(gift->progress())), nullptr)
                << "gift group " << key << " progress " << gift->progress();
        if (const auto& g = personal.guide_progress()) {
            for (int64_t gid : g->excuted_ids()) EXPECT_TRUE(Has(C().Guide, gid, id)) << "guide " << gid;
        }
        CheckTheRestOfThePlayerLoad(basic, personal, towerTypes);
    }
    // Every template the sample ships, through the sample check's rows.
    std::vector<std::string> templates;
    // Walks the directory instead of the two names used above, so a template added later is
    // checked without a change here.
    for (const auto& e : std::filesystem::directory_iterator(PlayerFile("")))
        if (e.path().extension() == ".json") templates.push_back(e.path().string());
    // The directory is read in no fixed order; sorting keeps the order of the failures the same
    // from run to run.
    std::sort(templates.begin(), templates.end());
    // Without this an empty directory would pass, as there would be nothing to refuse.
    ASSERT_GE(templates.size(), 2u);
    samplecheck::SampleInput input;
    input.config = &C();
    // Each refusal becomes a failure of its own, so one run shows every bad row the check returns.
    for (const samplecheck::Refusal& r : samplecheck::CheckPlayerTemplates(input, templates)) ADD_FAILURE() << r.Text();
    // The rows the monthly cards and the arena need are there too.
    for (int64_t goods : {2030, 2031, 2032}) EXPECT_TRUE(Has(C().Shop, goods, id)) << goods;
    EXPECT_FALSE(C().Arena.empty());
}

// The named fields (space-separated) of a record that are absent, or present but an empty list, map
// or text; a name that is no field of the record is reported too.
template <class R>
std::vector<std::string> Unfilled(const R& record, std::string_view list) {
    // Splits the list into names, visits the record's fields and collects the named ones that are
    // unfilled, then adds the names that matched no field. An empty result means all the named
    // fields are filled.
    std::vector<std::string> names;
    for (size_t at = 0; at < list.size();) {
        // At the last name find() returns npos, and the min turns that into the list's size. For
        // "id count" the ends are 2 and 8, and the next start, 9, ends the loop. Without the
        // clamp, npos + 1 would wrap to 0 and the loop would start over.
        const size_t end = std::min(list.find(' ', at), list.size());
        // Skips the empty piece that two spaces in a row would give.
        if (end > at) names.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> out;
    std::set<std::string> seen;
    // The visitor is called with each field's description and an accessor whose type depends on
    // the field. Fields that are not in the list are passed over, so the list alone decides what
    // is required.
    R::VisitFields(record, [&](const sproto::FieldInfo& info, auto field) {
        const std::string name(info.name);
        if (std::find(names.begin(), names.end(), name) == names.end()) return;
        seen.insert(name);
        using V = typename decltype(field)::value_type;
        bool filled = field.Has();
        // The choice is made at compile time because empty() does not exist on a pointer, an
        // integer or a bool. A pointer has to be non-null and a text or container non-empty; for
        // an integer or bool presence is enough, so a written 0 counts as filled.
        if constexpr (server::recordjson::IsSharedPtr<V>::value)
            filled = filled && field.Get() != nullptr;
        else if constexpr (!server::recordjson::kIsInteger<V> && !std::is_same_v<V, bool>)
            filled = filled && !field.Get().empty();
        if (!filled) out.push_back(name);
    });
    // A misspelt or renamed field would otherwise drop out of the check unnoticed, as the visitor
    // would not meet it.
    for (const std::string& name : names)
        if (!seen.contains(name)) out.push_back(name + " (no such field)");
    return out;
}

// An absent part reads as an empty record, whose named fields are then all reported.
template <class R>
const R& OrEmpty(const std::shared_ptr<R>& part) {
    // Static, because a reference to it is returned. There is one such record for each record
    // type.
    static const R empty;
    return part ? *part : empty;
}

TEST(PlayerTemplate, TheReturningPlayerFillsEveryPartThePlayerLoadReads) {
    auto t = server::LoadPlayerTemplate(PlayerFile("sample.json"));
    ASSERT_TRUE(t) << t.Error();
    const auto& player = t->player;
    // If the personal part were missing, its fields and those of its nested parts would be listed
    // as unfilled instead of a null pointer being read.
    const auto& personal = OrEmpty(player.personal());
    // The lists are worked out while the table below is built and reported afterwards, one failure
    // per record, so a single run shows every gap.
    struct Part {
        const char* record;
        std::vector<std::string> unfilled;
    };
    // Left out on purpose: unfinish_dungen_id ("" is none; the sample's one unfinished battle is the
    // campaign one) and the fields the client carries without reading.
    const Part parts[] = {
        {"player", Unfilled(player, "basic personal create_ts")},
        {"basic", Unfilled(OrEmpty(player.basic()),
                           "name head_portrait head_frame country flag lang exp sign_count sign_symbol invite_code "
                           "bind_status pokedex heart_ts items check_points star medal medal_max heroes card_sets "
                           "techs runes")},
        {"personal",
         Unfilled(personal,
                  "reset_treasurebox_remain ads_video_count recharge_fee_total advai_remain_count advai_end_ts "
                  "invite_reward_info pvp_chest_groove limited_daily_obtain_gems achs task_groups unfinish_pve_id "
                  "unfinish_invade_id invade_reset_time unfinish_log rename_count purchased_records "
                  "invade_battle_info first_recharge_id monthly_card_info introduce_gift guide_progress "
                  "daily_instance_zones unfinish_instance_zone_id instance_zone_battle_info daily_version "
                  "dungen_attend_remain task_cache pve_challenge daily_task_cache daily_task_progress black_market "
                  "purple_coin_black_market energy climbing_tower purchased_product_id facebook_liked shared_game "
                  "facebook_invited_num facebook_invite_award_progress already_shared_hero already_shared_soldier "
                  "crystal_buy_coin_count museum seasons buy_dungen_count buy_climb_count exchange_hero_piece_num "
                  "exchange_tower_piece_num")},
        {"energy", Unfilled(OrEmpty(personal.energy()),
                            "regen_time left_buy_count watch_ads_count start_ads_time stop_ads_time")},
        {"daily_task_progress", Unfilled(OrEmpty(personal.daily_task_progress()), "progress task_reward_id")},
        {"climbing_tower", Unfilled(OrEmpty(personal.climbing_tower()), "id count")},
        {"invade_battle_info", Unfilled(OrEmpty(personal.invade_battle_info()), "map_level_id invade_id reward")},
        {"unfinish_log", Unfilled(OrEmpty(personal.unfinish_log()), "heros towers inputs version mode")},
    };
    for (const Part& part : parts)
        EXPECT_TRUE(part.unfilled.empty()) << part.record << ": " << ::testing::PrintToString(part.unfilled);
    // The seasonal modes' lookups find their season.
    for (int64_t type : {2, 4, 6, 7}) EXPECT_TRUE(personal.seasons().contains(type)) << "season " << type;
    // The grooves are numbered from 1 without gaps.
    for (size_t i = 0; i < personal.pvp_chest_groove().size(); ++i)
        EXPECT_EQ(personal.pvp_chest_groove()[i]->idx(), static_cast<int64_t>(i + 1));
}

// The prices the server takes from the sample template are the tables' own, or the server and the
// client part ways at the first rune upgrade, experience book, sign-in, statue or collect.
TEST_F(PlayerTemplateIds, TheTemplatesTablePricesAreTheSampleTablesValues) {
    auto t = server::LoadPlayerTemplate(PlayerFile("sample.json"));
    ASSERT_TRUE(t) << t.Error();
    using Expected = std::map<int64_t, std::string>;
    // A change as a line: its stacks, experience, limit and counters.
    const auto line = [](const std::vector<std::pair<int64_t, int64_t>>& items, int64_t exp, int64_t limit,
                         const std::vector<int64_t>& counters) {
        // A cost of 6 of item 9 with 60 experience becomes "9x-6 exp 60 limit 0 counters".
        // Negative counts are taken and positive ones given. Plain text lets a failed comparison
        // print the differing prices in full. A change's named values are not part of the line;
        // valuesOf below compares those.
        std::string out;
        for (const auto& [id, count] : items) out += std::to_string(id) + "x" + std::to_string(count) + " ";
        out += "exp " + std::to_string(exp) + " limit " + std::to_string(limit) + " counters";
        for (int64_t key : counters) out += " " + std::to_string(key);
        return out;
    };
    // Turns one kind of the template's prices into lines. A kind the template lacks gives an empty
    // map, so the comparison fails and prints the expected prices instead of reading past the end.
    const auto named = [&](const std::string& kind) {
        Expected out;
        auto it = t->answers.prices.kinds.find(kind);
        if (it == t->answers.prices.kinds.end()) return out;
        for (const auto& [id, change] : it->second) {
            std::vector<std::pair<int64_t, int64_t>> items;
            for (const auto& item : change.items) items.emplace_back(item->id(), item->count());
            out[id] = line(items, change.exp, change.limit, change.counters);
        }
        return out;
    };
    // A rune's upgrade is keyed by its id times 1000 plus the level it starts from: rune 12 at
    // level 3 is 12003. Keys stay distinct as long as levels are below 1000. The loop stops before
    // the top level, which has no upgrade.
    Expected runes;
    for (const auto& r : C().Rune)
        for (int32_t level = 1; !r.IsMaxLevel(level); ++level) {
            std::vector<std::pair<int64_t, int64_t>> cost;
            const int64_t first = r.GetGoldenRuneCost1(level);
            const int64_t second = r.GetGoldenRuneCost2(level);
            // When both costs are paid with the same item they are one stack: 100 and 50 of item 5
            // are expected as "5x-150", not as two entries. With different items a part that costs
            // nothing is left out.
            if (r.CostItemId == r.CostItemId1) {
                cost.emplace_back(r.CostItemId, -(first + second));
            } else {
                if (first > 0) cost.emplace_back(r.CostItemId, -first);
                if (second > 0) cost.emplace_back(r.CostItemId1, -second);
            }
            runes[int64_t{r.Id} * 1000 + level] = line(cost, 0, 0, {});
        }
    EXPECT_EQ(named("runes"), runes);
    // An experience book is an item of type 11, and the experience it gives is in its param_int
    // column.
    Expected books;
    for (const auto& r : C().Item)
        if (r.item_type == 11) books[r.id] = line({}, r.param_int, 0, {});
    EXPECT_EQ(named("expBooks"), books);
    // Keyed like the runes, so hero 1001 at level 2 is 1001002, but here the top level is
    // included.
    Expected heroes;
    for (const auto& r : C().Hero)
        for (int32_t level = 1; level <= r.LevelMax; ++level)
            heroes[int64_t{r.id} * 1000 + level] = line({}, r.GetUpgradeExpByLevel(level), 0, {});
    EXPECT_EQ(named("heroes"), heroes);
    Expected signs;
    for (const auto& r : C().DailySign) {
        // A row whose item is unknown is not skipped; it stays in the expected prices. Only a
        // known item of type 6 is left out.
        const table::ItemDefine* item = Item(r.ItemId);
        if (item && item->item_type == 6) continue;  // a random chest's day is rolled
        signs[r.Id] = line({{r.ItemId, r.Number}}, 0, 0, {});
    }
    EXPECT_EQ(named("signDays"), signs);
    // Placing a statue starts the counters of its next quality's targets whose kinds keep one.
    const auto counts = [](int32_t kind) { return (kind >= 4 && kind <= 8) || (kind >= 33 && kind <= 39); };
    Expected statues;
    for (const auto& r : C().MuseumStatue) {
        // The counters are listed in the order of the three targets, and that order is part of the
        // compared line. A statue without a next quality has none.
        std::vector<int64_t> counters;
        for (const auto& next : C().MuseumStatue) {
            // The next quality of a statue has an id 10000 higher, so 10203 is followed by 20203.
            if (next.Id != r.Id + 10000) continue;
            // A counter's key is the target's kind times 100000 plus its parameter: kind 5 with
            // parameter 3 gives 500003. Kinds outside 4 to 8 and 33 to 39 add nothing.
            for (auto [kind, m] : {std::pair{next.TargetType1, next.TargetTypeM1},
                                   {next.TargetType2, next.TargetTypeM2},
                                   {next.TargetType3, next.TargetTypeM3}})
                if (counts(kind)) counters.push_back(int64_t{kind} * 100000 + m);
        }
        statues[r.Id] = line({}, r.MuseumExp, 0, counters);
    }
    EXPECT_EQ(named("statues"), statues);
    // The silver price is a single value of the common row, so its map has one entry, under key 0.
    EXPECT_EQ(named("silver"), (Expected{{0, line({}, C().GetCommon()->MuseumSilverExp, 0, {})}}));
    EXPECT_EQ(named("museumLevels"), [&] {
        Expected levels;
        for (const auto& r : C().MuseumLevel) levels[r.Level] = line({}, r.Exp, 0, {});
        return levels;
    }());
    // A campaign end's values are its check point row's and the common row's.
    const table::CommonDefine& common = *C().GetCommon();
    // Reads the same changes as the lambda named above, but returns their named values, which the
    // lines leave out.
    const auto valuesOf = [&](const std::string& kind) {
        std::map<int64_t, std::map<std::string, int64_t>> out;
        auto it = t->answers.prices.kinds.find(kind);
        if (it != t->answers.prices.kinds.end())
            for (const auto& [id, change] : it->second) out[id] = change.values;
        return out;
    };
    Expected points;
    std::map<int64_t, std::map<std::string, int64_t>> pointValues;
    for (const auto& r : C().CheckPoint) {
        // With a UsePower of 6 and a UsePowerExp of 10 the line is "9x-6 exp 60 limit 0 counters".
        // A point without a power cost has no stack and no experience. The product is widened
        // first, so it can't overflow an int32_t.
        points[r.id] = line(r.UsePower > 0 ? std::vector<std::pair<int64_t, int64_t>>{{9, -r.UsePower}}
                                           : std::vector<std::pair<int64_t, int64_t>>{},
                            int64_t{r.UsePower} * common.UsePowerExp, 0, {});
        auto& v = pointValues[r.id];
        v = {{"level", r.Level}, {"difficult", r.Difficult}};
        // Level and difficulty are expected even when they are 0, while these three are expected
        // only when they are not. The maps are compared exactly, so a template that writes a zero
        // for one of them fails.
        for (auto [name, value] : {std::pair{"waves", r.WaveCount}, {"gems", r.Reward_repeat}, {"heroExp", r.WinExp}})
            if (value != 0) v[name] = value;
    }
    EXPECT_EQ(named("checkPoints"), points);
    EXPECT_EQ(valuesOf("checkPoints"), pointValues);
    // One entry under key 0 holds the values shared by the whole campaign. The rate is a float
    // fraction and is rounded to a whole percent, 0.5 giving 50; truncating could lose one when
    // the float falls just short. The two daily gem values are written out here, so a change in
    // the script has to be repeated in this test.
    EXPECT_EQ(valuesOf("campaign"),
              (std::map<int64_t, std::map<std::string, int64_t>>{
                  {0,
                   {{"gemItem", common.PveRepeatItemType},
                    {"fullLifePercent", std::lround(common.PveFullHpRewardRate * 100.0f)},
                    // The sample's DailyoGemUpperLimit (data/sample/ClientConfig.lua): 50, 5 more per ten stars.
                    {"dailyGems", 50},
                    {"dailyGemsPerTenStars", 5},
                    {"godTowerPercent", common.GodTowerExpRatio},
                    {"ladderEnergy", common.EndLessUsePower},
                    {"ladderExp", int64_t{common.EndLessUsePower} * common.UsePowerExp}}}}));
    // The monthly cards' bonuses are their rows', by the goods that sell them.
    std::map<int64_t, std::map<std::string, int64_t>> cards;
    for (const auto& goods : C().Shop) {
        // A MonthlyCardId of 0 means the goods sell no card, and no lookup is made.
        const table::MonthlyCardDefine* card =
            goods.MonthlyCardId ? C().GetMonthlyCardByID(goods.MonthlyCardId) : nullptr;
        // A card with neither bonus gets no entry at all, and a card with only one gets only that
        // value. The entries are keyed by the goods, so two goods selling the same card each have
        // their own.
        if (!card || (card->GemUpperLimit <= 0 && card->MoreGem <= 0)) continue;
        auto& v = cards[goods.id];
        if (card->GemUpperLimit > 0) v["gemUpperLimit"] = card->GemUpperLimit;
        if (card->MoreGem > 0) v["moreGem"] = card->MoreGem;
    }
    EXPECT_EQ(valuesOf("cards"), cards);
    // The goods' limits are their rows'.
    for (const auto& [id, change] : t->answers.prices.kinds.at("goods")) {
        // Only the goods the template names are checked. A shop row it leaves out is not reported,
        // unlike in the whole-map comparisons above.
        ASSERT_NE(Shop(id), nullptr) << id;
        // A negative LimitCount in the table is expected as 0, so -1 and 0 both appear as 0 in the
        // template.
        EXPECT_EQ(change.limit, std::max(0, Shop(id)->LimitCount)) << "goods " << id;
    }
}

// Checks the start state that new.json gives, beyond the checks on ids, which the file shares with
// the returning player.
TEST_F(PlayerTemplateIds, ANewAccountStartsWithItsFixedItemsAndNoGuideProgress) {
    auto t = server::LoadPlayerTemplate(PlayerFile("new.json"));
    ASSERT_TRUE(t) << t.Error();
    const auto& basic = *t->player.basic();
    EXPECT_FALSE(basic.name().empty());
    for (int64_t item : {1, 5, 9}) EXPECT_TRUE(basic.items().contains(item)) << item;
    // Item 9 is the one the check points' power cost is paid with. The account has to start below
    // the common row's PowerMax, not at it.
    EXPECT_LT(basic.items().at(9)->count(), C().Common.at(0).PowerMax);
    ASSERT_TRUE(basic.card_sets().contains(1));
    // The braces make a list of the single hero 1001, so the first card set has to hold that hero
    // and no other.
    EXPECT_EQ(basic.card_sets().at(1)->heros(), std::vector<int64_t>{1001});
    ASSERT_TRUE(t->player.personal()->energy());
    EXPECT_EQ(t->player.personal()->museum()->level(), 1);
    // The guide part has to be absent altogether; an empty record in its place would fail.
    EXPECT_FALSE(t->player.personal()->guide_progress());
}

}  // namespace
