// Reading the basic part's possessions: arena grade, flags, check points, stars, card sets,
// weapon values, encyclopedia, runes and rune weapons, the forge's bonus counter.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "player/PossessionRules.h"
#include "tests/config/ConfigFixture.h"

namespace {

using namespace player;

// Builds an arena row whose id and Level are the same number, so a row handed over out of order
// still shows its level; `medals` is the lowest medal count that reaches it.
table::ArenaDefine Arena(int32_t level, int32_t medals) {
    table::ArenaDefine row;
    row.id = level;
    row.Level = level;
    row.LimitMedalNumber = medals;
    return row;
}

// The grade is the highest Level whose LimitMedalNumber the medals reach, and the limit itself
// counts: 599 passes 0, 100 and 250 and grades 3, 600 grades 4. A negative count grades like 0
// medals, so -50 gives 1 although the first limit is 0.
TEST(PossessionRules, ArenaGradeIsHighestLevelReached) {
    std::vector<table::ArenaDefine> rows = {Arena(1, 0), Arena(2, 100), Arena(3, 250), Arena(4, 600)};
    struct Case {
        int64_t medal;
        int64_t grade;
    } cases[] = {{0, 1}, {-50, 1}, {99, 1}, {100, 2}, {599, 3}, {600, 4}, {100000, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArenaGrade(c.medal, rows), c.grade) << "medal " << c.medal;
    }
    // Rows out of order and no row reached.
    EXPECT_EQ(ArenaGrade(300, {Arena(3, 250), Arena(1, 0), Arena(2, 100)}), 3);
    // With no limit reached the grade is 0, not the lowest level in the table. This differs from
    // -50 above, where the row with limit 0 still counts.
    EXPECT_EQ(ArenaGrade(5, {Arena(1, 10)}), 0);
    SprotoType::player::Basic basic;
    basic.medal(250);
    EXPECT_EQ(ArenaGradeOf(basic, rows), 3);
}

// The two flags read their numbers differently: a sign-in counts as taken for 1 and for 2, while
// an invite is bound at 1 and not at 2.
TEST(PossessionRules, SignAndBindFlags) {
    EXPECT_FALSE(SignInTaken(0));
    EXPECT_TRUE(SignInTaken(1));
    EXPECT_TRUE(SignInTaken(2));
    EXPECT_TRUE(InviteBound(1));
    EXPECT_FALSE(InviteBound(2));
    EXPECT_FALSE(InviteBound(0));
}

// `star` and `receive` act independently: stars make the model, a non-zero `receive` sets the
// crystals. `receive` is a bit mask over three crystals, so 5 (binary 101) marks the first and
// third as taken and 2 (binary 010) the middle one.
TEST(PossessionRules, CheckPointModelsAndCrystalBits) {
    struct Case {
        int64_t star, receive;
        bool model, crystals;
        std::array<bool, 3> taken;
    } cases[] = {
        {0, 0, false, false, {false, false, false}}, {0, 5, false, true, {true, false, true}},
        {3, 0, true, false, {false, false, false}},  {2, 7, true, true, {true, true, true}},
        {1, 2, true, true, {false, true, false}},
    };
    for (const auto& c : cases) {
        SprotoType::player::CheckPoint cp;
        cp.level(12);
        cp.star(c.star);
        cp.score(900);
        cp.receive(c.receive);
        CheckPointRead r = ReadCheckPoint(cp);
        EXPECT_EQ(r.makesModel, c.model) << c.star << "/" << c.receive;
        EXPECT_EQ(r.setsCrystals, c.crystals);
        EXPECT_EQ(r.crystalTaken, c.taken);
        // Level and score are compared just where a model is made; for a record with 0 stars the
        // test leaves their values open.
        if (c.model) {
            EXPECT_EQ(r.level, 12);
            EXPECT_EQ(r.score, 900);
        }
    }
}

// Difficulty 4 goes to the cup table whatever the level and even with 0 stars. The other
// difficulties reach the star table with at least one star and a level above 1, so (2, 5, 0) and
// (3, 1, 3) both land in no table.
TEST(PossessionRules, StarsAndCupsGoToTheirTables) {
    struct Case {
        int64_t difficult, level, star;
        StarTable table;
    } cases[] = {
        {4, 5, 0, StarTable::Cup},  {4, 1, 2, StarTable::Cup},  {2, 5, 3, StarTable::Star},
        {2, 5, 0, StarTable::None}, {3, 1, 3, StarTable::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StarElementTable(c.difficult, c.level, c.star), c.table) << c.difficult << "/" << c.level;
    }
    EXPECT_EQ(WonRowTable(1, 2), StarTable::Star);
    EXPECT_EQ(WonRowTable(3, 1), StarTable::None);
    EXPECT_EQ(WonRowTable(4, 1), StarTable::Cup);

    SprotoType::player::Basic basic;
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [id, level, difficult] : {std::tuple{101, 1, 1}, {102, 2, 2}, {103, 2, 4}}) {  // 101: level 1
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = difficult;
        }
    });
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(LoadStars(basic, *config).stars.empty());  // star map absent: both tables empty
    // Five records, of which two survive: 101 is a level 1 row, 999 has no row, and 2^32 + 102
    // would turn into 102 if the id were cut to 32 bits. In that case its 3 stars could replace
    // the 2 expected for 102 below.
    for (auto [id, star, cup] : {std::tuple<int64_t, int64_t, int64_t>{101, 3, 0},
                                 {102, 2, 0},
                                 {103, 0, 1},
                                 {999, 3, 0},
                                 {(int64_t{1} << 32) + 102, 3, 0}}) {
        auto s = std::make_shared<SprotoType::player::Star>();
        s->id(id);
        s->star(star);
        s->cup(cup);
        basic.mutable_star()[id] = s;
    }
    StarTables t = LoadStars(basic, *config);
    EXPECT_EQ(t.stars.size(), 1u);
    EXPECT_EQ(t.stars.at(102), 2);
    EXPECT_EQ(t.cups.size(), 1u);
    EXPECT_EQ(t.cups.at(103), 1);
}

TEST(PossessionRules, CardSetMovesMainHeroToTheFront) {
    struct Case {
        std::vector<int64_t> heros;
        int64_t main;
        std::vector<int64_t> expected;
    } cases[] = {
        {{101, 102, 103}, 103, {103, 102, 101}},  // a swap, not a rotation
        {{101, 102, 103}, 101, {101, 102, 103}},
        {{101, 102}, 999, {101, 102}},
        {{}, 5, {}},
    };
    // The main hero trades places with the first one and the rest keep their positions. A main
    // hero missing from the list (999) leaves the order alone, and an empty list stays empty.
    for (const auto& c : cases) {
        SprotoType::player::CardSet set;
        set.heros(c.heros);
        set.main_hero(c.main);
        EXPECT_EQ(CardSetHeroes(set), c.expected);
    }
    // Built by the client: main hero = first hero; no towers stays off the wire.
    SprotoType::player::CardSet sent = BuildCardSet(1, {7, 8}, {});
    EXPECT_EQ(sent.main_hero(), 7);
    // Encoding and decoding again shows what really travels: an empty tower list must come back as
    // a field that was never sent, not as an empty list.
    SprotoType::player::CardSet received(sent.encode());
    EXPECT_FALSE(received.HasTowers());
    EXPECT_EQ(received.ToString(), "{number:1;7;8;main_hero:7;}");
}

TEST(PossessionRules, WeaponValuesSkipSlotsOutsideTheTwentyLevels) {
    SprotoType::player::Tech tech;
    EXPECT_EQ(TechWeaponValues(tech), (std::array<int64_t, 20>{}));  // absent map: twenty zeros
    base::LogCapture log;
    base::SetLogEcho(false);
    // Positions run from 1 to 20 and land at index position - 1, so 1 fills values[0] and 20 fills
    // values[19]. The other four positions are dropped with one log line each, which is the count
    // of 4 checked below.
    for (auto [pos, value] : std::vector<std::pair<int64_t, int64_t>>{
             {1, 50}, {20, 300}, {0, 7}, {21, 8}, {-1, 9}, {int64_t{1} << 40, 10}}) {
        auto w = std::make_shared<SprotoType::player::WeaponExtraPct>();
        w->slot_pos(pos);
        w->weapon_extra_pct(value);
        tech.mutable_r_weapon_extra_pct()[pos] = w;
    }
    auto values = TechWeaponValues(tech);
    // The echo is switched back on before the first check, so it is not left off for the tests
    // that follow. The capture gets its lines even while the echo is off.
    base::SetLogEcho(true);
    std::array<int64_t, 20> expected{};
    expected[0] = 50;
    expected[19] = 300;
    EXPECT_EQ(values, expected);
    EXPECT_EQ(log.Lines().size(), 4u);
    // The refusal depends on the value alone: 300 is refused and 50 is not.
    EXPECT_TRUE(ForgeRefuses(values[19]));
    EXPECT_FALSE(ForgeRefuses(values[0]));
}

TEST(PossessionRules, PokedexListsTableIdsAndSkipsUnknownOnes) {
    SprotoType::player::Basic basic;
    for (auto [id, status] : {std::pair{2, 1}, {77, 1}}) {
        auto e = std::make_shared<SprotoType::player::PokedexInfo>();
        e->id(id);
        e->status(status);
        basic.mutable_pokedex()[id] = e;
    }
    base::LogCapture log;
    base::SetLogEcho(false);
    std::vector<table::PokedexDefine> rows(3);
    for (int32_t i = 0; i < 3; ++i) rows[static_cast<size_t>(i)].Id = i + 1;
    // The table decides which entries exist: rows 1 and 3 have no record and read status 0, row 2
    // takes its 1. The record for 77 has no row, so it adds no entry and leaves a log line.
    auto states = LoadPokedex(rows, basic);
    base::SetLogEcho(true);
    EXPECT_EQ(states.size(), 3u);
    EXPECT_EQ(states.at(1), 0);
    EXPECT_EQ(states.at(2), 1);
    EXPECT_EQ(states.at(3), 0);
    EXPECT_TRUE(log.Contains("服务器数据含有配置表中没有的ID77"));
}

TEST(PossessionRules, ItemsOfHeadAndFrameTypesAreListed) {
    auto config = tabletest::Prepared([](table::ConfigTables& t) {
        for (auto [id, type] :
             {std::pair<int32_t, int64_t>{5, 1}, {801, kItemTypeHead}, {802, kItemTypeHead}, {901, kItemTypeFrame}}) {
            table::ItemDefine& row = t.Item.emplace_back();
            row.id = id;
            row.item_type = static_cast<int32_t>(type);
            row.param_int = id;  // the look's own id, unique per look
        }
    });
    ASSERT_NE(config, nullptr);
    SprotoType::player::Basic basic;
    EXPECT_TRUE(OwnedHeadsAndFrames(basic, *config).heads.empty());
    // Owned ids are sorted by the item_type of their row: 5 has another type and 77 no row, so
    // neither shows up in a list. 901 sits between the two heads here and must still end up alone
    // among the frames.
    for (int64_t id : {5, 801, 901, 802, 77}) {  // 77: no row
        auto item = std::make_shared<SprotoType::player::Item>();
        item->id(id);
        item->count(1);
        basic.mutable_items()[id] = item;
    }
    OwnedLooks looks = OwnedHeadsAndFrames(basic, *config);
    EXPECT_EQ(looks.heads, (std::vector<int64_t>{801, 802}));
    EXPECT_EQ(looks.frames, (std::vector<int64_t>{901}));
}

TEST(PossessionRules, HeroesRunesAndSkins) {
    std::vector<table::HeroDefine> heroes;
    for (int32_t id : {1, 2, 3, 49, 50, 60}) heroes.emplace_back().id = id;
    // Listed are the heroes that are not owned and whose id is below 50: 2 drops out as owned, 50
    // and 60 by their ids, while 49 is the last that stays.
    EXPECT_EQ(DisplayOnlyHeroes(heroes, {2}), (std::vector<int64_t>{1, 3, 49}));
    EXPECT_TRUE(PieceExchangeAllowed(4, 5));
    EXPECT_FALSE(PieceExchangeAllowed(5, 5));
    EXPECT_EQ(ShownSkin(0, 40001), 40001);
    EXPECT_EQ(ShownSkin(40002, 40001), 40002);
    EXPECT_TRUE(RuneInUse(1));
    EXPECT_FALSE(RuneInUse(2));
    // The two numbers are judged by their sum: 9000 + 999 = 9999 still shows the chance, 9000 +
    // 1000 = 10000 hides it.
    EXPECT_FALSE(RuneChanceHidden(9000, 999));
    EXPECT_TRUE(RuneChanceHidden(9000, 1000));
}

TEST(PossessionRules, RuneWeaponsStartEmptyAndTakeTheReply) {
    std::vector<table::RuneGodWeaponDefine> rows(2);
    rows[0].Id = 1;
    rows[0].Holes = 3;
    rows[1].Id = 2;
    rows[1].Holes = 2;
    sproto::RecordMap<int64_t, SprotoType::runeWeapon::RuneInWeapon> reply;
    // With an empty reply the table alone gives the weapons: each row yields as many holes as its
    // Holes, numbered from 1 and holding 0, and an empty rune list.
    auto empty = BuildRuneWeapons(rows, reply);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty.at(1).holes.size(), 3u);
    EXPECT_TRUE(empty.at(1).runes.empty());
    for (const auto& [hole, rune] : empty.at(2).holes) {
        EXPECT_EQ(rune, 0) << hole;
    }

    auto weapon = std::make_shared<SprotoType::runeWeapon::RuneInWeapon>();
    weapon->weapon_id(1);
    auto slot = std::make_shared<SprotoType::runeWeapon::RuneWeaponInfo>();
    slot->rune_id(501);
    slot->index(2);
    weapon->mutable_slots()[2] = slot;
    reply[1] = weapon;
    // The reply is laid over the empty weapons: hole 2 takes rune 501, hole 1 keeps its 0, and
    // `runes` lists the embedded rune without the zeros.
    auto filled = BuildRuneWeapons(rows, reply);
    EXPECT_EQ(filled.at(1).holes.at(1), 0);
    EXPECT_EQ(filled.at(1).holes.at(2), 501);
    EXPECT_EQ(filled.at(1).runes, (std::vector<int64_t>{501}));
}

TEST(PossessionRules, ForgeBonusCounter) {
    // The inner lambda borrows `numbers`, so it may run only while `forge` is still executing. Row
    // ids count up from 1 in the order of the numbers.
    auto forge = [](std::vector<int32_t> numbers) {
        return tabletest::Prepared([&](table::ConfigTables& t) {
            t.SlotMachine.emplace_back().OpenAfrica = {1, 10, 20};
            int32_t id = 1;
            for (int32_t n : numbers) {
                table::SlotMachineAfricaDefine& row = t.SlotMachineAfrica.emplace_back();
                row.id = id++;
                row.Number = n;
            }
        });
    };
    auto config = forge({5, 8, 12});
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(ForgeBonusTarget(*config, 0), std::nullopt);
    // The level picks the last OpenAfrica entry it reaches, and that position picks the africa
    // row: 19 passes 1 and 10, so position 1 gives 8. Level 0 reaches no entry and has no target.
    EXPECT_EQ(ForgeBonusTarget(*config, 1), 5);
    EXPECT_EQ(ForgeBonusTarget(*config, 19), 8);
    EXPECT_EQ(ForgeBonusTarget(*config, 99), 12);
    EXPECT_EQ(ForgeBonusTarget(*forge({5}), 99), std::nullopt);  // no africa row at that position
    EXPECT_EQ(ForgeBonusTarget(*tabletest::Prepared([](table::ConfigTables&) {}), 99), std::nullopt);

    int64_t counter = 3;
    // A spin adds one first and then compares: 3 becomes 4, short of 5. The next spin reaches 5,
    // reports the bonus and sets the counter back to 0.
    EXPECT_FALSE(ForgeSpin(counter, 5));
    EXPECT_EQ(counter, 4);
    EXPECT_TRUE(ForgeSpin(counter, 5));
    EXPECT_EQ(counter, 0);
}

TEST(PossessionRules, ForgeValuesAndTiers) {
    table::SlotMachineDefine forge;
    forge.SlotValues = {50, 20, 10};
    forge.CritRewards = 3;
    struct Spin {
        std::vector<int32_t> symbols;
        int64_t value;
    };
    // Symbols count from 1 into SlotValues and their values add up; when all symbols are equal the
    // sum is multiplied by CritRewards. So {2, 2, 2} gives (20 + 20 + 20) x 3 = 180, and two equal
    // symbols are enough: (10 + 10) x 3 = 60.
    for (const Spin& c : {Spin{{2, 2, 2}, 180}, Spin{{1, 2, 3}, 80}, Spin{{1, 1, 1}, 450},
                          Spin{{7, 1, 2}, 70},  // no slot value for 7: counts 0
                          Spin{{0, 0, 0}, 0}, Spin{{3, 3}, 60}})
        EXPECT_EQ(ForgeSpinValue(forge, c.symbols), c.value) << c.symbols.front();

    struct Grow {
        int32_t focus;
        int64_t value;
        double grow;
    };
    // The expected numbers fit focus x value / 100, rounded to one decimal with halves going to
    // the even digit: 5 x 5 gives 0.25 and reads 0.2, 5 x 15 gives 0.75 and reads 0.8. Rounding
    // halves up would break the first case.
    for (const Grow& c : {Grow{5, 5, 0.2}, Grow{5, 15, 0.8}, Grow{3, 7, 0.2}, Grow{10, 123, 12.3}, Grow{0, 99, 0}})
        EXPECT_DOUBLE_EQ(WeaponGrowValue(c.focus, c.value), c.grow) << c.focus << " " << c.value;

    const std::vector<int32_t> levels = {1, 10, 20};
    // The tier is the index of the last level reached, so 19 gives 1 and 20 gives 2. Below the
    // first level, or with an empty list, it is -1, which must not be used as an index.
    for (auto [museum, tier] : std::vector<std::pair<int64_t, int32_t>>{{0, -1}, {1, 0}, {19, 1}, {20, 2}, {99, 2}})
        EXPECT_EQ(ForgeTier(levels, museum), tier) << museum;
    EXPECT_EQ(ForgeTier({}, 5), -1);
}

}  // namespace
